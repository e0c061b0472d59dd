/*
 * Keeps a map from clip names to replacement clips for one controller. LoadAsset needs the
 * controller first, because SetOverride accepts a name only if one of that controller's states
 * plays a clip so named. Playback code goes through Resolve, which falls back to the original clip
 * when there is no replacement.
 */
#include "platform/animation/ClipOverrides.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"

namespace engine {

bool ClipOverrides::SetOverride(std::string clipName, const Clip* replacement) {
    if (!m_controller || !m_controller->HasClip(clipName)) return false;
    if (replacement)
        m_replacements[std::move(clipName)] = replacement;
    else
        m_replacements.erase(clipName);
    return true;
}

const Clip* ClipOverrides::Find(std::string_view clipName) const {
    auto it = m_replacements.find(clipName);
    return it == m_replacements.end() ? nullptr : it->second;
}

// Goes one step only: if A is replaced by B and B by C, A resolves to B. States whose clips share
// a name also share the replacement.
const Clip* ClipOverrides::Resolve(const Clip* original) const {
    if (!original) return nullptr;
    const Clip* replacement = Find(original->Name());
    return replacement ? replacement : original;
}

std::unique_ptr<ClipOverrides> ClipOverrides::LoadAsset(const nlohmann::json& json,
                                                        LoadContext& ctx) {
    if (!json.is_object()) ctx.Fail("expected an object");
    for (const auto& [key, value] : json.items())
        if (key != "controller" && key != "clips") {
            ScopedPath at(ctx, std::string_view(key));
            ctx.Fail("unknown property '" + key + "'");
        }
    if (!json.contains("controller")) ctx.Fail("missing \"controller\"");
    const CharacterController* controller = nullptr;
    {
        ScopedPath at(ctx, "controller");
        FieldCodec<const CharacterController*>::Read(json["controller"], controller, ctx);
        if (!controller) ctx.Fail("an override set needs a controller");
    }
    auto overrides = std::make_unique<ClipOverrides>(controller);
    if (!json.contains("clips")) return overrides;
    ScopedPath at(ctx, "clips");
    if (!json["clips"].is_object()) ctx.Fail("expected {\"clip name\": \"replacement clip\"}");
    for (const auto& [name, path] : json["clips"].items()) {
        ScopedPath entry(ctx, std::string_view(name));
        const Clip* replacement = nullptr;
        FieldCodec<const Clip*>::Read(path, replacement, ctx);
        // Has to come before SetOverride, which takes null as a request to remove a replacement
        // and would return true, hiding the bad entry.
        if (!replacement) ctx.Fail("expected the resource path of a clip");
        if (!overrides->SetOverride(name, replacement))
            ctx.Fail("the controller has no clip named '" + name + "'");
    }
    return overrides;
}

}  // namespace engine
