/*
 * Builds a template's node description from its JSON: a base named by "extends" comes first, the
 * file's own keys go over it, and the "set" overrides are applied last. ApplyOverrides checks the
 * shape of each change, then Override walks the node path and either edits the plain node it finds
 * or stores the change in the template instance it meets. ResolveParams separately replaces
 * "$name" strings by the node's params. Mistakes are reported through the LoadContext, whose
 * ScopedPath entries name the place, so each step pushes its key before it can fail.
 */
#include "platform/assets/Template.h"

#include <utility>

#include "platform/assets/Assets.h"

namespace engine {

namespace {

// "a/b/c" -> {"a", "b/c"}
std::pair<std::string_view, std::string_view> SplitHead(std::string_view path) {
    // Both halves are views into the given path, which must outlive them. "a" gives {"a", ""}, so
    // an empty second half means the last step.
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Looks just for the key; Reaches checks that its value is a string.
bool IsInstance(const nlohmann::json& node) {
    return node.is_object() && node.contains("template");
}

// Returns the first child of that name, or null when there is none or the node has no child list.
// It is a template so that Reaches can search const descriptions and Override editable ones.
template <class Json>
Json* FindChild(Json& node, std::string_view name) {
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return nullptr;
    for (auto& child : *children)
        if (child.is_object() && child.value("name", "") == name) return &child;
    return nullptr;
}

// Whether `path` names a node below `node`, looking through the templates of instances on
// the way. An instance naming a missing template is left for its own build to report.
bool Reaches(const nlohmann::json& node, std::string_view path, LoadContext& ctx) {
    const nlohmann::json* at = &node;
    while (!path.empty()) {
        if (IsInstance(*at)) {
            const nlohmann::json& name = (*at)["template"];
            if (!name.is_string() || !ctx.GetAssets().Exists(name.get<std::string>())) return true;
            // Steps into the template's own description without using up any of the path, so a
            // template whose root is itself an instance is followed too. The pointer stays good
            // because Assets keeps loaded assets.
            at = &ctx.GetAssets().Load<Template>(name.get<std::string>())->NodeDescription();
            continue;
        }
        auto [head, rest] = SplitHead(path);
        at = FindChild(*at, head);
        if (!at) return false;
        path = rest;
    }
    return true;
}

bool ReadIndex(std::string_view text, size_t size, size_t& index) {
    // Nine digits at most keep the sum from overflowing, and "07" is refused so that each item has
    // one spelling. With size 9, "8" gives index 8; with size 8 it fails.
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return false;
    index = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        index = index * 10 + static_cast<size_t>(c - '0');
    }
    return index < size;
}

// Sets one field, or with a path ("parts/8/color") one value inside it; "parts/+" appends
// the given items to the array.
void SetField(nlohmann::json& component, const std::string& key, const nlohmann::json& value,
              LoadContext& ctx) {
    ScopedPath at(ctx, std::string_view(key));
    // A plain key may add a field the component does not have yet, whereas each step of a path
    // must already exist.
    if (key.find('/') == std::string::npos) {
        component[key] = value;
        return;
    }
    nlohmann::json* slot = &component;
    // For "parts/8/color" slot moves from the component to parts, to item 8, then to color, and
    // the value is assigned after the loop.
    for (std::string_view rest = key; !rest.empty();) {
        auto [head, tail] = SplitHead(rest);
        size_t index = 0;
        // "+" counts as an append just as the last step and on an array; elsewhere it is looked up
        // like any other step.
        if (slot->is_array() && head == "+" && tail.empty()) {
            if (!value.is_array()) ctx.Fail("expected an array of items to append");
            for (const auto& item : value)
                slot->push_back(item);
            return;
        }
        if (slot->is_array() && ReadIndex(head, slot->size(), index)) {
            slot = &(*slot)[index];
        } else if (slot->is_object() && slot->contains(head)) {
            // The key was found above, so this lookup cannot insert an empty member.
            slot = &(*slot)[std::string(head)];
        } else if (slot->is_array()) {
            ctx.Fail("no item '" + std::string(head) + "' in a list of " +
                     std::to_string(slot->size()));
        } else {
            ctx.Fail("no '" + std::string(head) + "' here to change");
        }
        rest = tail;
    }
    *slot = value;
}

// Changes fields of components the node already has; with several of one type, the first is taken.
// Expects the shapes that CheckChange has verified.
void OverrideComponents(nlohmann::json& node, const nlohmann::json& components, LoadContext& ctx) {
    for (const auto& [type, fields] : components.items()) {
        ScopedPath at(ctx, std::string_view(type));
        nlohmann::json* target = nullptr;
        if (node.contains("components"))
            for (auto& c : node["components"])
                if (c.value("type", "") == type) {
                    target = &c;
                    break;
                }
        if (!target) ctx.Fail("the node has no component '" + type + "' to override");
        // Keys come in sorted order, so "parts" is replaced before "parts/8/color" is changed
        // inside it, and "parts/+" appends before numbered items are looked up.
        for (const auto& [field, value] : fields.items())
            SetField(*target, field, value, ctx);
    }
}

void OverrideParams(nlohmann::json& node, const nlohmann::json& params, LoadContext& ctx) {
    for (const auto& [name, value] : params.items()) {
        // A param must already be declared by the node, so a misspelled name fails instead of
        // being added unnoticed.
        if (!node.contains("params") || !node["params"].contains(name)) {
            ScopedPath at(ctx, std::string_view(name));
            ctx.Fail("the node has no param '" + name + "' to override");
        }
        node["params"][name] = value;
    }
}

void ApplyChange(nlohmann::json& node, const nlohmann::json& change, LoadContext& ctx) {
    // Keys are visited in sorted order, so "addComponents" runs before "components" and a change
    // may override fields of a component it has just added.
    for (const auto& [key, value] : change.items()) {
        if (key == "components") {
            ScopedPath c(ctx, "components");
            OverrideComponents(node, value, ctx);
        } else if (key == "addComponents" || key == "addChildren") {
            const char* list = key == "addComponents" ? "components" : "children";
            for (const auto& item : value)
                node[list].push_back(item);
        } else if (key == "params") {
            ScopedPath at(ctx, "params");
            OverrideParams(node, value, ctx);
        } else {
            // Any other key replaces the node's value whole, with no merging.
            node[key] = value;
        }
    }
}

// Verifies the shape of a change before it is applied or stored, because ApplyChange and
// MergeChange loop over its parts without checking them again.
void CheckChange(const nlohmann::json& change, LoadContext& ctx) {
    if (!change.is_object()) ctx.Fail("expected an object of overrides");
    if (change.contains("set")) {
        ScopedPath at(ctx, "set");
        ctx.Fail(
            "a node inside a template is overridden by its full path (\"Outer/Inner\"), "
            "not by a nested \"set\"");
    }
    for (const char* list : {"addComponents", "addChildren"})
        if (change.contains(list) && !change[list].is_array()) {
            ScopedPath at(ctx, list);
            ctx.Fail("expected an array");
        }
    if (change.contains("params") && !change["params"].is_object()) {
        ScopedPath at(ctx, "params");
        ctx.Fail("expected {\"name\": value}");
    }
    if (!change.contains("components")) return;
    ScopedPath at(ctx, "components");
    const nlohmann::json& components = change["components"];
    if (!components.is_object()) ctx.Fail("expected {\"ComponentType\": {fields}}");
    for (const auto& [type, fields] : components.items())
        if (!fields.is_object()) {
            ScopedPath c(ctx, std::string_view(type));
            ctx.Fail("expected an object of fields");
        }
}

// Adds a checked change to an instance's own overrides, after those it already has.
void MergeChange(nlohmann::json& into, const nlohmann::json& change) {
    // Null means the instance had no overrides for this path yet, so the change is taken as it is.
    if (into.is_null()) {
        into = change;
        return;
    }
    for (const auto& [key, value] : change.items()) {
        if (key == "addComponents" || key == "addChildren") {
            for (const auto& item : value)
                into[key].push_back(item);
        } else if (key == "params" && into.contains(key)) {
            for (const auto& [name, param] : value.items())
                into[key][name] = param;
        } else if (key == "components" && into.contains(key)) {
            for (const auto& [type, fields] : value.items())
                for (const auto& [field, fieldValue] : fields.items()) {
                    // Sorted order would apply a new "parts" first and an older "parts/0/color"
                    // after it, altering the new value; hence the older inner keys are erased.
                    nlohmann::json& own = into[key][type];
                    // A whole field set later wins over changes made inside it earlier.
                    for (auto it = own.begin(); it != own.end();)
                        it = it.key().rfind(field + "/", 0) == 0 ? own.erase(it) : std::next(it);
                    own[field] = fieldValue;
                }
        } else {
            into[key] = value;
        }
    }
}

// A template instance met on the path takes the rest of the path into its own overrides, so
// the instance keeps resolving its references below its own root when it is built.
void Override(nlohmann::json& node, const std::string& path, const nlohmann::json& change,
              LoadContext& ctx) {
    nlohmann::json* at = &node;
    std::string_view rest = path;
    // Stops at the end of the path or at the first instance, whose children live in another
    // template and cannot be edited here.
    while (!rest.empty() && !IsInstance(*at)) {
        auto [head, tail] = SplitHead(rest);
        at = FindChild(*at, head);
        if (!at) ctx.Fail("no node '" + path + "' to override");
        rest = tail;
    }
    if (!IsInstance(*at)) return ApplyChange(*at, change, ctx);
    // Checked now, while the full path is at hand for the message.
    if (!Reaches(*at, rest, ctx)) ctx.Fail("no node '" + path + "' to override");
    nlohmann::json& own = (*at)["set"];
    if (!own.is_null() && !own.is_object()) ctx.Fail("the instance's \"set\" is not an object");
    // With Box an instance, "Shelf/Box/Lid" is stored in Box under "set" as "Lid"; a path ending
    // at Box itself is stored under the empty key.
    MergeChange(own[std::string(rest)], change);
}

void Substitute(nlohmann::json& value, const nlohmann::json& params) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // The whole string must be the reference: with speed 3, "$speed" becomes the number 3,
        // type included. A lone "$" and unknown names stay as written.
        if (text.size() < 2 || text[0] != '$') return;
        auto param = params.find(text.substr(1));
        // The inserted value is not searched again, so a "$name" inside a param's value is left
        // alone.
        if (param != params.end()) value = nlohmann::json(*param);
        return;
    }
    if (value.is_array())
        for (auto& item : value)
            Substitute(item, params);
    if (!value.is_object()) return;
    for (auto& [key, item] : value.items()) {
        if (key != "children" || !item.is_array()) {
            Substitute(item, params);
            continue;
        }
        // A child with params of its own resolves them when it is built.
        for (auto& child : item)
            if (!child.is_object() || !child.contains("params")) Substitute(child, params);
    }
}

}  // namespace

