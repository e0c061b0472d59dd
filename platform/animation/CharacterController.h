#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/Clip.h"
#include "platform/assets/TypeInfo.h"

namespace engine {

// A state plays its clip (looping or not, as the clip says); with `next` set it moves on to
// that state when the clip reaches its end (a looping clip: the end of its first loop).
struct CharacterState {
    std::string name;
    const Clip* clip = nullptr;
    std::string next;
    static void Describe(TypeInfo& t);
};

// Consumes `trigger` and goes to `to`, from the state `from` or, with `from` empty, from any
// state. With `atEnd` it waits (the trigger staying set) until the state's clip has ended.
struct CharacterTransition {
    std::string from;
    std::string trigger;
    std::string to;
    bool atEnd = false;
    static void Describe(TypeInfo& t);
};

// The states and trigger transitions shared by characters, authored as a resource:
//   {"entry": "Walk",
//    "states": [{"name": "Walk", "clip": "Animations/Hero/Walk"},
//               {"name": "Wave", "clip": "Animations/Hero/Waving/wave1", "next": "Wait"}],
//    "transitions": [{"from": "Walk", "trigger": "Wave", "to": "Wave"},
//                    {"trigger": "Walk", "to": "Walk"}]}
// The entry state defaults to the first one. Any-state transitions are tried before those of
// the current state, each group in authored order.
class CharacterController {
public:
    const std::vector<CharacterState>& States() const { return m_states; }
    const std::vector<CharacterTransition>& Transitions() const { return m_transitions; }
    const CharacterState& Entry() const { return m_states[m_entry]; }
    const CharacterState* FindState(std::string_view name) const;
    bool HasTrigger(std::string_view trigger) const;
    // A clip of one of the states, by clip name.
    bool HasClip(std::string_view clipName) const;

    static std::unique_ptr<CharacterController> LoadAsset(const nlohmann::json& json,
                                                          LoadContext& ctx);

private:
    std::vector<CharacterState> m_states;
    std::vector<CharacterTransition> m_transitions;
    size_t m_entry = 0;
};

}  // namespace engine
