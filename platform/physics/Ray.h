#pragma once

#include "platform/core/Math.h"

namespace engine {

// A half line in world space. The direction need not be unit length; a zero direction hits
// nothing.
struct Ray {
    Vec3 origin;
    Vec3 direction;
};

}  // namespace engine
