#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LoadContext;
class TypeInfo;

// One synthesised voice of a sound: a wave whose pitch glides from `frequency` to
// `frequencyEnd` over `duration` seconds, starting `start` seconds into the sound, shaped by
// a linear attack, an exponential decay (per second, 0 for none) and a linear release.
struct SoundLayer {
    static void Describe(TypeInfo& t);

    std::string wave = "sine";  // sine, triangle, square, saw or noise
    float start = 0.0f;
    float duration = 0.1f;
    float frequency = 440.0f;
    float frequencyEnd = 0.0f;  // 0: no glide
    float volume = 1.0f;
    float attack = 0.005f;
    float decay = 0.0f;
    float release = 0.02f;
    float lowpass = 0.0f;  // cut-off in Hz of a one-pole filter, 0 for none
};

// A named sound and how it plays: once or looping, on the effects or the music channel,
// with a short vibration where the sound marks a moment the hand should feel.
struct SoundDefinition {
    static void Describe(TypeInfo& t);

    std::string name;
    std::string channel = "effects";  // effects or music
    bool loop = false;
    float volume = 1.0f;
    int vibrate = 0;  // milliseconds, 0 for none
    std::vector<SoundLayer> layers;

    // The length in seconds: where its last layer ends.
    float Length() const;
};

// Every sound the application can ask for, authored as parameters and synthesised at load.
struct SoundBank {
    static void Describe(TypeInfo& t);
    static void Validate(const SoundBank& bank, LoadContext& ctx);

    std::vector<SoundDefinition> sounds;

    const SoundDefinition* Find(std::string_view name) const;
};

}  // namespace engine
