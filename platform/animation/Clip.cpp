/*
 * Loads keyframed clips from JSON and applies their curves to a node tree. LoadAsset reads the
 * length before loop, curves and events, because their checks depend on it, and the small readers
 * below it open a ScopedPath for each step down so that a failure names its place in the file.
 * What they enforce, such as non-empty key lists in strictly rising time order, is what
 * SampleCurve needs to run without checks of its own. At run time ApplyCurve finds the target
 * node, samples the curve and writes the value in the form its property calls for.
 */
#include "platform/animation/Clip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Node.h"

namespace engine {

namespace {

// A looping clip shorter than this would wrap without end within one frame.
constexpr float kMinLoopLength = 0.01f;

// Refuses keys outside the list, so a misspelt optional one such as "interpolaton" fails instead
// of silently leaving the default. It also establishes that the value is an object, which the
// lookups after it depend on.
void CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
               LoadContext& ctx) {
    if (!object.is_object()) ctx.Fail("expected an object");
    for (const auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            ScopedPath at(ctx, std::string_view(key));
            ctx.Fail("unknown property '" + key + "'");
        }
}

// The contains test has to come first: operator[] on a const json object has undefined behaviour
// for a missing key. The result refers into `object` and lives no longer than it.
const nlohmann::json& Require(const nlohmann::json& object, const char* key, LoadContext& ctx) {
    if (!object.contains(key)) ctx.Fail(std::string("missing \"") + key + "\"");
    return object[key];
}

float ReadTime(const nlohmann::json& object, const char* key, float length, LoadContext& ctx) {
    const nlohmann::json& value = Require(object, key, ctx);
    ScopedPath at(ctx, key);
    float time = 0;
    FieldCodec<float>::Read(value, time, ctx);
    // NaN compares false with both bounds and would slip through, hence the separate isfinite
    // test. Both ends are allowed: in a clip of 1.5 s, 0 and 1.5 pass and 1.6 fails.
    if (!std::isfinite(time) || time < 0 || time > length)
        ctx.Fail("time " + std::to_string(time) + " is outside the clip (0 to " +
                 std::to_string(length) + ")");
    return time;
}

ClipProperty ReadProperty(const nlohmann::json& value, LoadContext& ctx) {
    static const std::pair<const char*, ClipProperty> kNames[] = {
        {"position", ClipProperty::Position},
        {"rotation", ClipProperty::Rotation},
        {"euler", ClipProperty::Euler},
        {"scale", ClipProperty::Scale},
        {"active", ClipProperty::Active}};
    std::string name;
    FieldCodec<std::string>::Read(value, name, ctx);
    for (const auto& [text, property] : kNames)
        if (name == text) return property;
    // No return follows, so this function relies on Fail not returning.
    ctx.Fail("unknown property '" + name + "' (position, rotation, euler, scale or active)");
}

ClipInterpolation ReadInterpolation(const nlohmann::json& value, LoadContext& ctx) {
    std::string name;
    FieldCodec<std::string>::Read(value, name, ctx);
    if (name == "linear") return ClipInterpolation::Linear;
    if (name == "smooth") return ClipInterpolation::Smooth;
    if (name == "step") return ClipInterpolation::Step;
    ctx.Fail("unknown interpolation '" + name + "' (linear, smooth or step)");
}

// Packs each kind of value into one Vec4 so that all curves share a key type. Rotation angles
// become a quaternion here, while Euler angles stay in degrees until after interpolation: keys at
// 0 and 270 then turn through 270 degrees, where a rotation curve would take the 90 degrees the
// other way.
Vec4 ReadValue(const nlohmann::json& value, ClipProperty property, LoadContext& ctx) {
    if (property == ClipProperty::Active) {
        bool on = false;
        FieldCodec<bool>::Read(value, on, ctx);
        return {on ? 1.0f : 0.0f, 0, 0, 0};
    }
    Vec3 v;
    FieldCodec<Vec3>::Read(value, v, ctx);
    if (property != ClipProperty::Rotation) return {v.x, v.y, v.z, 0};
    Quat q = Quat::Euler(v);
    return {q.x, q.y, q.z, q.w};
}

ClipKey ReadKey(const nlohmann::json& json, ClipProperty property, float length, LoadContext& ctx) {
    CheckKeys(json, {"t", "v"}, ctx);
    ClipKey key;
    key.time = ReadTime(json, "t", length, ctx);
    const nlohmann::json& value = Require(json, "v", ctx);
    ScopedPath at(ctx, "v");
    key.value = ReadValue(value, property, ctx);
    return key;
}

ClipCurve ReadCurve(const nlohmann::json& json, float length, LoadContext& ctx) {
    CheckKeys(json, {"path", "property", "interpolation", "keys"}, ctx);
    ClipCurve curve;
    if (json.contains("path")) {
        ScopedPath at(ctx, "path");
        FieldCodec<std::string>::Read(json["path"], curve.path, ctx);
    }
    {
        // The property is read ahead of the keys because it decides the shape of each "v": a bool
        // for active, three numbers otherwise.
        const nlohmann::json& property = Require(json, "property", ctx);
        ScopedPath at(ctx, "property");
        curve.property = ReadProperty(property, ctx);
    }
    if (json.contains("interpolation")) {
        ScopedPath at(ctx, "interpolation");
        curve.interpolation = ReadInterpolation(json["interpolation"], ctx);
    }
    // Overrides whatever was authored. Blended linearly from 0 at 0 s to 1 at 2 s, the flag would
    // pass the 0.5 threshold in ApplyCurve after 1 s instead of switching at the 2 s key.
    if (curve.property == ClipProperty::Active) curve.interpolation = ClipInterpolation::Step;
    const nlohmann::json& keys = Require(json, "keys", ctx);
    ScopedPath at(ctx, "keys");
    if (!keys.is_array() || keys.empty()) ctx.Fail("expected an array of at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
        ScopedPath key(ctx, i);
        curve.keys.push_back(ReadKey(keys[i], curve.property, length, ctx));
        // Equal times are refused as well, since SampleCurve divides by the gap between
        // neighbouring keys.
        if (i > 0 && curve.keys[i].time <= curve.keys[i - 1].time)
            ctx.Fail("keys must be in increasing time order");
    }
    return curve;
}

// Only an empty name is refused here. Whether the node has such an operation depends on who plays
// the clip, so ClipPlayback checks that when it starts or swaps one.
ClipEvent ReadEvent(const nlohmann::json& json, float length, LoadContext& ctx) {
    CheckKeys(json, {"time", "operation"}, ctx);
    ClipEvent event;
    event.time = ReadTime(json, "time", length, ctx);
    const nlohmann::json& operation = Require(json, "operation", ctx);
    ScopedPath at(ctx, "operation");
    FieldCodec<std::string>::Read(operation, event.operation, ctx);
    if (event.operation.empty()) ctx.Fail("an event needs an operation name");
    return event;
}

// Reshapes the fraction between two keys. Step returns 0, which holds the earlier key until the
// next one is reached; Smooth is flat at both ends, so 0.25 becomes 0.15625 and 0.5 stays 0.5.
float Ease(float u, ClipInterpolation interpolation) {
    switch (interpolation) {
        case ClipInterpolation::Step:
            return 0;
        case ClipInterpolation::Smooth:
            return u * u * (3 - 2 * u);
        case ClipInterpolation::Linear:
            break;
    }
    return u;
}

Quat AsQuat(Vec4 v) {
    return {v.x, v.y, v.z, v.w};
}

Vec3 AsVec3(Vec4 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

Vec4 SampleCurve(const ClipCurve& curve, float time) {
    const std::vector<ClipKey>& keys = curve.keys;
    // These two tests make the search below sound: past them the time lies strictly between the
    // first and last keys, so `next` is neither begin nor end. A curve with a single key is
    // settled here.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey& b = *next;
    const ClipKey& a = *(next - 1);
    // With keys at 1 s and 3 s, a time of 1.5 s gives 0.5 / 2 = 0.25 before easing.
    float u = Ease((time - a.time) / (b.time - a.time), curve.interpolation);
    if (curve.property == ClipProperty::Rotation) {
        Quat q = Slerp(AsQuat(a.value), AsQuat(b.value), u);
        return {q.x, q.y, q.z, q.w};
    }
    return Lerp(a.value, b.value, u);
}

bool Clip::ApplyCurve(size_t index, Node& root, float time) const {
    const ClipCurve& curve = m_curves[index];
    // Looked up on every call, so no node pointer is kept that could go stale between frames.
    Node* target = curve.path.empty() ? &root : root.Find(curve.path);
    if (!target) return false;
    Vec4 v = SampleCurve(curve, std::clamp(time, 0.0f, m_length));
    switch (curve.property) {
        case ClipProperty::Position:
            target->SetLocalPosition(AsVec3(v));
            break;
        case ClipProperty::Rotation:
            target->SetLocalRotation(AsQuat(v));
            break;
        case ClipProperty::Euler:
            target->SetLocalRotation(Quat::Euler(AsVec3(v)));
            break;
        case ClipProperty::Scale:
            target->SetLocalScale(AsVec3(v));
            break;
        case ClipProperty::Active: {
            bool on = v.x > 0.5f;
            // An unchanged flag reports false, so the activation callbacks run only on a real
            // switch and not on every frame.
            if (target->ActiveSelf() == on) return false;
            target->SetActive(on);
            // The callbacks may have stopped or restarted the player; returning true makes
            // ClipPlayback check that before it applies the next curve.
            return true;
        }
    }
    return false;
}

std::unique_ptr<Clip> Clip::LoadAsset(const nlohmann::json& json, LoadContext& ctx) {
    CheckKeys(json, {"name", "length", "loop", "curves", "events"}, ctx);
    auto clip = std::make_unique<Clip>();
    clip->m_file = ctx.File();
    // The file name without folder or extension: "Animations/Walk.json" gives "Walk". HasClip and
    // ClipOverrides match on this name, so changing it breaks overrides that use it.
    clip->m_name = std::filesystem::path(ctx.File()).stem().string();
    if (json.contains("name")) {
        ScopedPath at(ctx, "name");
        FieldCodec<std::string>::Read(json["name"], clip->m_name, ctx);
    }
    {
        const nlohmann::json& length = Require(json, "length", ctx);
        ScopedPath at(ctx, "length");
        FieldCodec<float>::Read(length, clip->m_length, ctx);
        if (!std::isfinite(clip->m_length) || clip->m_length < 0)
            ctx.Fail("the length is a number of seconds, 0 or more");
    }
    if (json.contains("loop")) {
        ScopedPath at(ctx, "loop");
        FieldCodec<bool>::Read(json["loop"], clip->m_loop, ctx);
        // ClipPlayback subtracts the length until the time falls inside the clip: a 0.1 s frame on
        // a 0.01 s loop takes about ten rounds, and a length of 0 would never finish. A clip that
        // does not loop may have length 0.
        if (clip->m_loop && clip->m_length < kMinLoopLength)
            ctx.Fail("a looping clip needs a length of at least " + std::to_string(kMinLoopLength) +
                     " s");
    }
    if (json.contains("curves")) {
        ScopedPath at(ctx, "curves");
        if (!json["curves"].is_array()) ctx.Fail("expected an array of curves");
        for (size_t i = 0; i < json["curves"].size(); ++i) {
            ScopedPath curve(ctx, i);
            clip->m_curves.push_back(ReadCurve(json["curves"][i], clip->m_length, ctx));
        }
    }
    if (json.contains("events")) {
        ScopedPath at(ctx, "events");
        if (!json["events"].is_array()) ctx.Fail("expected an array of events");
        for (size_t i = 0; i < json["events"].size(); ++i) {
            ScopedPath event(ctx, i);
            clip->m_events.push_back(ReadEvent(json["events"][i], clip->m_length, ctx));
            // Unlike keys, events may share a time; playback walks the list in order, so they fire
            // as authored.
            if (i > 0 && clip->m_events[i].time < clip->m_events[i - 1].time)
                ctx.Fail("events must be in time order");
        }
    }
    return clip;
}

}  // namespace engine
