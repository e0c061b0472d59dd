/*
 * Runs one character through its controller's states. Triggers collect in a set between frames;
 * the animation phase spends at most one on a transition, then advances the state's clip. Clips
 * are looked up through a private override set built once per component, so replacing one leaves
 * other characters alone. Activation joins the AnimationSystem and enters the entry state, and
 * deactivation undoes both.
 */
#include "platform/animation/CharacterStateMachine.h"

#include "platform/core/Engine.h"

namespace engine {

void CharacterStateMachine::Describe(TypeInfo& t) {
    t.Field("controller", &CharacterStateMachine::controller);
    t.Field("overrides", &CharacterStateMachine::overrides);
}

const CharacterController* CharacterStateMachine::Controller() const {
    if (controller) return controller;
    return overrides ? overrides->Controller() : nullptr;
}

ClipOverrides& CharacterStateMachine::Overrides() {
    if (m_overridesBuilt) return m_overrides;
    if (overrides && controller && overrides->Controller() != controller) {
        Assets& assets = GetEngine().GetAssets();
        throw LoadError("node '" + GetNode().Path() + "': CharacterStateMachine: overrides '" +
                        assets.PathOf(overrides) + "' are built on another controller than '" +
                        assets.PathOf(controller) + "'");
    }
    // A copy, so that later SetOverride calls do not write into the shared authored set.
    m_overrides = overrides ? *overrides : ClipOverrides(Controller());
    m_overridesBuilt = true;
    return m_overrides;
}

bool CharacterStateMachine::SetOverride(std::string clipName, const Clip* replacement) {
    return Overrides().SetOverride(std::move(clipName), replacement);
}

bool CharacterStateMachine::SetTrigger(std::string_view trigger) {
    const CharacterController* c = Controller();
    if (!c || !c->HasTrigger(trigger)) return false;
    m_triggers.emplace(trigger);
    return true;
}

void CharacterStateMachine::ResetTrigger(std::string_view trigger) {
    if (auto it = m_triggers.find(trigger); it != m_triggers.end()) m_triggers.erase(it);
}

bool CharacterStateMachine::IsTriggerSet(std::string_view trigger) const {
    return m_triggers.find(trigger) != m_triggers.end();
}

const std::string& CharacterStateMachine::CurrentState() const {
    static const std::string kNone;
    return m_state ? m_state->name : kNone;
}

void CharacterStateMachine::OnCreate() {
    Overrides();
}

void CharacterStateMachine::OnActivate() {
    GetEngine().GetService<AnimationSystem>().Add(*this, *this);
    if (const CharacterController* c = Controller()) Enter(c->Entry());
}

void CharacterStateMachine::OnDeactivate() {
    if (auto* system = GetEngine().FindService<AnimationSystem>()) system->Remove(*this);
    m_playback.Stop();
    m_state = nullptr;
    m_triggers.clear();
}

void CharacterStateMachine::Enter(const CharacterState& state) {
    m_state = &state;
    // An atEnd transition has to wait for the new clip, not the one just left.
    m_clipEnded = false;
    m_playback.Start(*Overrides().Resolve(state.clip), *this);
}

bool CharacterStateMachine::Allows(const CharacterTransition& t, bool anyState) const {
    if (anyState != t.from.empty()) return false;
    if (!anyState && t.from != m_state->name) return false;
    return IsTriggerSet(t.trigger) && (!t.atEnd || m_clipEnded);
}

void CharacterStateMachine::TakeTransition() {
    const CharacterController& c = *Controller();
    // Any-state transitions get the first pass. With the triggers Walk (any state) and Wave (from
    // Walk) both set in Walk, this frame re-enters Walk and the next one takes Wave.
    for (bool anyState : {true, false})
        for (const CharacterTransition& t : c.Transitions())
            if (Allows(t, anyState)) {
                ResetTrigger(t.trigger);
                Enter(*c.FindState(t.to));
                return;
            }
}

void CharacterStateMachine::AdvanceAnimation(float dt) {
    if (!m_state) return;
    TakeTransition();
    // Resolved again each frame, so an override changed during play shows here; Swap keeps the
    // time where Start would go back to 0.
    const Clip* wanted = Overrides().Resolve(m_state->clip);
    if (wanted != m_playback.CurrentClip()) m_playback.Swap(*wanted, *this);
    ClipPlayback::Result result = m_playback.Advance(*this, dt);
    // After an interruption m_state may be null or another state, so its next must not be
    // followed.
    if (result.interrupted || result.ends == 0) return;
    // Stays set until the next Enter: a clip that does not loop reports its end once, while an
    // atEnd trigger may come frames later.
    m_clipEnded = true;
    if (!m_state->next.empty()) Enter(*Controller()->FindState(m_state->next));
}

}  // namespace engine
