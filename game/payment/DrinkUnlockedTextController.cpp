/*
 * Runs a three-phase scale animation off two flags and a timer: the text grows frame by frame,
 * stands, then shrinks until the component deactivates its own node. Activation resets scale,
 * flags and timer, so a repeat showing starts from the beginning.
 */
#include "game/payment/DrinkUnlockedTextController.h"

#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

constexpr float kStartScale = 0.1f;
constexpr float kHoldSeconds = 1.5f;

}  // namespace

void DrinkUnlockedTextController::Describe(engine::TypeInfo& t) {
    t.Field("textRect", &DrinkUnlockedTextController::textRect);
    t.Field("scaleSpeed", &DrinkUnlockedTextController::scaleSpeed);
}

void DrinkUnlockedTextController::OnActivate() {
    textRect->GetNode().SetLocalScale({kStartScale, kStartScale, kStartScale});
    inverse = false;
    disable = false;
    timer = 0;
}

void DrinkUnlockedTextController::OnFrame() {
    engine::Node& scaled = textRect->GetNode();
    const float dt = GetEngine().Clock().FrameTime();
    // Frame time keeps the pace independent of the frame rate: at scaleSpeed 1 the growth from 0.1
    // to 1 takes about 0.9 s.
    const engine::Vec3 step = engine::Vec3{1, 1, 1} * (dt * scaleSpeed);
    if (inverse) {
        if (scaled.LocalScale().x > 0)
            scaled.SetLocalScale(scaled.LocalScale() - step);
        else
            GetNode().SetActive(false);
    } else if (scaled.LocalScale().x < 1) {
        scaled.SetLocalScale(scaled.LocalScale() + step);
    } else {
        // Stays set while shrinking, so inverse is simply set again.
        disable = true;
    }
    if (!disable) return;
    timer += dt;
    if (timer >= kHoldSeconds) inverse = true;
}

}  // namespace game
