#pragma once

#include "platform/math/Math.h"

namespace engine {

// A half-line in world space. Cameras build them from screen points; physics casts them.
// The direction is unit length when it comes from a camera; a zero direction hits nothing.
struct Ray {
    Vec3 origin;
    Vec3 direction;

    Vec3 PointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
