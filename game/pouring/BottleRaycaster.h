#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
class Camera;
}

namespace game {

// The bottle picker: a full-screen control that casts a ray from the main camera through a
// press and calls the station's BottleButton when it hits the bottle the station published.
class BottleRaycaster : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Picks reach this far from the camera.
    static constexpr float kPickDistance = 10.0f;

    engine::Vec2 inputPos;
    engine::RaycastHit hit;
    engine::Ray ray;
    // Authored: the layers the ray tests (bit n = layer n) and the camera it starts from.
    int32_t layer = 0;
    engine::Camera* mainCam = nullptr;

    void OnPointerDown(const engine::PointerEvent& event) override;

private:
    void RayCast();
};

}  // namespace game
