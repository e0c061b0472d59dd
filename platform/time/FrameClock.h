#pragma once

#include <cstdint>

namespace engine {

// Frame time, fixed step time, target frame rate and vertical sync as the application sets them.
// Frame times are clamped to maxFrameTime so that a stalled tab cannot make physics tunnel.
class FrameClock {
public:
    static constexpr float kDefaultFixedStep = 0.02f;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    float FrameTime() const { return m_frameTime; }
    float FixedStepTime() const { return m_fixedStep; }
    void SetFixedStepTime(float seconds);
    // Seconds of game time since the start, the sum of the clamped frame times.
    float Time() const { return m_time; }
    uint64_t FrameCount() const { return m_frame; }

    int TargetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }
    int VSyncCount() const { return m_vSyncCount; }
    void SetVSyncCount(int count) { m_vSyncCount = count < 0 ? 0 : count; }

    // Starts a frame of the given real duration; returns the number of fixed steps it holds.
    int BeginFrame(float realSeconds);

private:
    float m_frameTime = 0.0f;
    float m_fixedStep = kDefaultFixedStep;
    float m_accumulator = 0.0f;
    float m_time = 0.0f;
    uint64_t m_frame = 0;
    int m_targetFrameRate = -1;  // -1: the platform's default
    int m_vSyncCount = 1;
};

}  // namespace engine
