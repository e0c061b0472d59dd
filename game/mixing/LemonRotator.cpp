/*
 * Turns the lemon section frame by frame and rates the angle at which a tap stops it.
 * StartLemonRotation begins a timed wait that ends by setting m_Rotate; OnFrame turns the section
 * only while that flag is set, and an accepted tap clears it. The static lemon must be set before
 * the wait ends, because the section is taken from its parent.
 */
#include "game/mixing/LemonRotator.h"

#include "game/core/CanvasController.h"
#include "platform/assets/TypeInfo.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/RichText.h"

namespace game {

void LemonRotator::Describe(engine::TypeInfo& t) {
    t.Field("rotateSpeed", &LemonRotator::rotateSpeed);
    t.Operation("TapDetectorButton", &LemonRotator::TapDetectorButton);
}

void LemonRotator::ResetRunState() {
    Instance = nullptr;
    lemon = nullptr;
    lemonSection = nullptr;
}

void LemonRotator::OnCreate() {
    Instance = this;
    engine::Node* hint = GetNode().Child(0);
    for (size_t i = 0; hint && i < 3; ++i)
        if (engine::Node* part = hint->Child(i)) part->SetActive(true);
    GetNode().SetActive(false);
}

void LemonRotator::OnDestroy() {
    if (Instance == this) ResetRunState();
}

void LemonRotator::StartLemonRotation() {
    Instance->StartSequence(Instance->WaitForCameraMove());
}

// The camera reaches the lemon first.
engine::Sequence LemonRotator::WaitForCameraMove() {
    co_await engine::WaitSeconds(0.45f);
    m_Rotate = true;
    lemonSection = lemon->Parent();
    lemonSection->SetActive(true);
    GetNode().Child(0)->SetActive(true);
}

void LemonRotator::OnFrame() {
    // Scaling by frame time keeps the speed independent of the frame rate: 90 degrees per second
    // over a 0.02 s frame turns 1.8 degrees.
    if (m_Rotate) lemonSection->RotateLocal({0, GetEngine().Clock().FrameTime() * rotateSpeed, 0});
}

// The bands lie evenly around 180 degrees. The edges fall to the lower rating: 135 and 225 give
// GOOD, 90 and 270 give RIDICULOUS.
const char* LemonRotator::Rating(float y) {
    if (y > 135 && y < 225) return "PERFECT";
    if ((y > 90 && y <= 135) || (y >= 225 && y < 270)) return "GOOD";
    return "RIDICULOUS";
}

// Only a turning lemon takes a tap: one in the wait before it turns changes nothing.
void LemonRotator::TapDetectorButton() {
    if (!m_Rotate) return;
    const float y = engine::EulerAngles(lemonSection->LocalRotation()).y;
    CanvasController::lemonShotText->GetNode().SetActive(true);
    CanvasController::lemonShotText->text = Rating(y);
    engine::Audio::Of(GetEngine()).Play("LemonRating");
    m_Rotate = false;
    GetNode().SetActive(false);
}

}  // namespace game
