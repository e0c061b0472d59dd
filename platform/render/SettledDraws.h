#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/FrameList.h"

namespace engine {

// Sorts each frame's draws into settled ones (unchanged for a while: the room, the furniture,
// a machine at rest) and moving ones (a walking character, a door swinging), so that what the
// settled ones give is drawn once and kept: the shadow casters' depth from the light, the lit
// receivers' shadow on the screen.
class SettledDraws {
public:
    static constexpr uint32_t kSettleFrames = 30;  // unchanged this long: settled

    // The draws of this frame in their drawing order, seen through the projection (a change
    // of it changes the settled ones' result too).
    void Update(const std::vector<MeshDraw>& draws, const Mat4& projection);

    // In the order of the draws given.
    const std::vector<const MeshDraw*>& Settled() const { return m_settled; }
    const std::vector<const MeshDraw*>& Moving() const { return m_moving; }
    // Whether the settled draws or the projection changed since the last Update (what they
    // give must be drawn again), and whether anything did.
    bool SettledChanged() const { return m_settledChanged; }
    bool AnythingChanged() const { return m_settledChanged || m_movingChanged; }

private:
    struct State {
        uint64_t mesh = 0;
        Mat4 world;
        uint32_t stillFrames = 0;
        uint64_t seen = 0;
    };

    std::unordered_map<const void*, State> m_states;
    uint64_t m_update = 0;
    std::vector<const MeshDraw*> m_settled, m_moving;
    std::vector<uint32_t> m_settledKey, m_movingKey;
    bool m_settledChanged = true, m_movingChanged = true;
};

}  // namespace engine
