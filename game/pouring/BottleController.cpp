/*
 * Drives one bottle's pour as a small state machine advanced on fixed steps. ManuelEnable resets
 * the flags, picks the handlers for the counter, and sets the colours; the handlers then grow the
 * stream, fill the glass or wait, and shrink the stream again. The flags flow, fill and inverse
 * mark those phases, while m_Mix lets the glass colour blend. EndPour restores the stream, reports
 * the end so the bottle can go back, and disables the component. The colour list can carry over
 * between pours, which is how a mixed drink gets its mean colour.
 */
#include "game/pouring/BottleController.h"

#include <algorithm>

#include "game/core/DrinkStation.h"
#include "game/core/GameManager.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "platform/assets/TypeInfo.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace game {

namespace {

constexpr const char* kStreamColor = "_MainColor";
constexpr const char* kGlassLiquidColor = "Color_DEFCB99C";
// The stream mesh is centred on its node: moving it by this much per unit of x scale keeps
// the end at the bottle's neck in place while it grows.
constexpr float kStreamShiftPerScale = 4.8f;
// Full lengths are x scales of the stream node; the tonic stream counts as grown at a shorter one.
constexpr float kStreamFullLength = 0.1f;
constexpr float kTonicStreamFullLength = 0.07f;
constexpr float kStandSeconds = 1.0f;
// Distance in RGBA space below which the glass colour counts as having reached its target.
constexpr float kColorCloseEnough = 0.0028f;

// Gives null for a missing node or renderer, which SetColor ignores, so a part without a material
// is just not tinted.
engine::Material* MaterialOf(engine::Node* node) {
    auto* renderer = node ? node->GetComponent<engine::MeshRenderer>() : nullptr;
    return renderer ? &renderer->GetMaterial() : nullptr;
}

void SetColor(engine::Material* material, const char* property, engine::Rgba color) {
    if (material) material->SetColor(property, color);
}

engine::Node* ChildOf(engine::Node* node, size_t index) {
    return node ? node->Child(index) : nullptr;
}

// The mean of the colours as (r, g, b, a); zero for none.
engine::Vec4 MeanColor(const std::vector<engine::Rgba>& colors) {
    engine::Vec4 sum;
    for (const engine::Rgba& c : colors)
        sum += c.ToVec4();
    // Returns before the division, which would otherwise be by zero. Red (1, 0, 0, 1) and blue (0,
    // 0, 1, 1) give (0.5, 0, 0.5, 1).
    if (colors.empty()) return sum;
    return sum / static_cast<float>(colors.size());
}

int32_t OrderKind() {
    return GameManager::currentCustomer->sipiciesID;
}

}  // namespace

void BottleController::Describe(engine::TypeInfo& t) {
    t.Field("flowSpeed", &BottleController::flowSpeed);
    t.Field("liquidMaskerSpeed", &BottleController::liquidMaskerSpeed);
    t.Field("liquidColorChangeSpeed", &BottleController::liquidColorChangeSpeed);
    t.Field("liquidColors", &BottleController::liquidColors);
    t.Field("addedLiquidColors", &BottleController::addedLiquidColors);
    t.Field("counter", &BottleController::counter);
}

// Leaves the component idle until a pour. ManuelEnable does not enable it, so that is up to the
// caller, and a pour prepared before this runs would lose its flow flag.
void BottleController::OnFirstFrame() {
    flow = false;
    inverse = false;
    SetEnabled(false);
}

// Ends the pour's sound: the pour is over, or the bar goes.
void BottleController::OnDeactivate() {
    engine::Audio::Of(GetEngine()).StopLoop("Pour");
}

void BottleController::OnFixedStep() {
    // Runs the handlers ManuelEnable chose: one that moves the pour on and one that mixes colour.
    UpdateAction.Run(*this);
}

float BottleController::StepTime() const {
    return GetEngine().Clock().FixedStepTime();
}

// ---- preparing a pour ----

