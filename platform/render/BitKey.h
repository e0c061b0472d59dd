#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

// Appends the bytes of plain data to a key compared bit for bit (a change in any of them, even
// a float's sign of zero, counts).
inline void AddBits(std::vector<uint32_t>& key, const void* data, size_t bytes) {
    size_t at = key.size();
    key.resize(at + (bytes + 3) / 4);
    std::memcpy(&key[at], data, bytes);
}

}  // namespace engine
