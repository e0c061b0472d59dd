#pragma once

#include <cstddef>

#include "platform/math/Math.h"
#include "platform/sequence/SequenceScheduler.h"

namespace engine {

class Node;
class Engine;
class TypeInfo;
class Collider;

// A pointer event delivered to a user-interface node, in screen pixels (y up).
struct PointerEvent {
    Vec2 position;
    int pointerId = 0;
    // On a release: whether the finger was lifted over the node that took the press.
    bool over = true;
};

// Base of every component. The engine calls the hooks following the lifecycle rules:
// creation once at the node's first activation, activation whenever it becomes enabled
// on an active node, first frame once before any per-frame, fixed-step or pointer call;
// those calls only while enabled on an active node.
class Component : private SequenceOwner {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Node& GetNode() const { return *m_node; }
    Engine& GetEngine() const;
    const TypeInfo& Type() const { return *m_type; }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, created and on a node active in the hierarchy.
    bool IsLive() const { return m_live; }

    // Starts a timed sequence owned by this component; it runs at once up to its first wait.
    void StartSequence(Sequence sequence);
    void StopAllSequences();

    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerLeave(const PointerEvent&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Engine;
    friend class NodeBuilder;

    void Refresh();

    Node* m_node = nullptr;
    const TypeInfo* m_type = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_live = false;
    bool m_firstFrameDone = false;
    bool m_destroyed = false;
};

}  // namespace engine