void BottleController::ManuelEnable() {
    flowTime = 0;
    flow = true;
    inverse = false;
    fill = false;
    m_Mix = false;
    if (!liquid) return;
    switch (counter) {
        case Counter::ThreeShot:
            // The colour list is not emptied here, so colours from earlier pours stay in the mean
            // until ClearColors runs.
            UpdateAction.Clear();
            UpdateAction.Add(&BottleController::ThreeShotCounterUpdateFunc);
            UpdateAction.Add(&BottleController::ThreeShotMixColors);
            SetThreeShotliquid();
            break;
        case Counter::TwoShot:
            if (TwoShotDrinksCounter::Instance->m_MixDrinks) {
                // A further pour of the same drink: the glass stays as the first pour set it.
                liquidMaterial = MaterialOf(liquid);
                const engine::Rgba c =
                    liquidColors.at(static_cast<size_t>(TwoShotDrinksCounter::currentDrink));
                SetColor(liquidMaterial, kStreamColor, c);
                // The new colour moves the target mean, while currentColor goes on from where the
                // last blend stopped.
                AddLiquidColor(c);
            } else {
                UpdateAction.Clear();
                addedLiquidColors.clear();
                UpdateAction.Add(&BottleController::TwoShotCounterUpdateFunc);
                UpdateAction.Add(&BottleController::TwoShotMixColors);
                // Must come before SetTwoShotLiquid, which reads the masker's height through
                // liquidInGlass.
                BindGlass();
                SetTwoShotLiquid();
            }
            break;
        case Counter::OneShot:
            addedLiquidColors.clear();
            UpdateAction.Clear();
            UpdateAction.Add(&BottleController::OneShotCounterUpdateFunc);
            UpdateAction.Add(&BottleController::OneShotMixColors);
            BindGlass();
            SetOneShotLiquid();
            break;
    }
    // Recorded before the stream moves. Growing to 0.1 shifts it by 0.48 and shrinking shifts it
    // by another 0.48 the same way, so EndPour has to put it back.
    liquidStartPos = liquid->LocalPosition();
    // Has to follow the switch, where this pour's colour joins the list.
    SetTargetColor();
    // Replaces the handlers chosen by counter, so it must stay after the switch.
    if (m_Tonic) {
        UpdateAction.Clear();
        UpdateAction.Add(&BottleController::ThreeShotCounterTonicUpdateFunc);
        UpdateAction.Add(&BottleController::ThreeShotMixColors);
    }
}

// The glass is child 0 of the glass holder (child 2); its child 0 is the liquid masker and
// its child 1 the glass liquid.
void BottleController::BindGlass() {
    engine::Node* glass = ChildOf(GetNode().Child(2), 0);
    liquidInGlass = ChildOf(glass, 0);
    liquidInGlassMaterial = MaterialOf(ChildOf(glass, 1));
}

void BottleController::AddLiquidColor(engine::Rgba color) {
    // A colour counts once however often it is poured: red, red, blue averages to half red and
    // half blue, not two thirds red.
    for (const engine::Rgba& c : addedLiquidColors)
        if (c == color) return;
    addedLiquidColors.push_back(color);
}

void BottleController::SetOneShotLiquid() {
    liquidMaterial = MaterialOf(liquid);
    const engine::Rgba c =
        liquidColors.at(static_cast<size_t>(GameManager::currentCustomer->drinkID));
    SetColor(liquidMaterial, kStreamColor, c);
    SetColor(liquidInGlassMaterial, kGlassLiquidColor, c);
}

void BottleController::SetTwoShotLiquid() {
    liquidMaterial = MaterialOf(liquid);
    const engine::Rgba c = liquidColors.at(static_cast<size_t>(TwoShotDrinksCounter::currentDrink));
    SetColor(liquidMaterial, kStreamColor, c);
    AddLiquidColor(c);
    SetColor(liquidInGlassMaterial, kGlassLiquidColor, addedLiquidColors.front());
    // Blending starts from the first colour; the masker height saved next is the base for the
    // later fill targets.
    currentColor = addedLiquidColors.front().ToVec4();
    liquidFillAmount = liquidInGlass->LocalPosition().y;
}

