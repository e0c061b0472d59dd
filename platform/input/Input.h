#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"

namespace engine {

// Pointer ids: the mouse buttons are -1 (left), -2 (right), -3 (middle); fingers are 0 and up.
inline constexpr int kMousePointer = -1;
inline constexpr int kNoPointer = INT_MIN;

enum class Key : uint8_t {
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = kNoPointer;
    Vec2 position;
    Vec2 deltaPosition;  // movement during this frame
    TouchPhase phase = TouchPhase::Canceled;
};

enum class PointerAction { Down, Move, Up };

// One pointer change as applied in the Input phase.
struct PointerChange {
    PointerAction action;
    int pointerId;
    Vec2 position;
};

// Told of each pointer change after the Input service applied it (the user-interface router).
class PointerListener {
public:
    virtual ~PointerListener() = default;
    // Before the frame's changes are applied.
    virtual void BeginInputFrame() {}
    virtual void OnPointerChange(const PointerChange& change) = 0;
};

// Mouse, touches and keys. Hosts, tests and the scripted player queue events with Inject*;
// the events are applied in the frame's Input phase, in order, so real and injected input
// take the same path. Readers see the state of the current frame.
//
// Without a touch screen the left mouse button is presented as a touch (finger id -1), so
// touch readers work with a mouse. On a touch screen the mouse follows the first touch.
// Touch 0 is the finger that went down first: a later finger never takes its place.
class Input : public Service {
public:
    explicit Input(Engine& engine);
    static Input& Of(Engine& engine) { return engine.GetService<Input>(); }

    // ---- hosts ----
    void SetTouchScreen(bool present) { m_touchScreen = present; }
    bool HasTouchScreen() const { return m_touchScreen; }
    // The pointer id a player's single finger or click uses on this device.
    int PrimaryPointerId() const { return m_touchScreen ? 0 : kMousePointer; }

    void InjectPointerDown(int pointerId, Vec2 position);
    void InjectPointerMove(int pointerId, Vec2 position);
    void InjectPointerUp(int pointerId, Vec2 position);
    void InjectKeyDown(Key key);
    void InjectKeyUp(Key key);
    // Down and up within one frame: pressed this frame.
    void InjectKey(Key key);

    void AddListener(PointerListener* listener);
    void RemoveListener(PointerListener* listener);

    // ---- readers ----
    Vec2 MousePosition() const { return m_mousePosition; }
    // Buttons 0 left, 1 right, 2 middle; held / went down this frame / went up this frame.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    // Out of range: a canceled touch at the last known touch position (no jump for readers
    // that look at touch 0 after the finger went).
    Touch GetTouch(int index) const;

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;

    // Applies the queued events; run by the engine in the Input phase.
    void Update();

private:
    struct Event {
        enum class Kind { Pointer, KeyDown, KeyUp } kind;
        PointerChange pointer;
        Key key;
    };
    struct ButtonState {
        bool held = false, down = false, up = false;
    };

    void QueuePointer(PointerAction action, int pointerId, Vec2 position);
    void BeginFrame();
    // Returns false for a change that does not follow from the pointer's state (a release
    // without a press, a move of a finger that is not down); those are dropped.
    bool ApplyPointer(PointerChange& change);
    void ApplyMouse(const PointerChange& change);
    void ApplyTouch(const PointerChange& change);
    void FollowFirstTouch();
    Touch* FindTouch(int fingerId);
    bool IsHeld(int pointerId) const;

    std::vector<Event> m_queue;
    std::vector<PointerListener*> m_listeners;
    bool m_touchScreen = false;
    Vec2 m_mousePosition;
    ButtonState m_buttons[3];
    std::vector<Touch> m_touches;
    Vec2 m_lastTouchPosition;
    ButtonState m_keys[static_cast<size_t>(Key::Count)];
};

}  // namespace engine
