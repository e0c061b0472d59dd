/*
 * Holds what the drink stations share: a table with one station per drink kind, and the steps by
 * which a bottle is lit, picked, poured and sent back. OnCreate enters the station in the table
 * and collects the highlight materials. LightBottle starts the glow, PickBottle ends it and hands
 * the bottle to BottleRotator, PourBottle opens the stream and SendBottleBack plays the return
 * clip. Each step asks PouredBottle() anew which bottle it concerns, so that answer has to stay
 * the same from lighting a bottle to sending it back.
 */
#include "game/core/DrinkStation.h"

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/pouring/BottleController.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

namespace {

constexpr const char* kHighlightColor = "_BaseColor";
constexpr float kHighlightPeak = 0.3f;
// The hand taps the lit bottle, at every station.
constexpr int32_t kPickTutorialID = 12;

}  // namespace

void DrinkStation::Describe(engine::TypeInfo& t) {
    t.Field("counterPosition", &DrinkStation::counterPosition);
    t.Field("glassHolderChild", &DrinkStation::glassHolderChild);
    t.Field("counterAnimName", &DrinkStation::counterAnimName);
    t.Field("iceCameraDepth", &DrinkStation::iceCameraDepth);
    t.Field("colorIncreaseSpeed", &DrinkStation::colorIncreaseSpeed);
    t.Field("bottlesGoBackAnimNames", &DrinkStation::bottlesGoBackAnimNames);
    t.Operation("EnableBottleEffector", &DrinkStation::EnableBottleEffector);
    t.Operation("BottleButton", &DrinkStation::BottleButton);
    t.Operation("EnableBottleLiquidFlow", &DrinkStation::EnableBottleLiquidFlow);
    t.Operation("LetBottleGoBack", &DrinkStation::LetBottleGoBack);
}

// Returns nullptr both for a kind outside the table and for a kind whose station is not
// registered, so callers need a single check.
DrinkStation* DrinkStation::ForKind(int32_t kind) {
    if (kind < 0 || kind >= kKinds) return nullptr;
    return s_stations[static_cast<size_t>(kind)];
}

DrinkStation* DrinkStation::ForOrder() {
    return GameManager::currentCustomer ? ForKind(GameManager::currentCustomer->sipiciesID)
                                        : nullptr;
}

void DrinkStation::ResetRunState() {
    s_stations.fill(nullptr);
}

engine::Node* DrinkStation::GlassHolder() const {
    return GetNode().Child(static_cast<size_t>(glassHolderChild));
}

engine::Node* DrinkStation::Glass() const {
    engine::Node* holder = GlassHolder();
    return holder ? holder->Child(0) : nullptr;
}

// Each highlight gets its own material, so that the glow of one bottle leaves the others.
void DrinkStation::OnCreate() {
    // Unlike ForKind, at() throws when sipiciesID lies outside the table.
    s_stations.at(static_cast<size_t>(sipiciesID)) = this;
    bottleController = GetNode().GetComponent<BottleController>();
    engine::Node* row = GetNode().Child(1);
    // One slot per bottle in the row, left null where the highlight or its renderer is absent, so
    // that slot i still belongs to bottle i.
    bottleEffectorMaterials.assign(row ? row->ChildCount() : 0, nullptr);
    for (size_t i = 0; i < bottleEffectorMaterials.size(); ++i) {
        engine::Node* highlight = Highlight(static_cast<int32_t>(i));
        auto* renderer = highlight ? highlight->GetComponent<engine::MeshRenderer>() : nullptr;
        bottleEffectorMaterials[i] = renderer ? &renderer->GetMaterial() : nullptr;
    }
}

// Authored away from the counter; an order of this kind brings the station there.
void DrinkStation::OnFirstFrame() {
    GetNode().SetWorldPosition(GetNode().WorldPosition() - engine::Vec3{0, 0, 10});
}

void DrinkStation::OnDestroy() {
    // Leaves the slot alone if another station of the same kind has taken it over.
    if (ForKind(sipiciesID) == this) s_stations[static_cast<size_t>(sipiciesID)] = nullptr;
}

// Checks what SendBottleBack relies on: each bottle in the row has a clip name at its own index
// and a ClipPlayer that knows that clip. With three bottles and two names, bottle 2 is reported.
void DrinkStation::CheckBottles(const DrinkStation& station, engine::LoadContext& ctx) {
    engine::ScopedPath at(ctx, "bottlesGoBackAnimNames");
    const engine::Node* row = station.GetNode().Child(1);
    const size_t bottles = row ? row->ChildCount() : 0;
    const auto& names = station.bottlesGoBackAnimNames;
    for (size_t i = 0; i < bottles; ++i) {
        const engine::Node& bottle = *row->Child(i);
        const std::string which = "bottle " + std::to_string(i) + " '" + bottle.Name() + "'";
        // The code after this relies on Fail not returning, because names[i] is read again and
        // does not exist when the list is too short.
        if (i >= names.size() || names[i].empty()) ctx.Fail(which + " has no return clip name");
        const auto* player = bottle.GetComponent<engine::ClipPlayer>();
        if (!player || !player->FindClip(names[i]))
            ctx.Fail(which + " has no clip '" + names[i] + "' to go back with");
    }
}

