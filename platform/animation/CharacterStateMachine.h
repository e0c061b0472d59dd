#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/CharacterController.h"
#include "platform/animation/ClipOverrides.h"
#include "platform/animation/ClipPlayback.h"
#include "platform/core/Component.h"

namespace engine {

// Switches a character's clips on named triggers, following a CharacterController. Authored:
//   {"type": "CharacterStateMachine", "controller": "Animations/Hero/CharacterController",
//    "overrides": "Animations/Hero/Hero3Overrides"}
// Both are optional; without a controller the overrides' controller is used. Each activation
// starts in the entry state; deactivation stops the clip and clears the triggers. Triggers
// are looked at once per frame in the animation phase: at most one transition per frame,
// then the state's clip advances (its events fire as a clip player's do).
class CharacterStateMachine final : public Component, public Animated {
public:
    static void Describe(TypeInfo& t);

    const CharacterController* controller = nullptr;
    const ClipOverrides* overrides = nullptr;  // authored replacements, copied on creation

    // Sets the trigger until a transition uses it; false, setting nothing, when no
    // transition of the controller uses that trigger.
    bool SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    // The running state's name, "" while none runs.
    const std::string& CurrentState() const;
    const Clip* CurrentClip() const { return m_playback.CurrentClip(); }
    bool IsPlaying() const { return m_playback.IsPlaying(); }
    float Time() const { return m_playback.Time(); }

    const CharacterController* Controller() const;
    // This character's own override set, built on its controller. Changes apply at once,
    // also to the state that is playing (its clip is swapped, keeping the time).
    ClipOverrides& Overrides();
    bool SetOverride(std::string clipName, const Clip* replacement);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void AdvanceAnimation(float dt) override;

private:
    void Enter(const CharacterState& state);
    void TakeTransition();
    bool Allows(const CharacterTransition& transition, bool anyState) const;

    ClipPlayback m_playback;
    ClipOverrides m_overrides;
    bool m_overridesBuilt = false;
    const CharacterState* m_state = nullptr;
    bool m_clipEnded = false;
    std::set<std::string, std::less<>> m_triggers;
};

}  // namespace engine
