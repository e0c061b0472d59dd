/*
 * Logs a positive-length request while enabled, then runs the motor if one is set.
 */
#include "platform/haptics/Haptics.h"

namespace engine {

void Haptics::Vibrate(int milliseconds) {
    if (!m_enabled || milliseconds <= 0) return;
    m_requests.push_back({milliseconds, m_engine.Clock().FrameCount()});
    if (m_motor) m_motor(milliseconds);
}

}  // namespace engine
