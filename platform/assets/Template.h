#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/LoadContext.h"

namespace engine {

// A node template: an authored node tree cloned into the scene. A template file is a node
// description, optionally {"extends": "Base/Path", "set": {"child/path": {...}}} to reuse a
// base and override its placement, activity and component fields. A path may run on into
// the nodes of a template instance ("Overlay/DayEndPanel/Card"); a component field may be
// changed in part ("parts/8/color", or "parts/+": [items] to append).
class Template {
public:
    Template(std::string file, nlohmann::json node)
        : m_file(std::move(file)), m_node(std::move(node)) {}

    const std::string& File() const { return m_file; }
    const nlohmann::json& NodeDescription() const { return m_node; }

    // Takes the file's JSON to keep it as the description without a copy.
    static std::unique_ptr<Template> LoadAsset(nlohmann::json json, LoadContext& ctx);

private:
    static nlohmann::json Extend(nlohmann::json json, LoadContext& ctx);

    std::string m_file;
    nlohmann::json m_node;
};

// Applies {"child/path": {overrides}} to a node description (used by "extends" and by
// template instances inside scenes). Fails, naming the path, on a node that is not there.
void ApplyOverrides(nlohmann::json& node, const nlohmann::json& overrides, LoadContext& ctx);

// A node's "params" ({"skin": "#f6d5b8"}) stand for the strings "$skin" in its fields and its
// descendants' (a descendant with params of its own keeps its own); an override sets them by
// name ({"params": {"skin": "#c98d62"}}). Returns the node with them put in and removed.
nlohmann::json ResolveParams(const nlohmann::json& node, LoadContext& ctx);

}  // namespace engine
