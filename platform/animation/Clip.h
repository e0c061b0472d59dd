#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/LoadContext.h"
#include "platform/math/Math.h"

namespace engine {

class Node;

// What a curve drives on its node. "rotation" keys are Euler degrees turned into rotations
// and slerped along the shorter arc; "euler" keys are interpolated per angle, so a turn of
// 180 degrees or more between two keys goes the authored way.
enum class ClipProperty { Position, Rotation, Euler, Scale, Active };

// "smooth" eases in and out of every key; "active" curves always step.
enum class ClipInterpolation { Linear, Smooth, Step };

struct ClipKey {
    float time = 0;
    Vec4
        value;  // xyz for vectors and Euler angles, the rotation for "rotation", x 0/1 for "active"
};

struct ClipCurve {
    std::string path;  // below the player's node; "" is the node itself
    ClipProperty property = ClipProperty::Position;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<ClipKey> keys;  // at least one, strictly increasing in time
};

struct ClipEvent {
    float time = 0;
    std::string operation;  // a public operation of a component on the player's node
};

// A keyframed clip: curves on the local placement and active flag of a node and its
// descendants, and events at marked times. Authored as a resource:
//   {"name": "PaymentMethodAnim", "length": 1.5, "loop": false,
//    "curves": [{"path": "Arm", "property": "position", "interpolation": "linear",
//                "keys": [{"t": 0, "v": [0, 1, 0]}, {"t": 1.5, "v": [0, 2, 0]}]}],
//    "events": [{"time": 1.25, "operation": "EnablePriceText"}]}
// The name defaults to the file name. Events are listed in time order.
class Clip {
public:
    const std::string& Name() const { return m_name; }
    const std::string& File() const { return m_file; }
    float Length() const { return m_length; }
    bool Loop() const { return m_loop; }
    const std::vector<ClipCurve>& Curves() const { return m_curves; }
    const std::vector<ClipEvent>& Events() const { return m_events; }

    // Applies curve `index` at `time` (clamped to the clip) to its node below `root`; a path
    // that names no node is skipped. Returns whether an active flag changed, which runs
    // activation callbacks.
    bool ApplyCurve(size_t index, Node& root, float time) const;

    static std::unique_ptr<Clip> LoadAsset(const nlohmann::json& json, LoadContext& ctx);

private:
    std::string m_name;
    std::string m_file;
    float m_length = 0;
    bool m_loop = false;
    std::vector<ClipCurve> m_curves;
    std::vector<ClipEvent> m_events;
};

// The value of a curve at a time: holds the first and last keys beyond the ends.
Vec4 SampleCurve(const ClipCurve& curve, float time);

}  // namespace engine
