#include "game/mixing/MixerDrainer.h"

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/pouring/BottleController.h"
#include "game/pouring/BottleRotator.h"
#include "platform/animation/ClipPlayer.h"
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
constexpr const char* kLiquidColor = "Color_DEFCB99C";
constexpr float kStreamShiftPerScale = 4.8f;
constexpr float kStreamFullLength = 0.5f;
const engine::Vec3 kStreamStart{-1, -0.1f, 0.9f};

engine::Material* MaterialOf(engine::Node* node) {
    auto* renderer = node ? node->GetComponent<engine::MeshRenderer>() : nullptr;
    return renderer ? &renderer->GetMaterial() : nullptr;
}

// The glass set out at the three-shot station: child 0 of its glass holder.
engine::Node* StationGlass() {
    return ThreeShotDrinksCounter::Instance->Glass();
}

}  // namespace

void MixerDrainer::Describe(engine::TypeInfo& t) {
    t.Field("flowSpeed", &MixerDrainer::flowSpeed);
    t.Field("liquidMaskerSpeed", &MixerDrainer::liquidMaskerSpeed);
    t.Field("liquidScaleForGlasses", &MixerDrainer::liquidScaleForGlasses);
    t.Field("EnableTonic", &MixerDrainer::EnableTonic);
}

// Comes after the shaker's first frame, which needs the node once before it is first hidden.
void MixerDrainer::OnFirstFrame() {
    liquid = ThreeShotDrinksCounter::Instance->Mixer()->Child(2)->Child(0);
    liquidMaterial = MaterialOf(liquid);
    SetEnabled(false);
    GetNode().SetActive(false);
}

void MixerDrainer::OnActivate() {
    flow = true;
    fill = false;
    inverse = false;
    if (!liquid) return;
    liquidInGlass = StationGlass()->Child(0);
    ShowStream();
    const engine::Rgba color = ThreeShotDrinksCounter::targetLiquidColor;
    if (liquidMaterial) {
        liquidMaterial->SetColor(kStreamColor, color);
        liquidMaterial->SetColor(kLiquidColor, color);
    }
    if (engine::Material* glassLiquid = MaterialOf(liquidInGlass->Parent()->Child(1)))
        glassLiquid->SetColor(kLiquidColor, color);
}

// The stream's parent takes the scale of the order's glass kind.
void MixerDrainer::ShowStream() {
    engine::Node* parent = liquid->Parent();
    parent->SetActive(true);
    const auto glassID = static_cast<size_t>(GameManager::currentCustomer->glassID);
    if (glassID < liquidScaleForGlasses.size())
        parent->SetLocalScale(liquidScaleForGlasses[glassID]);
    if (liquidMaterial) liquidMaterial->SetFloat("_XPos", 0);
    liquid->SetLocalPosition(kStreamStart);
}

void MixerDrainer::GrowStream(float amount, float xShift) {
    BottleController::GrowStream(*liquid, amount, xShift, kStreamFullLength);
}

// Ends the drain's sound: the drain is over, or the bar goes.
void MixerDrainer::OnDeactivate() {
    engine::Audio::Of(GetEngine()).StopLoop("Pour");
}

// The three phases run in order, so one can hand over to the next within a frame.
void MixerDrainer::OnFrame() {
    const float s = GetEngine().Clock().FixedStepTime();
    const float step = s * flowSpeed;
    if (flow) {
        GrowStream(step, step * kStreamShiftPerScale);
        if (liquid->LocalScale().x >= kStreamFullLength) {
            flow = false;
            fill = true;
            engine::Node* splash = liquidInGlass->Parent()->Child(1)->Child(0);
            auto* effect = splash ? splash->GetComponent<engine::ParticleEffect>() : nullptr;
            if (effect) effect->Play();
        }
    }
    if (fill) {
        engine::Vec3 level = liquidInGlass->LocalPosition();
        level.y += s * liquidMaskerSpeed;
        liquidInGlass->SetLocalPosition(level);
        if (level.y >= 0) {
            liquidInGlass->SetLocalPosition({0, 0, 0});
            inverse = true;
            fill = false;
        }
    }
    if (inverse) {
        GrowStream(-step, step * kStreamShiftPerScale);
        if (liquid->LocalScale().x <= 0) {
            inverse = false;
            liquid->SetLocalPosition(kStreamStart);
            liquid->Parent()->SetActive(false);
            SetEnabled(false);
            FinishFillingProcess();
        }
    }
}

// A drink without tonic lets go of its colours here, as the tonic's pour does after it, so
// they do not tint the next three-shot drink.
void MixerDrainer::FinishFillingProcess() {
    BottleRotator::bottle->GetComponent<engine::ClipPlayer>()->Play("MixerEndAnim");
    ThreeShotDrinksCounter* station = ThreeShotDrinksCounter::Instance;
    if (EnableTonic) {
        BottleRotator::bottle = station->TonicBottle();
        station->EnableTonicBottleEfector();
    } else {
        station->bottleController->ClearColors();
        CanvasController::Instance->EnableIceCubeRaycaster();
    }
    GetNode().SetActive(false);
}

}  // namespace game
