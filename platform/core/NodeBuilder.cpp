/*
 * Turns authored JSON descriptions into node trees that are not yet part of a scene. BuildNode is
 * the centre: it hands template instances to BuildInstance, resolves params, and otherwise reads
 * placement, components and children in that order, calling itself for each child. An instance
 * ends either with the engine's ready-made copy or with a merged description that is built like
 * any other. All steps share one load context, which carries the path used in errors and the
 * resolver for node references. Code after a Fail call relies on it not returning.
 */
#include "platform/core/NodeBuilder.h"

#include <initializer_list>

#include "platform/assets/Template.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {

bool Among(std::string_view key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

bool IsNodeKey(std::string_view key) {
    return Among(key, {"name", "position", "rotation", "scale", "active", "layer", "components",
                       "children", "params"});
}

// Components, children and params are refused on an instance; changes inside the template go
// through "set".
bool IsInstanceKey(std::string_view key) {
    return Among(key,
                 {"template", "set", "name", "position", "rotation", "scale", "active", "layer"});
}

// Reads the key's value into `value` when the description has it.
template <class T>
bool ReadIfGiven(const nlohmann::json& d, const char* key, T& value, LoadContext& ctx) {
    // A missing key leaves the value untouched, so the caller's default or the template's value
    // stays in force.
    if (!d.contains(key)) return false;
    ScopedPath at(ctx, key);
    FieldCodec<T>::Read(d[key], value, ctx);
    return true;
}

}  // namespace

// The resolver is needed while the tree is still being built, so it looks through a shared slot
// that is filled afterwards. Sharing keeps the slot alive for any copy of the resolver that
// outlasts this call; the slot holds a plain pointer, so the tree must still exist when such a
// copy runs.
std::unique_ptr<Node> NodeBuilder::BuildTemplate(const nlohmann::json& description) {
    auto rootSlot = std::make_shared<Node*>(nullptr);
    LoadContext::Resolver outer = m_ctx.resolveNode;
    // Paths resolve inside the template first, then in the enclosing scene, so that a scene
    // can point an instance's references at nodes of other instances.
    m_ctx.resolveNode = [rootSlot, outer](std::string_view path) -> Node* {
        Node* root = *rootSlot;
        Node* found = root ? root->Find(path) : nullptr;
        // Each nested template captures the resolver current at its start, so a lookup walks from
        // the innermost root outwards and gives nullptr when none is left.
        return !found && outer ? outer(path) : found;
    };
    std::unique_ptr<Node> root = BuildNode(description);
    *rootSlot = root.get();
    // Nodes built after this one must not resolve inside this template.
    m_ctx.resolveNode = outer;
    return root;
}

std::unique_ptr<Node> NodeBuilder::Build(const nlohmann::json& description) {
    return BuildNode(description);
}

std::unique_ptr<Node> NodeBuilder::BuildNode(const nlohmann::json& description) {
    if (!description.is_object()) m_ctx.Fail("expected a node object");
    // Tested before params, so a description with both counts as an instance and is then refused
    // for its "params" key.
    if (description.contains("template")) return BuildInstance(description);
    if (description.contains("params")) return BuildNode(ResolveParams(description, m_ctx));
    for (const auto& [key, value] : description.items())
        if (!IsNodeKey(key)) {
            ScopedPath at(m_ctx, std::string_view(key));
            m_ctx.Fail("unknown node property '" + key + "'");
        }
    std::string name;
    if (description.contains("name")) {
        ScopedPath at(m_ctx, "name");
        FieldCodec<std::string>::Read(description["name"], name, m_ctx);
    }
    auto node = std::make_unique<Node>(m_engine, name);
    ReadPlacement(*node, description);
    if (description.contains("components")) {
        ScopedPath at(m_ctx, "components");
        ReadComponents(*node, description["components"]);
    }
    if (description.contains("children")) {
        ScopedPath at(m_ctx, "children");
        const nlohmann::json& children = description["children"];
        if (!children.is_array()) m_ctx.Fail("expected an array of nodes");
        for (size_t i = 0; i < children.size(); ++i) {
            ScopedPath child(m_ctx, i);
            std::unique_ptr<Node> built = BuildNode(children[i]);
            // The link is made by hand, so both directions must be set: m_children owns the child,
            // and m_parent stays valid when the parent's unique_ptr is moved because the Node
            // itself stays put. Array order becomes sibling order.
            built->m_parent = node.get();
            node->m_children.push_back(std::move(built));
        }
    }
    return node;
}

