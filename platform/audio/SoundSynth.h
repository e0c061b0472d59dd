#pragma once

#include <vector>

#include "platform/audio/SoundBank.h"

namespace engine {

// Turns a sound's parameters into samples (mono, -1 to 1). A looping sound is cross-faded
// end into start so that it repeats without a click.
class SoundSynth {
public:
    static std::vector<float> Render(const SoundDefinition& sound, int sampleRate);
};

}  // namespace engine
