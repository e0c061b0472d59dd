/*
 * Queues pointer and key events into Input and runs engine frames of one fixed length so that they
 * take effect. Press, MoveTo and Release only queue, so a caller using them directly must run
 * Frames afterwards; Tap, Drag and PressKey do both.
 */
#include "platform/driver/UiDriver.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace engine {

UiDriver::UiDriver(Engine& engine, float frameSeconds)
    : m_engine(engine), m_input(Input::Of(engine)), m_frameSeconds(frameSeconds) {}

Node* UiDriver::Find(std::string_view path) const {
    return m_engine.FindNode(path);
}

std::optional<Rect> UiDriver::ScreenRect(const Node& node) const {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect();
}

std::optional<Rect> UiDriver::ScreenRect(std::string_view path) const {
    const Node* node = Find(path);
    if (!node) return std::nullopt;
    return ScreenRect(*node);
}

std::optional<Vec2> UiDriver::ScreenPoint(Vec3 worldPoint) const {
    const Camera* camera = Camera::Main(m_engine);
    if (!camera) return std::nullopt;
    const Vec3 screen = camera->WorldToScreenPoint(worldPoint);
    // The negated test also turns away a depth that is not a number, along with zero.
    if (!(screen.z > 0)) return std::nullopt;
    return Vec2{screen.x, screen.y};
}

void UiDriver::Press(Vec2 point) {
    m_input.InjectPointerDown(m_input.PrimaryPointerId(), point);
}

void UiDriver::MoveTo(Vec2 point) {
    m_input.InjectPointerMove(m_input.PrimaryPointerId(), point);
}

void UiDriver::Release(Vec2 point) {
    m_input.InjectPointerUp(m_input.PrimaryPointerId(), point);
}

void UiDriver::Frames(int count) {
    for (int i = 0; i < count; ++i)
        m_engine.RunFrame(m_frameSeconds);
}

void UiDriver::Tap(Vec2 point) {
    Press(point);
    Frames();
    Release(point);
    Frames();
}

// The rectangle is read once, before the press, so a node that moves during the press frame is
// still released at its old centre.
bool UiDriver::Tap(std::string_view path) {
    const std::optional<Rect> rect = ScreenRect(path);
    if (!rect) return false;
    Tap(rect->Center());
    return true;
}

void UiDriver::Drag(Vec2 from, Vec2 to, int steps) {
    // At least one step, which also avoids dividing by zero. From x 100 to 200 in 4 steps the
    // moves go to 125, 150, 175 and 200, and the whole drag takes 6 frames.
    steps = std::max(steps, 1);
    Press(from);
    Frames();
    for (int i = 1; i <= steps; ++i) {
        MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Frames();
    }
    Release(to);
    Frames();
}

void UiDriver::PressKey(Key key) {
    m_input.InjectKey(key);
    Frames();
}

}  // namespace engine
