/*
 * Reads button bindings from JSON and runs them when the button is clicked. Reading checks the
 * component type and operation against the type registry at once, but defers finding the node. A
 * binding keeps the node pointer and two names, so Invoke looks up the component and its operation
 * again on each call.
 */
#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/ui/PointerRouter.h"

namespace engine {

namespace {

std::string ReadKey(const nlohmann::json& j, const char* key, LoadContext& ctx) {
    ScopedPath at(ctx, key);
    if (!j.contains(key)) ctx.Fail(std::string("a button call needs \"") + key + "\"");
    std::string value;
    FieldCodec<std::string>::Read(j[key], value, ctx);
    if (value.empty()) ctx.Fail(std::string("\"") + key + "\" is empty");
    return value;
}

Component* FindByTypeName(const Node& node, const std::string& type) {
    for (const auto& c : node.Components())
        if (c->Type().Name() == type) return c.get();
    return nullptr;
}

}  // namespace

void FieldCodec<ButtonCall>::Read(const nlohmann::json& j, ButtonCall& v, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected {\"node\", \"component\", \"operation\"}");
    // Unknown keys are rejected before the required ones are read, so a misspelt "operaton" is
    // reported by its own name, not as a missing "operation".
    for (const auto& [key, value] : j.items())
        if (key != "node" && key != "component" && key != "operation") {
            ScopedPath at(ctx, std::string_view(key));
            ctx.Fail("unknown button call property '" + key + "'");
        }
    const std::string path = ReadKey(j, "node", ctx);
    v.component = ReadKey(j, "component", ctx);
    v.operation = ReadKey(j, "operation", ctx);
    const TypeRegistry::Entry* entry = TypeRegistry::Instance().Find(v.component);
    if (!entry) {
        ScopedPath at(ctx, "component");
        ctx.Fail("unknown component type '" + v.component + "'");
    }
    if (!entry->type->HasOperation(v.operation)) {
        ScopedPath at(ctx, "operation");
        ctx.Fail(v.component + " has no operation '" + v.operation + "'");
    }
    ScopedPath at(ctx, "node");
    const std::string where = ctx.Where();
    // v is captured by reference, so the ButtonCall must stay at its address until the deferred
    // step runs. The path, location and resolver are copies.
    ctx.Defer([&v, path, where, resolve = ctx.resolveNode] {
        Node* node = ResolveReference(path, resolve, where);
        if (!FindByTypeName(*node, v.component))
            FailAt(where, "node '" + path + "' has no " + v.component);
        v.node = node;
    });
}

// A binding whose node was never resolved also returns false.
bool ButtonCall::Invoke() const {
    if (!node || node->Destroyed()) return false;
    Component* target = FindByTypeName(*node, component);
    if (!target) return false;
    const TypeInfo::Invoker* op = target->Type().FindOperation(operation);
    if (!op) return false;
    (*op)(dynamic_cast<void*>(target));
    return true;
}

void Button::Describe(TypeInfo& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
    t.Field("clickSound", &Button::clickSound);
}

bool Button::Click() {
    if (!Responsive()) return false;
    if (!clickSound.empty()) Audio::Of(GetEngine()).Play(clickSound);
    // A bound operation may change this list (or deactivate the button): call a copy.
    const std::vector<ButtonCall> calls = onClick;
    // Results are ignored: a binding whose target is gone is skipped and the later ones still run.
    for (const ButtonCall& call : calls)
        call.Invoke();
    return true;
}

// A press in progress must not keep a button that went inactive; without a router there is no
// press to clear.
void Button::OnDeactivate() {
    if (PointerRouter* router = GetEngine().FindService<PointerRouter>()) router->Forget(this);
}

}  // namespace engine
