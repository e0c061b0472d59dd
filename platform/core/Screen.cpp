/*
 * Guards the stored size and density against unusable values and tests points with exclusive upper
 * edges: at width 720, x 719.5 is inside, 720 outside.
 */
#include "platform/core/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

bool Screen::Contains(Vec2 point) const {
    return point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(m_width) &&
           point.y < static_cast<float>(m_height);
}

void Screen::SetDpi(float dpi) {
    if (dpi > 0) m_dpi = dpi;
}

}  // namespace engine
