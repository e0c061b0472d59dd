#pragma once

#include <string_view>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Clip.h"
#include "platform/animation/ClipPlayback.h"
#include "platform/core/Component.h"

namespace engine {

// Plays one clip at a time on its node: the default clip or a clip by name, each start
// stopping the clip before. Advanced in the frame's animation phase; see ClipPlayback for
// when events fire. Authored:
//   {"type": "ClipPlayer", "clips": ["Animations/Camera/PaymentMethodAnim", ...],
//    "defaultClip": "Animations/Camera/Idle", "playOnActivate": false}
// A clip started while the node is inactive waits for it; deactivation stops the clip.
class ClipPlayer final : public Component, public Animated {
public:
    static void Describe(TypeInfo& t);

    std::vector<const Clip*> clips;
    const Clip* defaultClip = nullptr;
    bool playOnActivate = false;  // play defaultClip each time the player becomes active

    // Plays the default clip; false when there is none.
    bool Play();
    // Plays the clip of that name (from `clips` or the default clip); false, leaving the
    // current clip playing, when there is none.
    bool Play(std::string_view name);
    void Stop();

    bool IsPlaying() const { return m_playback.IsPlaying(); }
    bool IsPlaying(std::string_view name) const;
    const Clip* CurrentClip() const { return m_playback.CurrentClip(); }
    float Time() const { return m_playback.Time(); }
    const Clip* FindClip(std::string_view name) const;

    void OnActivate() override;
    void OnDeactivate() override;
    void AdvanceAnimation(float dt) override;

private:
    ClipPlayback m_playback;
};

}  // namespace engine
