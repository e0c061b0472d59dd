#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// A component's list of parameterless operations run in order once per frame (or step).
// Running iterates over the list as it was when the run began, so an operation may clear
// the list and append others to switch behaviour from the next run on.
template <class Owner>
class ActionList {
public:
    using Action = void (Owner::*)();

    void Add(Action action) { m_actions.push_back(action); }
    void Clear() { m_actions.clear(); }
    bool Empty() const { return m_actions.empty(); }
    size_t Size() const { return m_actions.size(); }
    bool Contains(Action action) const {
        for (Action a : m_actions)
            if (a == action) return true;
        return false;
    }

    void Run(Owner& owner) {
        if (m_actions.size() == 1) {
            Action only = m_actions[0];
            (owner.*only)();
            return;
        }
        std::vector<Action> snapshot = m_actions;
        for (Action a : snapshot)
            (owner.*a)();
    }

private:
    std::vector<Action> m_actions;
};

}  // namespace engine
