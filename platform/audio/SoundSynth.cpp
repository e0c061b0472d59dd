/*
 * Renders a sound definition into mono float samples. Render sizes a silent buffer from the
 * sound's length, adds the layers one over another, scales the sum by the sound's volume and, for
 * a loop, folds the tail into the head. No state outlives a call and noise is seeded by layer
 * position, so equal definitions give equal samples.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

constexpr float kLoopFadeSeconds = 0.15f;

// Noise of its own, so that loading sounds draws nothing from the application's random source.
class Noise {
public:
    // Xorshift cannot leave a zero state; the + 1 keeps seed 0 from producing one.
    explicit Noise(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // Dividing by 2^31 maps the state to 0 to 2, then to -1 to 1: a state of 2^31 gives 0.
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t m_state;
};

enum class WaveKind { Sine, Triangle, Square, Saw, Noise };

// A name not listed here plays as a sine.
WaveKind KindOf(const std::string& wave) {
    if (wave == "noise") return WaveKind::Noise;
    if (wave == "square") return WaveKind::Square;
    if (wave == "saw") return WaveKind::Saw;
    if (wave == "triangle") return WaveKind::Triangle;
    return WaveKind::Sine;
}

float Wave(WaveKind wave, float phase, Noise& noise) {
    switch (wave) {
        case WaveKind::Noise:
            return noise.Next();
        case WaveKind::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case WaveKind::Saw:
            return 2.0f * phase - 1.0f;
        case WaveKind::Triangle:
            // Rises from -1 at phase 0 to 1 at 0.5 and falls back.
            return 1.0f - 4.0f * std::abs(phase - 0.5f);
        case WaveKind::Sine:
            break;
    }
    return std::sin(2.0f * std::numbers::pi_v<float> * phase);
}

float Envelope(const SoundLayer& layer, float t) {
    float level = layer.decay > 0 ? std::exp(-layer.decay * t) : 1.0f;
    if (layer.attack > 0 && t < layer.attack) level *= t / layer.attack;
    const float left = layer.duration - t;
    if (layer.release > 0 && left < layer.release) level *= std::max(0.0f, left / layer.release);
    return level;
}

void AddLayer(const SoundLayer& layer, uint32_t seed, int sampleRate, std::vector<float>& out) {
    const size_t first = static_cast<size_t>(layer.start * static_cast<float>(sampleRate));
    const size_t count = static_cast<size_t>(layer.duration * static_cast<float>(sampleRate));
    const float endFrequency = layer.frequencyEnd > 0 ? layer.frequencyEnd : layer.frequency;
    // An alpha of 1 makes the filter follow the wave exactly, which is how "no filter" is done.
    const float alpha = layer.lowpass > 0
                            ? 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * layer.lowpass /
                                              static_cast<float>(sampleRate))
                            : 1.0f;
    const WaveKind wave = KindOf(layer.wave);
    Noise noise(seed);
    float phase = 0, filtered = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float frequency =
            layer.frequency + (endFrequency - layer.frequency) * t / layer.duration;
        filtered += alpha * (Wave(wave, phase, noise) - filtered);
        out[first + i] += filtered * layer.volume * Envelope(layer, t);
        // Phase is summed step by step, so a gliding pitch bends the wave without jumps; 440 Hz at
        // 44100 adds about 0.01 a sample.
        phase += frequency / static_cast<float>(sampleRate);  // under one a sample
        if (phase >= 1.0f) phase -= 1.0f;
    }
}

// The last fade's worth of samples blends into the first, and the loop ends before them.
void CrossFadeLoop(std::vector<float>& samples, int sampleRate) {
    // One second at 44100 fades over 6615 samples and keeps 37485; a loop of 8000 samples is held
    // to a quarter, 2000.
    const size_t fade = std::min(
        samples.size() / 4, static_cast<size_t>(kLoopFadeSeconds * static_cast<float>(sampleRate)));
    if (fade == 0) return;
    const size_t loopLength = samples.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        // At i = 0 the tail counts fully, so the first sample is the one that used to follow the
        // last kept sample, and the wrap runs on smoothly.
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] = samples[i] * w + samples[loopLength + i] * (1.0f - w);
    }
    samples.resize(loopLength);
    samples.shrink_to_fit();
}

}  // namespace

std::vector<float> SoundSynth::Render(const SoundDefinition& sound, int sampleRate) {
    std::vector<float> samples(
        static_cast<size_t>(std::ceil(sound.Length() * static_cast<float>(sampleRate))));
    // Seeds start at 1 and differ by layer, so two noise layers do not double each other.
    for (size_t i = 0; i < sound.layers.size(); ++i)
        AddLayer(sound.layers[i], static_cast<uint32_t>(i + 1), sampleRate, samples);
    for (float& sample : samples)
        sample *= sound.volume;
    if (sound.loop) CrossFadeLoop(samples, sampleRate);
    return samples;
}

}  // namespace engine
