#include "game/presentation/TutorialCanvasContoller.h"

#include <cmath>

#include "game/core/GameManager.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

engine::Vec2 UnitOrZero(engine::Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0 ? engine::Vec2{v.x / length, v.y / length} : engine::Vec2{};
}

// Counter-clockwise, y up.
engine::Vec2 Turned(engine::Vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

int32_t Day() {
    return GameManager::gameplayData ? GameManager::gameplayData->day : 1;
}

}  // namespace

void TutorialCanvasContoller::Describe(engine::TypeInfo& t) {
    t.Field("allTutorials", &TutorialCanvasContoller::allTutorials);
}

void TutorialCanvasContoller::OnCreate() {
    engine::Node* handNode = GetNode().Child(0);
    hand = handNode ? handNode->GetComponent<engine::RectTransform>() : nullptr;
    Instance = this;
    SetEnabled(false);
}

void TutorialCanvasContoller::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// A hint already running stays as it is; an offset or target meant for a new one is dropped.
void TutorialCanvasContoller::EnableTutorial() {
    if (Enabled()) {
        handOffset = {};
        handTarget = nullptr;
    }
    SetEnabled(true);
}

void TutorialCanvasContoller::EnableTutorialOn(int32_t id, engine::Node* target) {
    tutorialID = id;
    handTarget = target;
    EnableTutorial();
}

void TutorialCanvasContoller::HoldHand(bool held) {
    m_held = held;
    ShowHand(m_handShown);
}

void TutorialCanvasContoller::BreakTutorial() {
    ShowHand(false);
    SetEnabled(false);
}

// Takes the hint of the current id. An id the table does not hold shows nothing.
void TutorialCanvasContoller::OnActivate() {
    m_offset = handOffset;
    handOffset = {};
    m_target = handTarget;
    handTarget = nullptr;
    m_held = false;
    if (!hand || tutorialID < 0 || static_cast<size_t>(tutorialID) >= allTutorials.size()) {
        ShowHand(false);
        UpdateAction.Clear();
        return;
    }
    const Tutorial& t = allTutorials[static_cast<size_t>(tutorialID)];
    hand->SetAnchorMin(t.handAnchor);
    hand->SetAnchorMax(t.handAnchor);
    m_targetAt = {};
    if (m_target) {
        m_targetAt = TargetPoint().value_or(engine::Vec2{});
        m_offset += m_targetAt;
    }
    startPos = t.handStartPos + m_offset;
    EndPos = t.handEndPos + m_offset;
    hand->SetAnchoredPosition(startPos);
    dir = UnitOrZero(t.handEndPos - t.handStartPos);
    moveSpeed = t.handMoveSpeed;
    boolean = false;
    timer = 0;
    delayTimer = 0;
    tutorialType = t.TutorialType;
    delay = Day() > 2;
    ShowHand(!delay);
    switch (tutorialType) {
        case Tutorial::kLinear:
            SetMotion(&TutorialCanvasContoller::LinearMovement);
            break;
        case Tutorial::kCircular:
            SetMotion(&TutorialCanvasContoller::CircularMovement);
            break;
        case Tutorial::kSwing:
            timer = kSwingHalfPeriod / 2;
            SetMotion(&TutorialCanvasContoller::SwingMovement);
            break;
        case Tutorial::kSingleTouch:
            ShowHand(false);
            SetMotion(&TutorialCanvasContoller::SingleTouchWithDelay);
            break;
        default:
            break;
    }
}

void TutorialCanvasContoller::OnFrame() {
    if (!hand) return;
    FollowTarget();
    UpdateAction.Run(*this);
}

