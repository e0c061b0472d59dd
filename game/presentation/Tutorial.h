#pragma once

#include <cstdint>
#include <string>

#include "platform/math/Math.h"

namespace engine {
class TypeInfo;
}

namespace game {

// One hint of the tutorial hand: how it moves, between which two points of the canvas and
// how fast. The points are anchored positions measured from `handAnchor`, a point of the
// canvas given as fractions of its size, so a hint stays on what it points at on taller or
// wider screens (the order panel sits at the bottom whatever the screen's shape).
struct Tutorial {
    static constexpr int32_t kLinear = 0;
    static constexpr int32_t kCircular = 1;
    static constexpr int32_t kSwing = 2;
    static constexpr int32_t kSingleTouch = 3;

    std::string TutorialName;  // for the authors
    int32_t TutorialType = kLinear;
    engine::Vec2 handStartPos{};
    engine::Vec2 handEndPos{};
    float handMoveSpeed = 0.0f;  // canvas units per second
    engine::Vec2 handAnchor{0.5f, 0.5f};

    static void Describe(engine::TypeInfo& t);
};

}  // namespace game
