#include "platform/animation/AnimationSystem.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : m_engine(engine) {
    m_engine.AddHook(FramePhase::Animation, [this] { Advance(); });
}

void AnimationSystem::Add(Component& owner, Animated& animated) {
    Remove(owner);
    m_entries.push_back({&owner, &animated});
    m_unsorted = true;
}

void AnimationSystem::Remove(const Component& owner) {
    std::erase_if(m_entries, [&owner](const Entry& e) { return e.owner == &owner; });
}

void AnimationSystem::SortByTree() {
    std::unordered_map<const Component*, size_t> rank;
    const std::vector<Component*>& order = m_engine.LiveOrder();
    for (size_t i = 0; i < order.size(); ++i)
        rank[order[i]] = i;
    auto at = [&rank](const Entry& e) {
        auto it = rank.find(e.owner);
        return it == rank.end() ? rank.size() : it->second;
    };
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [&at](const Entry& a, const Entry& b) { return at(a) < at(b); });
    m_unsorted = false;
}

void AnimationSystem::Advance() {
    if (m_unsorted) SortByTree();
    const float dt = m_engine.Clock().FrameTime();
    // Events may start, stop or deactivate players: walk a copy and skip any that stopped
    // running. Nodes are only freed at the end of the frame, so the pointers stay valid.
    std::vector<Entry> snapshot = m_entries;
    for (const Entry& entry : snapshot)
        if (entry.owner->IsLive()) entry.animated->AdvanceAnimation(dt);
}

}  // namespace engine