// The target's place on the screen in canvas units from the hand's anchor; nullopt while
// it cannot be seen (behind the camera, no camera).
std::optional<engine::Vec2> TutorialCanvasContoller::TargetPoint() const {
    engine::Vec2 screen{};
    if (const auto* rect = m_target->GetComponent<engine::RectTransform>()) {
        screen = rect->ScreenRect().Center();
    } else {
        const engine::Camera* camera = engine::Camera::Main(GetEngine());
        if (!camera) return std::nullopt;
        const engine::Vec3 seen = camera->WorldToScreenPoint(m_target->WorldPosition());
        if (!(seen.z > 0)) return std::nullopt;
        screen = {seen.x, seen.y};
    }
    const auto* canvas = GetNode().GetComponent<engine::RectTransform>();
    if (!canvas) return std::nullopt;
    const engine::Rect area = canvas->ScreenRect();
    const float units = canvas->LocalRect().width;
    if (!(units > 0) || !(area.width > 0)) return std::nullopt;
    const engine::Vec2 anchor = hand->AnchorMin();
    const engine::Vec2 origin{area.x + anchor.x * area.width, area.y + anchor.y * area.height};
    return (screen - origin) * (units / area.width);
}

// Carries the hint's points and the hand along with the target.
void TutorialCanvasContoller::FollowTarget() {
    if (!m_target) return;
    const std::optional<engine::Vec2> at = TargetPoint();
    if (!at) return;
    const engine::Vec2 shift = *at - m_targetAt;
    m_targetAt = *at;
    startPos += shift;
    EndPos += shift;
    m_offset += shift;
    MoveHand(shift);
}

void TutorialCanvasContoller::SetMotion(void (TutorialCanvasContoller::*motion)()) {
    UpdateAction.Clear();
    UpdateAction.Add(motion);
}

// Held back, hidden, for the first 5 s; the hand shows when they are over and moves from
// the next frame on.
bool TutorialCanvasContoller::WaitingForDelay(float dt) {
    if (!delay) return false;
    delayTimer += dt;
    if (delayTimer >= kDelaySeconds) {
        delay = false;
        ShowHand(true);
    }
    return true;
}

// Back to the start within 20 units of the end, or once past it: a long frame (a hitch on a
// slow phone) would otherwise carry the hand beyond the end and off the screen for good.
void TutorialCanvasContoller::LinearMovement() {
    const float dt = GetEngine().Clock().FrameTime();
    if (WaitingForDelay(dt)) return;
    MoveHand(dir * (dt * moveSpeed));
    const engine::Vec2 left = EndPos - hand->AnchoredPosition();
    const bool near = std::sqrt(left.x * left.x + left.y * left.y) <= kReturnDistance;
    const bool past = left.x * dir.x + left.y * dir.y < 0;
    if (near || past) hand->SetAnchoredPosition(startPos);
}

// The turn is per frame while the advance is per second: a loop every 120 frames.
void TutorialCanvasContoller::CircularMovement() {
    const float dt = GetEngine().Clock().FrameTime();
    if (WaitingForDelay(dt)) return;
    MoveHand(dir * (dt * moveSpeed));
    dir = UnitOrZero(Turned(dir, kCircleStepDegrees));
}

// Starting half-way into the first leg makes the swing symmetric about the start point.
void TutorialCanvasContoller::SwingMovement() {
    const float dt = GetEngine().Clock().FrameTime();
    if (WaitingForDelay(dt)) return;
    timer += dt;
    if (timer > kSwingHalfPeriod) {
        timer = 0;
        boolean = !boolean;
    }
    MoveHand(dir * (dt * moveSpeed * (boolean ? -1.0f : 1.0f)));
}

// Stands still at the start point: after 3 s on days 1 and 2, after 5 s from day 3 on.
void TutorialCanvasContoller::SingleTouchWithDelay() {
    const float dt = GetEngine().Clock().FrameTime();
    if (delay) {
        delayTimer += dt;
        if (delayTimer >= kDelaySeconds) {
            delay = false;
            ShowHand(true);
        }
    } else {
        timer += dt;
    }
    if (timer < kSingleTouchSeconds || boolean) return;
    if (tutorialID >= 0 && static_cast<size_t>(tutorialID) < allTutorials.size())
        hand->SetAnchoredPosition(allTutorials[static_cast<size_t>(tutorialID)].handStartPos +
                                  m_offset);
    ShowHand(true);
    boolean = true;
}

void TutorialCanvasContoller::MoveHand(engine::Vec2 by) {
    hand->SetAnchoredPosition(hand->AnchoredPosition() + by);
}

void TutorialCanvasContoller::ShowHand(bool shown) {
    m_handShown = shown;
    if (hand) hand->GetNode().SetActive(shown && !m_held);
}

}  // namespace game
