#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"

namespace engine {

// The meshes of authored parts, one for each distinct list of parts while any renderer holds
// it: renderers with the same parts (a row of stools, every bottle's highlight) share one
// mesh, built once, and its GPU copy.
class MeshCache : public Service {
public:
    explicit MeshCache(Engine&) {}
    static MeshCache& Of(Engine& engine) { return engine.GetService<MeshCache>(); }

    std::shared_ptr<const Mesh> Model(const std::vector<Primitive>& parts);

private:
    std::map<std::string, std::weak_ptr<const Mesh>, std::less<>> m_meshes;  // by the parts' bits
};

}  // namespace engine
