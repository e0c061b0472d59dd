/*
 * Describes the authored form of the sound bank and checks its values. The Describe methods tie
 * JSON keys to members, and Validate then walks sounds and their layers, pushing each index and
 * field onto the context's path so that an error points at the exact value. Length and Find serve
 * playback, which relies on the limits and unique names enforced here.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <set>

#include "platform/assets/LoadContext.h"
#include "platform/assets/TypeInfo.h"

namespace engine {
namespace {

constexpr float kLongestSound = 30.0f;  // seconds; bounds the memory one entry can take
constexpr float kHighestFrequency = 20000.0f;
constexpr int kLongestVibration = 1000;  // milliseconds

bool KnownWave(const std::string& wave) {
    static const std::set<std::string> kWaves = {"sine", "triangle", "square", "saw", "noise"};
    return kWaves.contains(wave);
}

void ValidateLayer(const SoundLayer& layer, LoadContext& ctx) {
    // The field name is on the path only while the error is raised, so callers need not add it
    // themselves.
    auto fail = [&](const char* field, const std::string& why) {
        ScopedPath in(ctx, field);
        ctx.Fail(why);
    };
    if (!KnownWave(layer.wave)) fail("wave", "unknown wave '" + layer.wave + "'");
    if (layer.start < 0 || layer.start > kLongestSound) fail("start", "must be 0 to 30 seconds");
    // The end is limited, not just the duration: a start of 29.5 with a duration of 1 ends at 30.5
    // and fails.
    if (layer.duration <= 0 || layer.start + layer.duration > kLongestSound)
        fail("duration", "must be positive and end within 30 seconds");
    // Zero is refused here but accepted for frequencyEnd, where it means that the pitch does not
    // glide.
    if (layer.frequency <= 0 || layer.frequency > kHighestFrequency)
        fail("frequency", "must be above 0 and at most 20000 Hz");
    if (layer.frequencyEnd < 0 || layer.frequencyEnd > kHighestFrequency)
        fail("frequencyEnd", "must be 0 (no glide) to 20000 Hz");
    if (layer.volume < 0 || layer.volume > 1) fail("volume", "must be 0 to 1");
    // The defaults count as well: attack 0.005 and release 0.02 need 0.025 seconds, so a layer of
    // 0.02 seconds must author shorter ones. The error is placed under "attack" even when the
    // release is at fault.
    if (layer.attack < 0 || layer.release < 0 || layer.attack + layer.release > layer.duration)
        fail("attack", "attack and release must not be negative and fit in the duration");
    if (layer.decay < 0) fail("decay", "must not be negative");
    if (layer.lowpass < 0 || layer.lowpass > kHighestFrequency)
        fail("lowpass", "must be 0 (none) to 20000 Hz");
}

void ValidateSound(const SoundDefinition& sound, LoadContext& ctx) {
    auto fail = [&](const char* field, const std::string& why) {
        ScopedPath in(ctx, field);
        ctx.Fail("sound '" + sound.name + "': " + why);
    };
    // Checked first because the later messages identify the sound by its name.
    if (sound.name.empty()) fail("name", "a sound needs a name");
    if (sound.channel != "effects" && sound.channel != "music")
        fail("channel", "must be \"effects\" or \"music\"");
    if (sound.volume < 0 || sound.volume > 1) fail("volume", "must be 0 to 1");
    if (sound.vibrate < 0 || sound.vibrate > kLongestVibration)
        fail("vibrate", "must be 0 to 1000 milliseconds");
    if (sound.layers.empty()) fail("layers", "a sound needs at least one layer");
    // Opened only after the empty-list check, whose fail call adds "layers" to the path itself.
    ScopedPath in(ctx, "layers");
    for (size_t i = 0; i < sound.layers.size(); ++i) {
        ScopedPath at(ctx, i);
        ValidateLayer(sound.layers[i], ctx);
    }
}

}  // namespace

// The strings are the keys authors write, so renaming one breaks existing banks. A key left out
// keeps the member's default.
void SoundLayer::Describe(TypeInfo& t) {
    t.Field("wave", &SoundLayer::wave);
    t.Field("start", &SoundLayer::start);
    t.Field("duration", &SoundLayer::duration);
    t.Field("frequency", &SoundLayer::frequency);
    t.Field("frequencyEnd", &SoundLayer::frequencyEnd);
    t.Field("volume", &SoundLayer::volume);
    t.Field("attack", &SoundLayer::attack);
    t.Field("decay", &SoundLayer::decay);
    t.Field("release", &SoundLayer::release);
    t.Field("lowpass", &SoundLayer::lowpass);
}

void SoundDefinition::Describe(TypeInfo& t) {
    t.Field("name", &SoundDefinition::name);
    t.Field("channel", &SoundDefinition::channel);
    t.Field("loop", &SoundDefinition::loop);
    t.Field("volume", &SoundDefinition::volume);
    t.Field("vibrate", &SoundDefinition::vibrate);
    t.Field("layers", &SoundDefinition::layers);
}

// Layers may overlap, so this takes the latest end, not the sum: one from 0 to 0.5 and one from
// 0.3 to 0.7 give 0.7. Without layers it is 0.
float SoundDefinition::Length() const {
    float length = 0;
    for (const SoundLayer& layer : layers)
        length = std::max(length, layer.start + layer.duration);
    return length;
}

void SoundBank::Describe(TypeInfo& t) {
    t.Field("sounds", &SoundBank::sounds);
}

void SoundBank::Validate(const SoundBank& bank, LoadContext& ctx) {
    ScopedPath in(ctx, "sounds");
    std::set<std::string> names;
    for (size_t i = 0; i < bank.sounds.size(); ++i) {
        ScopedPath at(ctx, i);
        ValidateSound(bank.sounds[i], ctx);
        // Find returns the first match, so a second sound of the same name could never be played.
        // Empty names were already refused by ValidateSound.
        if (!names.insert(bank.sounds[i].name).second)
            ctx.Fail("sound '" + bank.sounds[i].name + "' is defined twice");
    }
}

// Returns a pointer into the list, or null for an unknown name. Audio subtracts the list's start
// from it to get the sound's index, so it must not point to a copy.
const SoundDefinition* SoundBank::Find(std::string_view name) const {
    for (const SoundDefinition& sound : sounds)
        if (sound.name == name) return &sound;
    return nullptr;
}

}  // namespace engine
