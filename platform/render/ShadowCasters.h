#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/FrameList.h"
#include "platform/render/StillFrames.h"

namespace engine {

// Sorts each frame's shadow casters into settled ones (unchanged for a while: the room, the
// furniture, a machine at rest) and moving ones (a walking character, a door swinging), so that
// the settled ones' depth is drawn once and kept while only the moving ones are drawn again.
class ShadowCasters {
public:
    static constexpr uint32_t kSettleFrames = 30;  // unchanged this long: settled

    void Update(const std::vector<MeshDraw>& casters, const Mat4& lightViewProjection);

    const std::vector<const MeshDraw*>& Settled() const { return m_settled; }
    const std::vector<const MeshDraw*>& Moving() const { return m_moving; }
    // Whether the settled casters or the light changed since the last Update (their depth
    // must be drawn again), and whether anything of the shadows did.
    bool SettledChanged() const { return m_settledChanged; }
    bool AnythingChanged() const { return m_settledChanged || m_movingChanged; }

private:
    StillFrames m_stillFrames;
    std::vector<const MeshDraw*> m_settled, m_moving;
    std::vector<uint32_t> m_settledKey, m_movingKey;
    bool m_settledChanged = true, m_movingChanged = true;
};

}  // namespace engine
