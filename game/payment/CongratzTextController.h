#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace game {

// The congratulation text after a hand-over: pops up, holds, shrinks away, then opens the
// earned-money panel.
class CongratzTextController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    float timer = 0.0f;  // seconds since activation
    engine::Vec3 startPos;
    bool m_Increase = false;
    bool m_Decrease = false;

    void OnActivate() override;
    void OnFrame() override;
};

}  // namespace game
