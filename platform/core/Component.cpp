#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace engine {

Engine& Component::GetEngine() const {
    return m_node->GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    m_node->GetEngine().MarkTreeChanged();
    Refresh();
}

void Component::Refresh() {
    if (m_destroyed) return;
    Node& node = *m_node;
    if (!m_created) {
        if (!node.ActiveInHierarchy()) return;
        m_created = true;
        OnCreate();
    }
    bool want = m_enabled && node.ActiveInHierarchy() && !m_destroyed;
    if (want && !m_live) {
        m_live = true;
        OnActivate();
    } else if (!want && m_live) {
        m_live = false;
        OnDeactivate();
    }
    // Sequences end with the node's activity, not with the component's enabled flag.
    if (!node.ActiveInHierarchy()) StopAllSequences();
}

void Component::StartSequence(Sequence sequence) {
    // Like any other callback, a sequence needs an active node; otherwise it never runs.
    if (!m_node->ActiveInHierarchy()) return;
    Engine& engine = GetEngine();
    engine.Sequences().Start(this, std::move(sequence), engine.Clock().Time(),
                             engine.Clock().FrameCount());
}

void Component::StopAllSequences() {
    GetEngine().Sequences().StopOwnedBy(this);
}

}  // namespace engine
