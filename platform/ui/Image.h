#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class FillMethod : int32_t {
    None = 0,        // the whole sprite
    Horizontal = 1,  // from the left edge
    Vertical = 2,    // from the bottom edge
    Radial = 3,      // clockwise from the top
};

// A sprite (by resource name, "" for a plain rectangle of the colour) drawn in its rectangle,
// optionally cut to a fill amount.
class Image : public Graphic {
public:
    static void Describe(TypeInfo& t);

    std::string sprite;
    FillMethod fillMethod = FillMethod::None;

    // 0..1; values outside, and NaN, are clamped (NaN to 0).
    float FillAmount() const { return Clamped(m_fillAmount); }
    void SetFillAmount(float amount) { m_fillAmount = Clamped(amount); }

private:
    static float Clamped(float v) { return v >= 0 ? (v <= 1 ? v : 1.0f) : 0.0f; }
    float m_fillAmount = 1.0f;
};

}  // namespace engine
