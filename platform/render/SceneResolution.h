#pragma once

#include <array>
#include <cstdint>

namespace engine {

// How many pixels the 3D scene of the screen is drawn with: at most a budget (hosts set one
// from the screen's size in CSS or window points), scaled up to the screen afterwards, while
// the interface keeps the screen's own resolution. Frames that run long lower the budget step
// by step, down to a floor, so a slow phone keeps its frame rate. No budget: full resolution.
class SceneResolution {
public:
    // A budget of about 1.25 times the points on each side: a sharp scene on phones whose
    // pixel ratio is 1 or 1.5, far fewer pixels to shade on those of ratio 3.
    static int64_t PhoneBudget(double pointsWide, double pointsHigh);

    void SetBudget(int64_t pixels);
    int64_t Budget() const { return m_budget; }
    // The scene's size for a screen of width x height: the same proportions, never larger.
    void SceneSize(int width, int height, int& sceneWidth, int& sceneHeight) const;
    // Called once a frame with the frame's time; lowers the budget when frames run long (the
    // median of a window of frames, so one stall, a scene loading, does not count).
    void Observe(float frameSeconds);
    float Lowered() const { return m_lowered; }

    static constexpr int kWindow = 15;  // frames whose median decides

private:
    static constexpr float kLongFrame = 1.0f / 50;  // the median longer: draw fewer pixels
    static constexpr float kStep = 0.8f;            // fewer pixels by a fifth each time,
    static constexpr float kBigStep = 0.6f;         // by two fifths when twice as long
    static constexpr float kFloor = 0.4f;           // never under this share of the budget

    int64_t m_budget = 0;  // 0: none
    float m_lowered = 1;   // share of the budget in use
    std::array<float, kWindow> m_times{};
    int m_frames = 0;
};

}  // namespace engine
