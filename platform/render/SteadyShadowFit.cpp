/*
 * Turns each frame's tight shadow region into the matrix of a kept one, replaced only when it no
 * longer serves or the tight fit settles.
 */
#include "platform/render/SteadyShadowFit.h"

#include <algorithm>

namespace engine {
namespace {

float Across(const ShadowRegion& r) {
    return std::max(r.hi.x - r.lo.x, r.hi.y - r.lo.y);
}

ShadowRegion WithSlack(ShadowRegion r, float share) {
    const Vec3 extra = (r.hi - r.lo) * share;
    r.lo = r.lo - extra;
    r.hi = r.hi + extra;
    return r;
}

}  // namespace

bool SteadyShadowFit::Keeps(const ShadowRegion& needed) const {
    if (!m_kept || m_kept->direction != needed.direction) return false;
    const ShadowRegion& k = *m_kept;
    bool inside = k.lo.x <= needed.lo.x && k.lo.y <= needed.lo.y && k.lo.z <= needed.lo.z &&
                  needed.hi.x <= k.hi.x && needed.hi.y <= k.hi.y && needed.hi.z <= k.hi.z;
    // A needed width of 10 becomes 12 with slack, under the limit of 16, so a freshly widened
    // region passes here.
    return inside && Across(k) <= Across(needed) * kLoosest;
}

std::optional<Mat4> SteadyShadowFit::Fit(const FrameList& frame) {
    std::optional<ShadowRegion> needed = FitShadowRegion(frame);
    m_sameFrames = needed && needed == m_needed ? m_sameFrames + 1 : 0;
    const bool first = !m_needed;
    m_needed = needed;
    if (!needed) {
        m_kept.reset();
        return std::nullopt;
    }
    // Equality takes the tight fit once, as the count reaches 30; a frame without a region makes
    // the next one first again.
    if (first || m_sameFrames == kRestFrames)
        m_kept = needed;
    else if (!Keeps(*needed))
        m_kept = WithSlack(*needed, kSlack);
    return m_kept->Matrix();
}

}  // namespace engine
