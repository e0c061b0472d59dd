#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace game {

// A coin of the earned-money panel: flies from where it rests to the panel's flight target
// (child 2 of its grandparent) and adds one dollar when it reaches the target's height.
class FlyingMoneyController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Authored.
    int32_t moveSpeed = 0;    // world units per second
    float scaleSpeed = 0.0f;  // scale units per second
    // Flight state, taken at launch.
    engine::Vec3 targetPos;
    engine::Vec3 dir;
    engine::Vec3 startPos;
    bool m_Disable = false;  // this coin closes the panel when it lands

    void OnActivate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    engine::Node& Panel() const;
    void Land();
    void ClosePanel();
};

}  // namespace game
