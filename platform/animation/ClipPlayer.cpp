/*
 * Lets a component play clips through one ClipPlayback. Play picks a clip and sets it to time 0;
 * its curves and events wait for the next AdvanceAnimation, which the AnimationSystem calls while
 * the player is active.
 */
#include "platform/animation/ClipPlayer.h"

#include "platform/core/Engine.h"

namespace engine {

void ClipPlayer::Describe(TypeInfo& t) {
    t.Field("clips", &ClipPlayer::clips);
    t.Field("defaultClip", &ClipPlayer::defaultClip);
    t.Field("playOnActivate", &ClipPlayer::playOnActivate);
}

bool ClipPlayer::Play() {
    if (!defaultClip) return false;
    m_playback.Start(*defaultClip, *this);
    return true;
}

bool ClipPlayer::Play(std::string_view name) {
    const Clip* clip = FindClip(name);
    if (!clip) return false;
    m_playback.Start(*clip, *this);
    return true;
}

void ClipPlayer::Stop() {
    m_playback.Stop();
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    // CurrentClip is null after Stop, so IsPlaying has to be tested first.
    return IsPlaying() && CurrentClip()->Name() == name;
}

const Clip* ClipPlayer::FindClip(std::string_view name) const {
    // Null entries are skipped, and the first match in the list wins over the default clip.
    for (const Clip* clip : clips)
        if (clip && clip->Name() == name) return clip;
    if (defaultClip && defaultClip->Name() == name) return defaultClip;
    return nullptr;
}

void ClipPlayer::OnActivate() {
    GetEngine().GetService<AnimationSystem>().Add(*this, *this);
    // A clip started while the node was inactive is already playing and must not be replaced by
    // the default.
    if (playOnActivate && !IsPlaying()) Play();
}

void ClipPlayer::OnDeactivate() {
    if (auto* system = GetEngine().FindService<AnimationSystem>()) system->Remove(*this);
    m_playback.Stop();
}

void ClipPlayer::AdvanceAnimation(float dt) {
    m_playback.Advance(*this, dt);
}

}  // namespace engine