std::unique_ptr<Node> NodeBuilder::BuildInstance(const nlohmann::json& description) {
    std::string path;
    {
        ScopedPath at(m_ctx, "template");
        FieldCodec<std::string>::Read(description["template"], path, m_ctx);
        if (!m_ctx.GetAssets().Exists(path)) m_ctx.Fail("no template '" + path + "'");
    }
    const Template* source = m_ctx.GetAssets().Load<Template>(path);
    for (const auto& [key, value] : description.items())
        if (!IsInstanceKey(key)) {
            ScopedPath at(m_ctx, std::string_view(key));
            m_ctx.Fail(
                "a template instance only sets name, position, rotation, scale, active, layer and "
                "set");
        }
    // Comes after the key check, so a wrong key fails on this short route as well.
    if (std::unique_ptr<Node> copy = TakeCheckedCopy(*source, description)) return copy;
    nlohmann::json expanded = source->NodeDescription();
    for (const auto& [key, value] : description.items())
        if (key != "template" && key != "set") expanded[key] = value;
    if (description.contains("set")) {
        ScopedPath at(m_ctx, "set");
        ApplyOverrides(expanded, description["set"], m_ctx);
    }
    // BuildTemplate rather than Build, so that references search this instance's own nodes first.
    return BuildTemplate(expanded);
}

// An instance that changes nothing inside the template is the tree its check built: paths in
// it resolved below its root either way. Only the instance's own placement is read onto it
// (not where params could stand in for it).
std::unique_ptr<Node> NodeBuilder::TakeCheckedCopy(const Template& source,
                                                   const nlohmann::json& description) {
    // Checked before asking the engine, because asking uses the copy up; an instance turned away
    // here leaves it for a later one.
    if (description.contains("set") || source.NodeDescription().contains("params")) return nullptr;
    std::unique_ptr<Node> copy = m_engine.TakeCheckedCopy(source);
    if (!copy) return nullptr;
    if (description.contains("name")) {
        ScopedPath at(m_ctx, "name");
        FieldCodec<std::string>::Read(description["name"], copy->m_name, m_ctx);
    }
    ReadPlacement(*copy, description);
    return copy;
}

void NodeBuilder::ReadPlacement(Node& node, const nlohmann::json& d) {
    ReadIfGiven(d, "position", node.m_localPosition, m_ctx);
    ReadIfGiven(d, "rotation", node.m_localRotation, m_ctx);
    ReadIfGiven(d, "scale", node.m_localScale, m_ctx);
    ReadIfGiven(d, "active", node.m_activeSelf, m_ctx);
    // Read into a local so that the node only receives a layer that passed the range check: 31 is
    // stored, 32 and -1 fail.
    int32_t layer = node.m_layer;
    if (ReadIfGiven(d, "layer", layer, m_ctx)) {
        if (layer < 0 || layer > 31) {
            ScopedPath at(m_ctx, "layer");
            m_ctx.Fail("layers are 0 to 31");
        }
        node.m_layer = layer;
    }
}

// Each component gets its enabled flag and fields before it is attached, so attaching already sees
// the authored values. Array order is kept, and GetComponent returns the first match in that
// order.
void NodeBuilder::ReadComponents(Node& node, const nlohmann::json& components) {
    if (!components.is_array()) m_ctx.Fail("expected an array of components");
    for (size_t i = 0; i < components.size(); ++i) {
        ScopedPath at(m_ctx, i);
        const nlohmann::json& c = components[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            m_ctx.Fail("a component needs a \"type\"");
        std::string type = c["type"].get<std::string>();
        const TypeRegistry::Entry* entry = TypeRegistry::Instance().Find(type);
        if (!entry) m_ctx.Fail("unknown component type '" + type + "'");
        std::unique_ptr<Component> component = entry->create();
        if (c.contains("enabled")) {
            ScopedPath enabledAt(m_ctx, "enabled");
            FieldCodec<bool>::Read(c["enabled"], component->m_enabled, m_ctx);
        }
        // ReadObject takes an untyped address. The cast to void* yields the start of the most
        // derived object, which may differ from the Component pointer when Component is not its
        // first base.
        entry->type->ReadObject(dynamic_cast<void*>(component.get()), c, m_ctx,
                                {"type", "enabled"});
        node.AddComponent(std::move(component), *entry->type);
    }
}

}  // namespace engine
