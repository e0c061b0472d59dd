#pragma once

#include <cstdint>

namespace engine {

class Clip;
class Component;

// The time of one clip playing on a component's node: samples its curves and fires its
// events. Shared by the clip player and the character state machine.
//
// Timing: the first advance after Start covers [0, dt], later ones (previous, previous + dt],
// so an event at 0 fires on the first advance, every event fires exactly once per pass, and
// one exactly at the end fires on the frame that reaches the end. A looping clip fires its
// events on every loop. Each advance first samples the curves at the new time, then fires
// the events it passed in time order. Whatever an event does (play another clip, stop,
// deactivate the node, destroy nodes, load a scene) ends this advance at once if it stopped
// or replaced the clip or made the owner stop running.
class ClipPlayback {
public:
    struct Result {
        int ends = 0;              // how many times the clip reached its end
        bool interrupted = false;  // an event or activation changed the playback or the owner
    };

    // Plays clip from time 0. Every event must name an operation that some component of the
    // owner's node declares; otherwise throws LoadError naming the clip file and the event.
    void Start(const Clip& clip, const Component& owner);
    // Replaces the clip, keeping the time (clamped to the new clip) and the playing state.
    void Swap(const Clip& clip, const Component& owner);
    void Stop();

    bool IsPlaying() const { return m_playing; }
    // The last clip started (it holds its last pose after it ended); nullptr after Stop.
    const Clip* CurrentClip() const { return m_clip; }
    float Time() const { return m_time; }

    Result Advance(Component& owner, float dt);

private:
    bool Sample(Component& owner, uint64_t generation);
    bool FireEvents(Component& owner, uint64_t generation, float from, bool inclusive, float to);
    bool FirePassedEvents(Component& owner, uint64_t generation, float from, bool inclusive,
                          int ends);
    bool StillRunning(const Component& owner, uint64_t generation) const;

    const Clip* m_clip = nullptr;
    float m_time = 0;
    bool m_playing = false;
    bool m_fresh = false;  // no advance since Start: the first span includes time 0
    uint64_t m_generation = 0;
};

}  // namespace engine
