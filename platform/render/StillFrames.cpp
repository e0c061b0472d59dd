/*
 * Ages each source's key by frame number, so NextFrame must run before the frame's Count calls.
 */
#include "platform/render/StillFrames.h"

namespace engine {

void StillFrames::NextFrame() {
    // Compared before the increment, so entries counted in the frame just ended survive.
    std::erase_if(m_states, [this](const auto& entry) { return entry.second.seen != m_frame; });
    ++m_frame;
}

uint32_t StillFrames::Count(const void* source, std::vector<uint32_t>& key) {
    State& state = m_states[source];
    const bool same = state.seen + 1 == m_frame && state.key == key;
    state.stillFrames = same ? state.stillFrames + 1 : 0;
    state.key.swap(key);
    state.seen = m_frame;
    return state.stillFrames;
}

}  // namespace engine
