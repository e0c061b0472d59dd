#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace game {

// The lemon rating label: rises for 1.5 s, then the drink is done and served. Each showing
// starts from the authored place, so later ratings of a day do not climb off the screen.
class LemonShotTextController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Authored: rising speed in world units per second.
    int32_t moveSpeed = 0;
    float lifeTime = 0;

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    static constexpr float kShowSeconds = 1.5f;

    engine::Vec2 m_authoredPosition;
};

}  // namespace game
