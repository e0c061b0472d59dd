/*
 * Turns a template's authored JSON into one node description, with a base copied in and
 * path-addressed changes applied. LoadAsset starts from the base's finished description, lays the
 * template's own keys over it and only then runs ApplyOverrides, so "set" can reach nodes from
 * either source. The changes are made in place on a private JSON copy. When the assets have an
 * engine, the result is also built once as a throwaway tree before it is kept.
 */
#include "platform/assets/Template.h"

#include "platform/assets/Assets.h"
#include "platform/assets/NodeBuilder.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {

// Takes one child name per step: "Arm/Hand" finds the root's child "Arm", then that node's child
// "Hand". An empty path gives the root itself, a missing step gives null, and among siblings of
// the same name the first wins. The result points into the given JSON, so it dies if an array
// above it is changed.
nlohmann::json* FindDescription(nlohmann::json& node, std::string_view path) {
    nlohmann::json* at = &node;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        nlohmann::json* next = nullptr;
        if (at->contains("children"))
            for (auto& child : (*at)["children"])
                if (child.is_object() && child.value("name", "") == head) {
                    next = &child;
                    break;
                }
        at = next;
    }
    return at;
}

void OverrideComponents(nlohmann::json& node, const nlohmann::json& components, LoadContext& ctx) {
    if (!components.is_object()) ctx.Fail("expected {\"ComponentType\": {fields}}");
    for (const auto& [type, fields] : components.items()) {
        ScopedPath at(ctx, std::string_view(type));
        nlohmann::json* target = nullptr;
        if (node.contains("components"))
            for (auto& c : node["components"])
                if (c.value("type", "") == type) {
                    target = &c;
                    break;
                }
        // The lines below write through target, so this relies on Fail not returning.
        if (!target) ctx.Fail("the node has no component '" + type + "' to override");
        if (!fields.is_object()) ctx.Fail("expected an object of fields");
        for (const auto& [field, value] : fields.items())
            (*target)[field] = value;
    }
}

}  // namespace

void ApplyOverrides(nlohmann::json& node, const nlohmann::json& overrides, LoadContext& ctx) {
    if (!overrides.is_object()) ctx.Fail("expected {\"node/path\": {overrides}}");
    for (const auto& [path, change] : overrides.items()) {
        ScopedPath at(ctx, std::string_view(path));
        nlohmann::json* target = FindDescription(node, path);
        if (!target) ctx.Fail("no node '" + path + "' to override");
        if (!change.is_object()) ctx.Fail("expected an object of overrides");
        // Keys come in sorted order, so "addComponents" is applied before "components", which can
        // therefore override a component added by the same change.
        for (const auto& [key, value] : change.items()) {
            if (key == "components") {
                ScopedPath c(ctx, "components");
                OverrideComponents(*target, value, ctx);
            } else if (key == "addComponents" || key == "addChildren") {
                const char* list = key == "addComponents" ? "components" : "children";
                if (!value.is_array()) ctx.Fail("expected an array");
                // A missing list starts as null, and push_back turns null into an array, so the
                // node need not have one.
                for (const auto& item : value)
                    (*target)[list].push_back(item);
            } else {
                (*target)[key] = value;
            }
        }
    }
}

std::unique_ptr<Template> Template::LoadAsset(const nlohmann::json& json, LoadContext& ctx) {
    nlohmann::json node = json;
    if (json.is_object() && json.contains("extends")) {
        ScopedPath at(ctx, "extends");
        if (!json["extends"].is_string()) ctx.Fail("expected a template path");
        std::string base = json["extends"].get<std::string>();
        if (!ctx.GetAssets().Exists(base)) ctx.Fail("no template '" + base + "'");
        // The assignment copies, so the edits below leave the base template as it was.
        node = ctx.GetAssets().Load<Template>(base)->NodeDescription();
        // An own key replaces the base's whole value: "children" here discards the base's
        // children, whereas "set" changes single fields.
        for (const auto& [key, value] : json.items())
            if (key != "extends" && key != "set") node[key] = value;
    }
    if (json.is_object() && json.contains("set")) {
        ScopedPath at(ctx, "set");
        ApplyOverrides(node, json["set"], ctx);
    }
    // Validate by building a detached trial copy: no lifecycle runs, every type, field and
    // reference is checked now rather than when the game first clones it.
    if (Engine* engine = ctx.GetAssets().GetEngine()) {
        // A separate context keeps the trial's fixups apart from ctx's, while errors still name
        // this file.
        LoadContext trial(ctx.File(), &ctx.GetAssets());
        NodeBuilder builder(*engine, trial);
        std::unique_ptr<Node> copy = builder.BuildTemplate(node);
        // Deferred checks hold raw pointers into the copy, so they must run before it is
        // destroyed.
        trial.RunFixups();
    }
    return std::make_unique<Template>(ctx.File(), std::move(node));
}

}  // namespace engine