void BottleController::SetThreeShotliquid() {
    liquidMaterial = MaterialOf(liquid);
    const engine::Rgba c =
        liquidColors.at(static_cast<size_t>(ThreeShotDrinksCounter::currentDrink));
    SetColor(liquidMaterial, kStreamColor, c);
    AddLiquidColor(c);
}

void BottleController::SetTargetColor() {
    // For order kind 2 targetColor keeps its earlier value; GetTargetLiquidColor still gives the
    // mean for any kind.
    if (OrderKind() == 2) return;
    targetColor = MeanColor(addedLiquidColors);
}

engine::Vec4 BottleController::GetTargetLiquidColor() const {
    return MeanColor(addedLiquidColors);
}

void BottleController::ClearColors() {
    addedLiquidColors.clear();
}

// ---- the pour, one fixed step at a time ----

void BottleController::GrowStream(float amount, float xShift) {
    GrowStream(*liquid, amount, xShift, kStreamFullLength);
}

void BottleController::GrowStream(engine::Node& stream, float amount, float xShift,
                                  float fullLength) {
    // A negative amount shrinks the stream. The shift is passed separately, so the caller decides
    // which end stays in place.
    engine::Vec3 scale = stream.LocalScale();
    scale.x += amount;
    stream.SetLocalScale(scale);
    // Called on each step, so the loop's level follows the length: 0.05 of 0.1 gives 0.5. The
    // clamp covers steps past full length or below zero.
    engine::Audio::Of(stream.GetEngine())
        .StartLoop("Pour", std::clamp(scale.x / fullLength, 0.0f, 1.0f));
    engine::Vec3 position = stream.LocalPosition();
    position.x += xShift;
    stream.SetLocalPosition(position);
}

// Grows the stream by one step; true once it is at least `full` long.
bool BottleController::StreamGrownTo(float step, float full) {
    GrowStream(step, step * kStreamShiftPerScale);
    return liquid->LocalScale().x >= full;
}

// Raises the glass's liquid masker by one step and returns its new place.
engine::Vec3 BottleController::RaiseGlassLevel() {
    engine::Vec3 level = liquidInGlass->LocalPosition();
    level.y += StepTime() * liquidMaskerSpeed;
    liquidInGlass->SetLocalPosition(level);
    return level;
}

// The glass's splash: child 0 of the glass liquid (child 1 of the glass).
void BottleController::Splash() {
    // Goes up from the masker to the glass and down to the effect; a glass without one simply gets
    // no splash.
    engine::Node* splash = ChildOf(ChildOf(liquidInGlass->Parent(), 1), 0);
    auto* effect = splash ? splash->GetComponent<engine::ParticleEffect>() : nullptr;
    if (effect) effect->Play();
}

void BottleController::EndPour(engine::Vec3 streamPosition) {
    inverse = false;
    liquid->SetLocalPosition(streamPosition);
    liquid->SetActive(false);
    FinishFillingProcess();
    // Disabling comes last because the final shrinking step has just called StartLoop again, and
    // deactivation is what stops the sound.
    SetEnabled(false);
}

void BottleController::OneShotCounterUpdateFunc() {
    const float step = StepTime() * flowSpeed;
    // The phases are separate ifs, not a chain, so the step that completes one phase already
    // starts the next.
    if (flow && StreamGrownTo(step, kStreamFullLength)) {
        flow = false;
        fill = true;
        Splash();
    }
    if (fill) {
        const engine::Vec3 level = RaiseGlassLevel();
        if (level.y >= 0) {
            // Local y 0 is the full glass; setting it exactly removes the last step's overshoot.
            liquidInGlass->SetLocalPosition({level.x, 0, 0});
            inverse = true;
            fill = false;
        }
    }
    if (inverse) {
        // The shift keeps its sign while the scale falls, so the neck end moves away and the far
        // end stays put, like a stream running out.
        GrowStream(-step, step * kStreamShiftPerScale);
        if (liquid->LocalScale().x <= 0) EndPour(liquidStartPos);
    }
}

