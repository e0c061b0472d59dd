#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"

namespace engine {

enum class SoundChannel { Effects, Music };

// The application's sounds by name, from the bank "Audio/Sounds", mixed on the main thread into
// an output. One-shot sounds play over each other (the oldest gives way beyond
// kMaxVoices); a looping sound plays once per name until stopped and keeps its place across
// scene loads. Each channel can be switched off, which silences its voices at once; a loop
// asked for while its channel is off starts when the channel comes back. A sound may
// vibrate too (through Haptics, whatever the channels). Every request is noted with its
// frame, for tests. Without an output (headless runs, no sound device) the voices
// only move on with the frame time, and nothing is synthesised.
class Audio : public Service {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr size_t kMaxVoices = 16;
    static constexpr const char* kBank = "Audio/Sounds";
    // A one-shot sound not heard to its end this long after it should have ended is dropped.
    static constexpr float kLateSeconds = 0.25f;

    struct Request {
        std::string name;
        uint64_t frame = 0;
    };

    explicit Audio(Engine& engine);
    ~Audio() override;
    static Audio& Of(Engine& engine) { return engine.GetService<Audio>(); }

    void Play(std::string_view name);
    void StartLoop(std::string_view name, float volume = 1.0f);
    void SetLoopVolume(std::string_view name, float volume);
    void StopLoop(std::string_view name);
    bool LoopPlaying(std::string_view name) const;

    void SetChannelOn(SoundChannel channel, bool on);
    bool ChannelOn(SoundChannel channel) const;
    // While paused (page hidden, window minimised) nothing is mixed and the output stops.
    void SetPaused(bool paused);

    // Installs the output (nullptr: silent), synthesising the bank first.
    void UseOutput(std::unique_ptr<AudioOutput> output);
    // Mixes the sounding voices into out and moves them on; public for benchmarks.
    void Mix(std::span<int16_t> out);
    // Synthesises every sound of the bank that is not yet.
    void Synthesise();

    const SoundBank& Bank() const { return *m_bank; }
    const std::vector<Request>& Requests() const { return m_requests; }

private:
    struct Voice;
    struct Loop;

    void Update();
    void Advance(size_t samples);
    void DropLateVoices();
    const SoundDefinition* Definition(std::string_view name) const;
    const std::vector<float>* Samples(const SoundDefinition& sound);
    bool Audible(const SoundDefinition& sound) const;
    Loop* FindLoop(std::string_view name);
    const Loop* FindLoop(std::string_view name) const;
    void Note(std::string_view name);

    Engine& m_engine;
    const SoundBank* m_bank = nullptr;
    std::vector<std::vector<float>> m_samples;  // by index in the bank; empty until synthesised
    std::unique_ptr<AudioOutput> m_output;
    std::vector<Voice> m_voices;
    std::vector<Loop> m_loops;
    std::vector<float> m_mixBuffer;
    std::vector<int16_t> m_outBuffer;
    std::vector<Request> m_requests;
    bool m_effectsOn = true;
    bool m_musicOn = true;
    bool m_paused = false;
    double m_pendingSamples = 0;
};

}  // namespace engine
