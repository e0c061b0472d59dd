#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioOutput.h"

// What a test hears: the samples of the last frame and whether the output was paused.
struct Heard {
    std::vector<int16_t> last;
    size_t writes = 0;
    bool paused = false;
    bool stalled = false;  // takes nothing, as a browser's sound before the first touch

    int Peak() const {
        int peak = 0;
        for (int16_t s : last)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
};

// An output that takes a frame's worth of samples each frame and keeps them for the test.
class RecordingOutput : public engine::AudioOutput {
public:
    explicit RecordingOutput(std::shared_ptr<Heard> heard) : m_heard(std::move(heard)) {}

    size_t Wanted(float frameSeconds) override {
        return m_heard->stalled ? 0
                                : static_cast<size_t>(frameSeconds * engine::Audio::kSampleRate);
    }
    void Write(std::span<const int16_t> samples) override {
        m_heard->last.assign(samples.begin(), samples.end());
        ++m_heard->writes;
    }
    void SetPaused(bool paused) override { m_heard->paused = paused; }

private:
    std::shared_ptr<Heard> m_heard;
};
