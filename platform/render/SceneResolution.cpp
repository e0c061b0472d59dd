/*
 * Fits the scene into a pixel budget and cuts that budget when frames run long. Observe gathers a
 * window of frame times and may then reduce m_lowered, which SceneSize applies from its next call
 * on; m_lowered never rises again, not even through SetBudget.
 */
#include "platform/render/SceneResolution.h"

#include <algorithm>
#include <cmath>

namespace engine {

int64_t SceneResolution::PhoneBudget(double pointsWide, double pointsHigh) {
    constexpr double kSharpness = 1.25;
    return static_cast<int64_t>(std::max(pointsWide, 1.0) * kSharpness * std::max(pointsHigh, 1.0) *
                                kSharpness);
}

void SceneResolution::SetBudget(int64_t pixels) {
    m_budget = std::max<int64_t>(pixels, 0);
}

void SceneResolution::SceneSize(int width, int height, int& sceneWidth, int& sceneHeight) const {
    sceneWidth = width;
    sceneHeight = height;
    if (m_budget <= 0 || width <= 0 || height <= 0) return;
    double pixels = static_cast<double>(width) * height;
    double allowed = static_cast<double>(m_budget) * m_lowered;
    if (pixels <= allowed) return;
    // The root splits the reduction over both sides: 1000 x 1000 with 250000 allowed gives 0.5, so
    // 500 x 500.
    double scale = std::sqrt(allowed / pixels);
    sceneWidth = std::max(1, static_cast<int>(width * scale));
    sceneHeight = std::max(1, static_cast<int>(height * scale));
}

void SceneResolution::Observe(float frameSeconds) {
    if (m_budget <= 0) return;
    m_times[static_cast<size_t>(m_frames)] = frameSeconds;
    if (++m_frames < kWindow) return;
    m_frames = 0;
    auto middle = m_times.begin() + kWindow / 2;
    // Reorders m_times, which does no harm since the next window overwrites it.
    std::nth_element(m_times.begin(), middle, m_times.end());
    // A median of 0.03 s multiplies the share by 0.8, one of 0.05 s by 0.6.
    if (*middle > kLongFrame)
        m_lowered = std::max(kFloor, m_lowered * (*middle > 2 * kLongFrame ? kBigStep : kStep));
}

}  // namespace engine
