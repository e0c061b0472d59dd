/*
 * Shares one mesh among requests with bit-identical parts: the fields are packed into a byte key,
 * and BuildModel runs only when that key has no living mesh.
 */
#include "platform/render/MeshCache.h"

#include <cstring>

namespace engine {
namespace {

template <class T>
void AddBits(std::string& key, const T& value) {
    char bits[sizeof value];
    std::memcpy(bits, &value, sizeof value);
    key.append(bits, sizeof bits);
}

// Every field of every part, bit for bit: the same key, the same mesh.
std::string KeyOf(const std::vector<Primitive>& parts) {
    std::string key;
    for (const Primitive& p : parts) {
        // Fields go in one by one so that any padding bytes, whose values are not fixed, stay out
        // of the key.
        AddBits(key, p.shape);
        AddBits(key, p.position);
        AddBits(key, p.rotation);
        AddBits(key, p.scale);
        AddBits(key, p.color);
        AddBits(key, p.radius);
        AddBits(key, p.topRadius);
        AddBits(key, p.height);
        AddBits(key, p.segments);
    }
    return key;
}

}  // namespace

std::shared_ptr<const Mesh> MeshCache::Model(const std::vector<Primitive>& parts) {
    std::weak_ptr<const Mesh>& slot = m_meshes[KeyOf(parts)];
    std::shared_ptr<const Mesh> mesh = slot.lock();
    if (!mesh) {
        mesh = BuildModel(parts);
        // The slot is weak, so the mesh dies with its last outside holder.
        slot = mesh;
    }
    return mesh;
}

}  // namespace engine
