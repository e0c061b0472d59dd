/*
 * Builds a CharacterController from authored JSON and looks up its states, triggers and clips by
 * name. LoadAsset reads the whole description first, moves the lists into the controller and then
 * checks them there with the same FindState that callers use. A controller that comes out has
 * uniquely named states, each with a clip, and its `next`, `from` and `to` names resolve.
 * CharacterStateMachine builds on this: it dereferences the FindState results for `next` and `to`
 * without a null check.
 */
#include "platform/animation/CharacterController.h"

#include <nlohmann/json.hpp>

namespace engine {

void CharacterState::Describe(TypeInfo& t) {
    t.Field("name", &CharacterState::name);
    t.Field("clip", &CharacterState::clip);
    t.Field("next", &CharacterState::next);
}

void CharacterTransition::Describe(TypeInfo& t) {
    t.Field("from", &CharacterTransition::from);
    t.Field("trigger", &CharacterTransition::trigger);
    t.Field("to", &CharacterTransition::to);
    t.Field("atEnd", &CharacterTransition::atEnd);
}

namespace {

// Authored description of a controller, read field by field before it is checked.
struct ControllerFile {
    std::string entry;
    std::vector<CharacterState> states;
    std::vector<CharacterTransition> transitions;
    static void Describe(TypeInfo& t) {
        t.Field("entry", &ControllerFile::entry);
        t.Field("states", &ControllerFile::states);
        t.Field("transitions", &ControllerFile::transitions);
    }
};

}  // namespace

// The pointer goes into m_states, so it holds only while that vector is left unchanged.
const CharacterState* CharacterController::FindState(std::string_view name) const {
    for (const CharacterState& state : m_states)
        if (state.name == name) return &state;
    return nullptr;
}

bool CharacterController::HasTrigger(std::string_view trigger) const {
    for (const CharacterTransition& t : m_transitions)
        if (t.trigger == trigger) return true;
    return false;
}

// Matches the clip's own name, not the state's: a state "Order" playing the clip "order1" is found
// by "order1". The clip is read without a null check because LoadAsset refuses a state that has
// none.
bool CharacterController::HasClip(std::string_view clipName) const {
    for (const CharacterState& state : m_states)
        if (state.clip->Name() == clipName) return true;
    return false;
}

std::unique_ptr<CharacterController> CharacterController::LoadAsset(const nlohmann::json& json,
                                                                    LoadContext& ctx) {
    if (!json.is_object()) ctx.Fail("expected an object");
    ControllerFile file;
    TypeInfo::Of<ControllerFile>().ReadObject(&file, json, ctx);
    auto controller = std::make_unique<CharacterController>();
    controller->m_states = std::move(file.states);
    controller->m_transitions = std::move(file.transitions);
    CharacterController& c = *controller;
    {
        ScopedPath at(ctx, "states");
        if (c.m_states.empty()) ctx.Fail("a controller needs at least one state");
        for (size_t i = 0; i < c.m_states.size(); ++i) {
            ScopedPath state(ctx, i);
            const CharacterState& s = c.m_states[i];
            if (s.name.empty()) ctx.Fail("a state needs a name");
            // FindState returns the first state of a name, so a later duplicate has another
            // address: with Walk, Order, Walk the check fails at index 2.
            if (c.FindState(s.name) != &s) ctx.Fail("two states are named '" + s.name + "'");
            if (!s.clip) ctx.Fail("state '" + s.name + "' needs a clip");
        }
        // A second pass, so that `next` may name a state further down the list whose own name has
        // been checked by now.
        for (size_t i = 0; i < c.m_states.size(); ++i) {
            ScopedPath state(ctx, i);
            ScopedPath next(ctx, "next");
            const std::string& target = c.m_states[i].next;
            if (!target.empty() && !c.FindState(target)) ctx.Fail("no state '" + target + "'");
        }
    }
    {
        ScopedPath at(ctx, "transitions");
        for (size_t i = 0; i < c.m_transitions.size(); ++i) {
            ScopedPath transition(ctx, i);
            const CharacterTransition& t = c.m_transitions[i];
            if (t.trigger.empty()) ctx.Fail("a transition needs a trigger");
            if (!t.from.empty() && !c.FindState(t.from)) ctx.Fail("no state '" + t.from + "'");
            // An empty `to` fails here too, since no state has an empty name.
            if (!c.FindState(t.to)) ctx.Fail("no state '" + t.to + "' to go to");
        }
    }
    if (!file.entry.empty()) {
        ScopedPath at(ctx, "entry");
        const CharacterState* entry = c.FindState(file.entry);
        if (!entry) ctx.Fail("no state '" + file.entry + "'");
        // The distance from the start of m_states is the index: the third state gives 2. Without
        // an authored entry m_entry stays 0, which is valid because the list is not empty.
        c.m_entry = static_cast<size_t>(entry - c.m_states.data());
    }
    return controller;
}

}  // namespace engine
