#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

// Drifts the logo diagonally inside a rectangle: at an edge it takes the next direction of
// a fixed cycle (up-right, up-left, down-left, down-right), whichever edge it reached.
class LogoController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Authored, in anchored-position units.
    engine::Vec2 bottomLeft{0, 0};
    engine::Vec2 topRight{0, 0};
    float moveSpeed = 0.0f;
    // Run state.
    std::array<engine::Vec2, 4> dirs{};
    engine::Vec2 dir{};
    int32_t index = 0;

    void SetDirection();

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    engine::RectTransform* m_rect = nullptr;
};

}  // namespace game
