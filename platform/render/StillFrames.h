#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Counts, for each renderer drawn, the frames in a row its draw has stayed the same: the key
// it is given each frame (its draw's bits) against the key of the frame before.
class StillFrames {
public:
    // Starts a frame: renderers not counted in the last one are forgotten.
    void NextFrame();
    // Takes `key` (leaving the one it replaces) and gives the frames before this one the key
    // has been the same in: 0 when it changed or was not counted in the last frame.
    uint32_t Count(const void* source, std::vector<uint32_t>& key);

private:
    struct State {
        std::vector<uint32_t> key;
        uint32_t stillFrames = 0;
        uint64_t seen = 0;
    };

    std::unordered_map<const void*, State> m_states;
    uint64_t m_frame = 0;
};

}  // namespace engine
