#pragma once

#include "platform/core/Engine.h"
#include "platform/math/Math.h"

namespace engine {

// The drawable area in pixels, origin at the bottom-left corner, y up (a drag "down" lowers
// y). Headless runs use a portrait phone size; hosts set the real size on every resize.
class Screen : public Service {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr float kDefaultDpi = 160.0f;

    explicit Screen(Engine&) {}
    static Screen& Of(Engine& engine) { return engine.GetService<Screen>(); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Vec2 Size() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    // Sizes below one pixel are raised to one so that aspect ratios and scales stay finite.
    void SetSize(int width, int height);
    bool Contains(Vec2 point) const;

    float Dpi() const { return m_dpi; }
    void SetDpi(float dpi);

private:
    int m_width = kDefaultWidth;
    int m_height = kDefaultHeight;
    float m_dpi = kDefaultDpi;
};

}  // namespace engine
