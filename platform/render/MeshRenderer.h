#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class Node;

// Draws a mesh on its node with its own copy of a material: a colour or float set through
// GetMaterial() shows on this node only. The mesh is a model asset or parts authored inline.
// A mesh with a masker shows only on the masker's negative side of its local plane y = 0.
class MeshRenderer : public Component {
public:
    static void Describe(TypeInfo& t);

    const Model* model = nullptr;
    std::vector<Primitive> parts;
    const Material* material = nullptr;
    Node* masker = nullptr;
    bool castShadows = true;

    // This renderer's own material instance, copied from the authored one on first use.
    Material& GetMaterial();
    const Material& GetMaterial() const;
    void SetMaterial(const Material& source);
    const Mesh& GetMesh() const;
    void SetMesh(std::shared_ptr<const Mesh> mesh) { m_mesh = std::move(mesh); }

private:
    mutable std::optional<Material> m_material;
    mutable std::shared_ptr<const Mesh> m_mesh;
};

}  // namespace engine