nlohmann::json ResolveParams(const nlohmann::json& node, LoadContext& ctx) {
    // The node must have "params"; a const lookup of a missing key is not allowed.
    const nlohmann::json& params = node["params"];
    if (!params.is_object()) {
        ScopedPath at(ctx, "params");
        ctx.Fail("expected {\"name\": value}");
    }
    // Works on a copy, so params, which refers into the original node, survives the erase.
    nlohmann::json resolved = node;
    resolved.erase("params");
    Substitute(resolved, params);
    return resolved;
}

void ApplyOverrides(nlohmann::json& node, const nlohmann::json& overrides, LoadContext& ctx) {
    if (!overrides.is_object()) ctx.Fail("expected {\"node/path\": {overrides}}");
    // Paths come in sorted order, so "Outer" is changed before "Outer/Inner" and children added by
    // the first can be found by the second. A failure leaves earlier changes in place in node.
    for (const auto& [path, change] : overrides.items()) {
        ScopedPath at(ctx, std::string_view(path));
        CheckChange(change, ctx);
        Override(node, path, change, ctx);
    }
}

std::unique_ptr<Template> Template::LoadAsset(nlohmann::json json, LoadContext& ctx) {
    const bool extends = json.is_object() && json.contains("extends");
    const bool overridden = json.is_object() && json.contains("set");
    // Copied before json is moved away, and needed because Extend leaves "set" out of its result.
    const nlohmann::json overrides = overridden ? json["set"] : nlohmann::json();
    nlohmann::json node = extends ? Extend(std::move(json), ctx) : std::move(json);
    if (overridden) {
        ScopedPath at(ctx, "set");
        ApplyOverrides(node, overrides, ctx);
    }
    // Every type, field and reference is checked now rather than when it is first cloned.
    if (const Assets::TemplateCheck& check = ctx.GetAssets().GetTemplateCheck()) check(node, ctx);
    // The description is moved in last, after the check has read it.
    return std::make_unique<Template>(ctx.File(), std::move(node));
}

// The base's node description with the file's own keys put over it.
nlohmann::json Template::Extend(nlohmann::json json, LoadContext& ctx) {
    ScopedPath at(ctx, "extends");
    if (!json["extends"].is_string()) ctx.Fail("expected a template path");
    std::string base = json["extends"].get<std::string>();
    if (!ctx.GetAssets().Exists(base)) ctx.Fail("no template '" + base + "'");
    // Edits a copy, since the loaded base is shared. Its own "extends" and "set" were handled by
    // its own load, so chains work, and a template that extends itself through others fails in
    // Load.
    nlohmann::json node = ctx.GetAssets().Load<Template>(base)->NodeDescription();
    // Merges the top level alone: a "children" list in the file replaces the base's whole list.
    // Smaller changes go through "set".
    for (auto& [key, value] : json.items())
        if (key != "extends" && key != "set") node[key] = std::move(value);
    return node;
}

}  // namespace engine
