#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/CharacterController.h"

namespace engine {

// Replaces clips of a character controller, by clip name, for one character. Authored as a
// resource, {"controller": "Animations/Hero/CharacterController",
//            "clips": {"wave1": "Animations/Hero/Waving/wave0"}},
// or changed at run time on the set a state machine owns (CharacterStateMachine::Overrides).
class ClipOverrides {
public:
    ClipOverrides() = default;
    explicit ClipOverrides(const CharacterController* controller) : m_controller(controller) {}

    const CharacterController* Controller() const { return m_controller; }
    // Replaces the controller's clip named clipName; nullptr puts the original back. Returns
    // false, changing nothing, when the controller has no clip of that name.
    bool SetOverride(std::string clipName, const Clip* replacement);
    // The replacement of a clip, or the clip itself.
    const Clip* Resolve(const Clip* original) const;
    const Clip* Find(std::string_view clipName) const;
    size_t Count() const { return m_replacements.size(); }

    static std::unique_ptr<ClipOverrides> LoadAsset(const nlohmann::json& json, LoadContext& ctx);

private:
    const CharacterController* m_controller = nullptr;
    std::map<std::string, const Clip*, std::less<>> m_replacements;
};

}  // namespace engine
