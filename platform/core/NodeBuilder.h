#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/assets/LoadContext.h"

namespace engine {

class Engine;
class Node;
class Template;

// Builds detached node trees from authored node descriptions:
//   {"name", "position": [x,y,z], "rotation": [Euler x,y,z], "scale", "active", "layer",
//    "components": [{"type": "Camera", "enabled": true, <fields>...}],
//    "children": [...], "params": {"name": value}}
// or a template instance {"template": "Props/Crate0", "name", "position", ..., "set": {...}}.
// Node references inside a template resolve relative to that template's root. The caller
// runs the context's fixups once the whole tree is built, then adopts the tree into the scene.
class NodeBuilder {
public:
    NodeBuilder(Engine& engine, LoadContext& ctx) : m_engine(engine), m_ctx(ctx) {}

    // A tree whose node paths resolve below its own root.
    std::unique_ptr<Node> BuildTemplate(const nlohmann::json& description);
    // A tree whose references resolve through the context's current resolver.
    std::unique_ptr<Node> Build(const nlohmann::json& description);

private:
    std::unique_ptr<Node> BuildNode(const nlohmann::json& description);
    std::unique_ptr<Node> BuildInstance(const nlohmann::json& description);
    std::unique_ptr<Node> TakeCheckedCopy(const Template& source,
                                          const nlohmann::json& description);
    void ReadPlacement(Node& node, const nlohmann::json& description);
    void ReadComponents(Node& node, const nlohmann::json& components);

    Engine& m_engine;
    LoadContext& m_ctx;
};

}  // namespace engine
