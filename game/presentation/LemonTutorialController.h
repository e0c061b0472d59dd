#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace game {

class LemonRotator;

// Guides the lemon tap: once the lemon turns, the hand taps on the slice, shown only while
// it faces the player, the moment a tap rates "PERFECT". Sits on the lemon control's node,
// so the tap, which hides that node, breaks the hint off.
class LemonTutorialController : public engine::Component {
public:
    static constexpr int32_t kTutorialID = 13;

    static void Describe(engine::TypeInfo& t);

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    bool OwnHint() const;
    static bool Facing();

    LemonRotator* m_rotator = nullptr;
    bool m_started = false;
};

}  // namespace game
