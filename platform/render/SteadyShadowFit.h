#pragma once

#include <optional>

#include "platform/render/ShadowFit.h"

namespace engine {

// The shadow map's region, kept from frame to frame while what it must cover stays inside
// it: each new region means drawing the settled casters' depth again, so a panning camera
// or a caster crossing the edge of the view would otherwise redraw it every frame. A region
// that must move or grow takes some slack on every side; one the scene has needed unchanged
// for a while is fitted tight again, so a view at rest gets the sharpest map.
class SteadyShadowFit {
public:
    static constexpr float kSlack = 0.1f;    // share of each extent added on both sides
    static constexpr float kLoosest = 1.6f;  // a kept region wider than this many times: refit
    static constexpr int kRestFrames = 30;   // the same fit needed this long: tight again

    std::optional<Mat4> Fit(const FrameList& frame);

private:
    bool Keeps(const ShadowRegion& needed) const;

    std::optional<ShadowRegion> m_kept;
    std::optional<ShadowRegion> m_needed;  // last frame's tight fit
    int m_sameFrames = 0;                  // frames the tight fit has not changed
};

}  // namespace engine
