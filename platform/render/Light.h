#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

// A light of the scene. The first live directional light is the key light: it shines along
// its node's forward axis and casts the shadows. Ambient lights add a sky colour from above
// and a ground colour from below. Without lights the renderer uses a warm key and a dim
// ambient of its own.
class Light : public Component {
public:
    enum class Kind : int32_t { Directional = 0, Ambient = 1 };

    static void Describe(TypeInfo& t);

    Kind kind = Kind::Directional;
    Rgba color{1.0f, 0.86f, 0.68f, 1};
    float intensity = 1;
    Rgba groundColor{0.12f, 0.08f, 0.06f, 1};  // ambient only
    bool shadows = true;                       // directional only
};

}  // namespace engine
