#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// Where mixed sound goes: a device, or nothing. The audio service asks each frame how many
// samples the output can take without waiting and mixes exactly that many, so a frame never
// blocks on sound.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Samples (mono, at Audio::kSampleRate) the output takes now; 0 when it is full.
    virtual size_t Wanted(float frameSeconds) = 0;
    virtual void Write(std::span<const int16_t> samples) = 0;
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
