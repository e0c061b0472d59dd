#pragma once

#include <optional>
#include <string_view>

#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace engine {

class Engine;
class Node;

// Plays the application the way a user does, for tests and tools: it finds nodes
// and their places on the screen, and queues pointer and key events through the same
// Input path as a device. The verbs that take frames run them at a fixed frame time.
class UiDriver {
public:
    explicit UiDriver(Engine& engine, float frameSeconds = 1.0f / 60.0f);

    Node* Find(std::string_view path) const;
    // The node's rectangle in screen pixels; nullopt without a node or a RectTransform.
    std::optional<Rect> ScreenRect(std::string_view path) const;
    std::optional<Rect> ScreenRect(const Node& node) const;
    // Where a world point shows through the main camera; nullopt without a main camera or
    // for a point behind it.
    std::optional<Vec2> ScreenPoint(Vec3 worldPoint) const;

    // Queue one event on the device's primary pointer (applied at the next frame).
    void Press(Vec2 point);
    void MoveTo(Vec2 point);
    void Release(Vec2 point);

    void Frames(int count = 1);
    // Press in one frame, release in the next.
    void Tap(Vec2 point);
    // Taps the centre of the node's rectangle; false (and no frames) when there is none.
    bool Tap(std::string_view path);
    // Press at `from`, `steps` moves over as many frames towards `to`, release at `to`.
    void Drag(Vec2 from, Vec2 to, int steps);
    // Pressed and released within one frame.
    void PressKey(Key key);

private:
    Engine& m_engine;
    Input& m_input;
    float m_frameSeconds;
};

}  // namespace engine