engine::Node* DrinkStation::BottleNode(int32_t index) const {
    engine::Node* row = GetNode().Child(1);
    return row ? row->Child(static_cast<size_t>(index)) : nullptr;
}

engine::Node* DrinkStation::Highlight(int32_t index) const {
    engine::Node* b = BottleNode(index);
    return b ? b->Child(1) : nullptr;
}

void DrinkStation::LightBottle() {
    engine::Node* b = BottleNode(PouredBottle());
    b->Child(1)->SetActive(true);
    // Starts at alpha 0 and rising, so the glow fades in from nothing even if the last one stopped
    // halfway.
    bottleEffectorColor = {1, 1, 1, 0};
    inverse = false;
    // Has to be set before the sequence starts: with the flag still false, its loop would be
    // skipped and the highlight hidden at once.
    m_EffectorAnim = true;
    CanvasController::bottleRaycaster->SetActive(true);
    CanvasController::targetBottleName = b->Name();
    StartSequence(BottleEffectorAnim());
    TutorialCanvasContoller::Instance->EnableTutorialOn(kPickTutorialID, b);
}

void DrinkStation::SetHighlightColor() {
    engine::Material* material = bottleEffectorMaterials.at(static_cast<size_t>(PouredBottle()));
    if (material) material->SetColor(kHighlightColor, bottleEffectorColor);
}

// The glow's alpha swings between 0 and 0.3, passing each end by up to one frame's step.
engine::Sequence DrinkStation::BottleEffectorAnim() {
    while (m_EffectorAnim) {
        // With colorIncreaseSpeed 2 and frames of 0.1 s the step is 0.2, so alpha runs 0.2, 0.4,
        // 0.2, 0 and then rises again; the direction changes only after an end has been reached or
        // passed.
        const float step = GetEngine().Clock().FrameTime() * colorIncreaseSpeed;
        if (inverse) {
            bottleEffectorColor.a -= step;
            SetHighlightColor();
            if (bottleEffectorColor.a <= 0) inverse = false;
        } else {
            bottleEffectorColor.a += step;
            SetHighlightColor();
            if (bottleEffectorColor.a >= kHighlightPeak) inverse = true;
        }
        co_await engine::WaitFrame();
    }
    // Runs when the sequence resumes after PickBottle has cleared the flag. PouredBottle() must
    // still name the lit bottle then, or another highlight is hidden and this one stays on.
    Highlight(PouredBottle())->SetActive(false);
}

void DrinkStation::PickBottle(const char* cameraClip, BottleRotator::Bottles tiltKind,
                              int32_t tutorialID) {
    TutorialCanvasContoller::Instance->BreakTutorial();
    engine::Node* b = BottleNode(PouredBottle());
    // Only asks the glow to stop; BottleEffectorAnim hides the highlight itself when it next
    // resumes.
    m_EffectorAnim = false;
    b->GetComponent<engine::ClipPlayer>()->Play();
    MainCameraController::animName = cameraClip;
    MainCameraController::ProcessAnimation();
    CanvasController::bottleRaycaster->SetActive(false);
    // The bottle and its tilt kind are static fields of BottleRotator, filled in before its node
    // is activated and SetBottleFunc is called, so that neither step works with the previous
    // bottle.
    BottleRotator::bottle = b;
    BottleRotator::Bottle = tiltKind;
    BottleRotator::Instance->GetNode().SetActive(true);
    BottleRotator::Instance->SetBottleFunc();
    // Only stores the id; no tutorial is started here, unlike in LightBottle.
    TutorialCanvasContoller::Instance->tutorialID = tutorialID;
}

void DrinkStation::PourBottle() {
    // The stream is the first child of the bottle's child 2. No link of this chain is checked, so
    // each bottle that can be poured needs this layout.
    engine::Node* stream = BottleNode(PouredBottle())->Child(2)->Child(0);
    // The controller gets its stream before it is enabled, so it does not start on the one from an
    // earlier bottle.
    bottleController->liquid = stream;
    stream->SetActive(true);
    bottleController->ManuelEnable();
    bottleController->SetEnabled(true);
}

void DrinkStation::SendBottleBack() {
    // Read once, so that the bottle and the clip name are taken at the same index. at() throws if
    // the name list is shorter than that, a case CheckBottles reports.
    const int32_t bottle = PouredBottle();
    BottleNode(bottle)->GetComponent<engine::ClipPlayer>()->Play(
        bottlesGoBackAnimNames.at(static_cast<size_t>(bottle)));
}

}  // namespace game
