#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class Component;

// Something the animation phase advances once per frame by the frame time.
class Animated {
public:
    virtual ~Animated() = default;
    virtual void AdvanceAnimation(float dt) = 0;
};

// Advances the running clip players and state machines in the frame's animation phase, in
// scene-tree order. Components add themselves while they run (activation to deactivation).
class AnimationSystem : public Service {
public:
    explicit AnimationSystem(Engine& engine);

    void Add(Component& owner, Animated& animated);
    void Remove(const Component& owner);
    size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        Component* owner;
        Animated* animated;
    };
    void Advance();
    void SortByTree();

    Engine& m_engine;
    std::vector<Entry> m_entries;
    bool m_unsorted = false;
};

}  // namespace engine
