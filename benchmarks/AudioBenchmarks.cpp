#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"

namespace {

// One frame at 60 frames per second, with the bar's music, a pour and a busy moment's worth
// of one-shot sounds (coins landing over confetti) all sounding. Target: under 0.2 ms.
void MixAudioFrame(benchmark::State& state) {
    engine::Engine e;
    engine::Audio& audio = engine::Audio::Of(e);
    audio.Synthesise();
    std::vector<int16_t> frame(engine::Audio::kSampleRate / 60);
    for (auto _ : state) {
        state.PauseTiming();
        audio.StartLoop("BarAmbience");
        audio.StartLoop("Pour", 0.8f);
        for (int i = 0; i < 10; ++i)
            audio.Play(i % 2 ? "CoinArrive" : "Confetti");
        state.ResumeTiming();
        audio.Mix(frame);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(MixAudioFrame)->Unit(benchmark::kMicrosecond);

// Every sound of the bank, as the game does once at load. Target: under 50 ms.
void SynthesiseEverySound(benchmark::State& state) {
    engine::Engine e;
    const engine::SoundBank& bank = engine::Audio::Of(e).Bank();
    for (auto _ : state) {
        for (const engine::SoundDefinition& sound : bank.sounds)
            benchmark::DoNotOptimize(engine::SoundSynth::Render(sound, engine::Audio::kSampleRate));
    }
}
BENCHMARK(SynthesiseEverySound)->Unit(benchmark::kMillisecond);

}  // namespace
