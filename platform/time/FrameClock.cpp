#include "platform/time/FrameClock.h"

#include <cmath>

namespace engine {

void FrameClock::SetFixedStepTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0001f) m_fixedStep = seconds;
}

int FrameClock::BeginFrame(float realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.0f) realSeconds = 0.0f;
    m_frameTime = realSeconds > kMaxFrameTime ? kMaxFrameTime : realSeconds;
    m_time += m_frameTime;
    ++m_frame;
    m_accumulator += m_frameTime;
    int steps = 0;
    // A small tolerance keeps 1/60 s frames on a 0.02 s step from drifting by one step.
    while (m_accumulator + 1e-6f >= m_fixedStep) {
        m_accumulator -= m_fixedStep;
        ++steps;
    }
    if (m_accumulator < 0.0f) m_accumulator = 0.0f;
    return steps;
}

}  // namespace engine
