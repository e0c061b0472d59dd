#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/FrameList.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/StillFrames.h"
#include "platform/ui/Rect.h"

namespace engine {

// Sorts each frame's opaque meshes into still ones and the rest, so that the still ones are
// drawn once into an image of their own, lit by the settled casters' shadows only, and copied
// in while they, the view and the light stay as they are: on a software rasteriser the room
// behind a customer is most of a frame's work. Still: unchanged for a while and looking the
// same whatever the time. Where a moving caster's shadow may fall on a still mesh, that mesh
// is drawn again over the copy, within the part of the picture the shadow may reach.
class StillScene {
public:
    static constexpr uint32_t kStillFrames = 30;  // unchanged this long: still
    // Nothing is still until the view has rested this long: a panning camera would have the
    // image drawn again every frame, one that pauses now and then gets it between its moves.
    static constexpr uint32_t kSteadyViewFrames = 6;

    // A still mesh to draw again within lo..hi of the picture (-1..1 on both axes, y up).
    struct Shaded {
        const MeshDraw* draw;
        Vec2 lo, hi;
    };

    // `shadowMargin`: how far a caster's shadow may spread beyond its box across the light, in
    // the light's clip space (the shadow map's filter).
    explicit StillScene(float shadowMargin) : m_shadowMargin(shadowMargin) {}

    // `timeless`: whether a mesh's look depends on nothing but its draw (not on the time).
    void Update(const FrameList& frame, const Mat4& lightViewProjection,
                const std::vector<const MeshDraw*>& movingCasters,
                const std::function<bool(const MeshDraw&)>& timeless);
    // The still image no longer shows the still meshes as they are (the settled shadows were
    // drawn again): the next Update asks for it to be drawn again.
    void Invalidate() { m_key.clear(); }

    // In the frame's order.
    const std::vector<const MeshDraw*>& Still() const { return m_still; }
    const std::vector<Shaded>& Shade() const { return m_shade; }
    const std::vector<const MeshDraw*>& Rest() const { return m_rest; }
    // Whether the still image must be drawn again; false while there is nothing still.
    bool Changed() const { return m_changed; }
    // Whether the picture may differ from the last frame's anywhere: nothing is still (the
    // view moves, say) or the still image is drawn again.
    bool ChangedWhole() const { return m_still.empty() || m_changed; }
    // Otherwise the parts where it may (-1..1, y up): the rest of the opaque meshes, the still
    // ones' moving shadows, the transparent meshes that changed (where they are and were),
    // the particles.
    const std::vector<Rect>& Changes() const { return m_changes; }

private:
    bool Still(const MeshDraw& draw, const std::function<bool(const MeshDraw&)>& timeless);
    void FindShade(const MeshDraw& draw, const Mat4& lightViewProjection, const Mat4& fromLight,
                   const Mat4& viewProjection);
    void FindChanges(const FrameList& frame, const Mat4& viewProjection,
                     const std::function<bool(const MeshDraw&)>& timeless);
    void TransparentChanges(const FrameList& frame, const Mat4& viewProjection,
                            const std::function<bool(const MeshDraw&)>& timeless);

    float m_shadowMargin;
    StillFrames m_stillFrames;
    std::vector<const MeshDraw*> m_still, m_rest;
    std::vector<Shaded> m_shade;
    std::vector<uint32_t> m_key, m_nextKey, m_drawKey, m_viewKey;
    // The transparent meshes as last drawn and as drawn now: each one's draw and picture part.
    struct Drawn {
        const void* source = nullptr;
        std::vector<uint32_t> key;
        Rect picture;
    };
    std::vector<Drawn> m_transparent, m_nextTransparent;
    std::vector<Rect> m_changes;
    uint32_t m_viewFrames = 0;
    std::vector<BoundingBox> m_reach;  // the moving casters in the light's clip space
    bool m_changed = false;
};

}  // namespace engine
