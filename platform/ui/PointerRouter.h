#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace engine {

class Button;
class Canvas;
class Component;
class Graphic;
class Node;

// Routes the pointer to the user interface in the Input phase, one change at a time:
//
// - Down: the top-most live raycast-target graphic under the pointer (canvas sort order, then
//   tree order, later on top) is hit; every live component on its node gets OnPointerDown.
//   That node stays the receiver of the press.
// - Move while pressed: when the receiver is no longer the top-most target under the pointer
//   (the pointer moved off it, or off the screen), its components get OnPointerLeave once.
//   The press goes on: the receiver still gets its release.
// - Up: the receiver gets OnPointerUp wherever the pointer is lifted, with `over` saying
//   whether it was lifted over it; lifted elsewhere without having left, it gets
//   OnPointerLeave first. So each control chooses what a release off it means.
// - Click: the nearest live Button at or above the hit node at the press is clicked when the
//   release is over the same button and it is interactable at both ends.
//
// One pointer at a time: while a pointer is down, other pointers (a second finger) are not
// routed. Positions off the screen hit nothing. A receiver that is deactivated during a
// press silently drops out of it.
class PointerRouter : public Service, public PointerListener {
public:
    explicit PointerRouter(Engine& engine);
    ~PointerRouter() override;
    static PointerRouter& Of(Engine& engine) { return engine.GetService<PointerRouter>(); }

    // Live root canvases in drawing order.
    std::vector<Canvas*> RootCanvases() const;
    // Lays out every live root canvas (the renderer calls this before drawing).
    void LayoutAll();
    // The top-most live raycast-target graphic under the screen point, after a layout.
    Graphic* Raycast(Vec2 screenPoint);

    // The pointer being routed, or kNoPointer.
    int PressedPointer() const { return m_press.pointerId; }

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Drops a graphic or button that goes inactive from the press in progress.
    void Forget(const Component* component);

    void BeginInputFrame() override;
    void OnPointerChange(const PointerChange& change) override;

private:
    struct Press {
        int pointerId = kNoPointer;
        Graphic* receiver = nullptr;
        Button* button = nullptr;
        bool left = false;
    };

    void Down(const PointerChange& change);
    void Move(const PointerChange& change);
    void Up(const PointerChange& change);

    Engine& m_engine;
    Input& m_input;
    std::vector<Canvas*> m_canvases;
    Press m_press;
};

}  // namespace engine