void BottleController::TwoShotCounterUpdateFunc() {
    const float step = StepTime() * flowSpeed;
    if (flow && StreamGrownTo(step, kStreamFullLength)) {
        flow = false;
        fill = true;
        // Set only for the filling phase, so the colour blends while the level rises.
        m_Mix = true;
        Splash();
    }
    if (fill) {
        const engine::Vec3 level = RaiseGlassLevel();
        const float fillSteps = static_cast<float>(TwoShotDrinksCounter::fillSteps);
        // The saved height is below zero in a glass that fills up to 0: from -0.6, fillSteps 2
        // stops at -0.3 and fillSteps 1 at 0. A further pour therefore rises higher only with a
        // smaller fillSteps.
        if (level.y >= liquidFillAmount - liquidFillAmount / fillSteps) {
            inverse = true;
            fill = false;
            m_Mix = false;
        }
    }
    if (inverse) {
        GrowStream(-step, step * kStreamShiftPerScale);
        if (liquid->LocalScale().x <= 0) EndPour(liquidStartPos);
    }
}

void BottleController::ThreeShotCounterUpdateFunc() {
    const float step = StepTime() * flowSpeed;
    // No glass level is raised here; the full stream stands for just over a second instead. This
    // test precedes the growth, so the wait counts from the step after full length.
    if (!flow) {
        flowTime += StepTime();
        if (flowTime > kStandSeconds) inverse = true;
    }
    if (flow && StreamGrownTo(step, kStreamFullLength)) flow = false;
    if (inverse) {
        GrowStream(-step, step * kStreamShiftPerScale);
        const engine::Vec3 scale = liquid->LocalScale();
        if (scale.x <= 0) {
            // The last step can go below zero, for example 0.01 - 0.015 = -0.005; resetting x lets
            // the next pour start from no length.
            liquid->SetLocalScale({0, scale.y, scale.z});
            EndPour(liquidStartPos);
        }
    }
}

// The tonic bottle stands the other way round: its stream moves towards -x.
void BottleController::ThreeShotCounterTonicUpdateFunc() {
    const float step = StepTime() * flowSpeed;
    if (!flow) {
        flowTime += StepTime();
        if (flowTime > kStandSeconds) inverse = true;
    }
    if (flow) {
        GrowStream(step, -step * kStreamShiftPerScale);
        if (liquid->LocalScale().x >= kTonicStreamFullLength) flow = false;
    }
    if (inverse) {
        GrowStream(-step, -step * kStreamShiftPerScale);
        // Ends at the local origin rather than at liquidStartPos, which the other handlers use.
        if (liquid->LocalScale().x <= 0) EndPour({0, 0, 0});
    }
}

// Nothing to blend: SetOneShotLiquid has already given the glass its final colour.
void BottleController::OneShotMixColors() {}

void BottleController::TwoShotMixColors() {
    const engine::Vec4 toTarget = targetColor - currentColor;
    // Stopping near the target also keeps Normalized from getting a vector of almost no length.
    if (!m_Mix || engine::Length(toTarget) < kColorCloseEnough) return;
    // Moves at constant speed along the straight line between the colours: from (1, 0, 0, 1) to
    // (0.5, 0, 0.5, 1) is about 0.71, or 1.4 s at speed 0.5.
    currentColor += engine::Normalized(toTarget) * (liquidColorChangeSpeed * StepTime());
    SetColor(liquidInGlassMaterial, kGlassLiquidColor, engine::Rgba::FromVec4(currentColor));
}

void BottleController::ThreeShotMixColors() {}

void BottleController::FinishFillingProcess() {
    if (m_Tonic) {
        ThreeShotDrinksCounter::Instance->LetTonicBottleGoBack();
        // The tonic ends the mixture, so the next pour starts a new colour list.
        ClearColors();
        return;
    }
    // Other bottles are sent back by the order's station; with no station nothing is called.
    if (DrinkStation* station = DrinkStation::ForOrder()) station->LetBottleGoBack();
}

}  // namespace game
