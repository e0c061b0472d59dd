#include "platform/animation/ClipPlayback.h"

#include <algorithm>
#include <string>

#include "platform/animation/Clip.h"
#include "platform/core/Node.h"

namespace engine {

namespace {

// Frame times summed in floats miss exact key times by a few ulps; an event this close
// to the end of a span belongs to it.
constexpr float kTimeSlack = 1e-5f;

bool NodeDeclares(const Node& node, const std::string& operation) {
    for (const auto& component : node.Components())
        if (component->Type().HasOperation(operation)) return true;
    return false;
}

void CheckEvents(const Clip& clip, const Component& owner) {
    const Node& node = owner.GetNode();
    for (size_t i = 0; i < clip.Events().size(); ++i) {
        const std::string& operation = clip.Events()[i].operation;
        if (!NodeDeclares(node, operation))
            throw LoadError(clip.File() + ": /events/" + std::to_string(i) +
                            "/operation: no component on node '" + node.Path() +
                            "' has an operation '" + operation + "'");
    }
}

// Calls the operation on every running component of the node that declares it. The
// component list may grow during a call, so it is walked by index.
void Invoke(Node& node, const std::string& operation) {
    for (size_t i = 0; i < node.Components().size(); ++i) {
        Component* component = node.Components()[i].get();
        if (!component->IsLive()) continue;
        if (const TypeInfo::Invoker* invoke = component->Type().FindOperation(operation))
            (*invoke)(dynamic_cast<void*>(component));
    }
}

}  // namespace

void ClipPlayback::Start(const Clip& clip, const Component& owner) {
    CheckEvents(clip, owner);
    m_clip = &clip;
    m_time = 0;
    m_playing = true;
    m_fresh = true;
    ++m_generation;
}

void ClipPlayback::Swap(const Clip& clip, const Component& owner) {
    CheckEvents(clip, owner);
    m_clip = &clip;
    m_time = std::min(m_time, clip.Length());
    ++m_generation;
}

void ClipPlayback::Stop() {
    m_clip = nullptr;
    m_time = 0;
    m_playing = false;
    m_fresh = false;
    ++m_generation;
}

bool ClipPlayback::StillRunning(const Component& owner, uint64_t generation) const {
    return owner.IsLive() && m_generation == generation;
}

bool ClipPlayback::Sample(Component& owner, uint64_t generation) {
    const Clip& clip = *m_clip;
    for (size_t i = 0; i < clip.Curves().size(); ++i)
        if (clip.ApplyCurve(i, owner.GetNode(), m_time) && !StillRunning(owner, generation))
            return false;
    return true;
}

bool ClipPlayback::FireEvents(Component& owner, uint64_t generation, float from, bool inclusive,
                              float to) {
    // The clip asset lives for the whole run, so its event list stays valid whatever the
    // events do to this playback.
    const std::vector<ClipEvent>& events = m_clip->Events();
    for (const ClipEvent& event : events) {
        bool after = inclusive ? event.time >= from : event.time > from + kTimeSlack;
        if (!after || event.time > to + kTimeSlack) continue;
        Invoke(owner.GetNode(), event.operation);
        if (!StillRunning(owner, generation)) return false;
    }
    return true;
}

ClipPlayback::Result ClipPlayback::Advance(Component& owner, float dt) {
    Result result;
    if (!m_playing || !m_clip) return result;
    const Clip& clip = *m_clip;
    const uint64_t generation = m_generation;
    const float length = clip.Length();
    const float from = m_time;
    const bool inclusive = m_fresh;
    float to = m_time + std::max(dt, 0.0f);
    m_fresh = false;
    if (!clip.Loop()) {
        if (to + kTimeSlack >= length) {
            to = length;
            result.ends = 1;
            m_playing = false;  // before the events, so that a Play from one of them stands
        }
    } else {
        // Load validation keeps looping clips long enough for this to end quickly.
        while (to + kTimeSlack >= length) {
            to -= length;
            ++result.ends;
        }
        to = std::max(to, 0.0f);
    }
    m_time = to;
    result.interrupted = !Sample(owner, generation) ||
                         !FirePassedEvents(owner, generation, from, inclusive, result.ends);
    return result;
}

// The spans passed: from the old time to the new one, or, over the end of a loop, to the
// end, then whole loops, then from the start to the new time.
bool ClipPlayback::FirePassedEvents(Component& owner, uint64_t generation, float from,
                                    bool inclusive, int ends) {
    if (!m_clip->Loop() || ends == 0) return FireEvents(owner, generation, from, inclusive, m_time);
    const float length = m_clip->Length();
    const float to = m_time;
    if (!FireEvents(owner, generation, from, inclusive, length)) return false;
    for (int loop = 1; loop < ends; ++loop)
        if (!FireEvents(owner, generation, 0, true, length)) return false;
    return FireEvents(owner, generation, 0, true, to);
}

}  // namespace engine
