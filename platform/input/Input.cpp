/*
 * Collects pointer and key events in a queue and applies them in order, in a frame hook the
 * constructor registers. Update clears the one-frame flags, tells the listeners that a frame
 * begins, then works through the queue. ApplyPointer checks each pointer change, may correct it,
 * and routes it to ApplyMouse, ApplyTouch or both; listeners then get the corrected change. An
 * injected event stays invisible to readers until Update has applied it.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMouseButtons = 3;

bool IsMouse(int pointerId) {
    // Covers ids -1 to -3; other negative ids, kNoPointer among them, are neither mouse nor
    // finger, and ApplyPointer drops them.
    return pointerId < 0 && pointerId >= -kMouseButtons;
}

int ButtonOf(int pointerId) {
    // Maps -1, -2, -3 to the indexes 0, 1, 2 of m_buttons.
    return -pointerId - 1;
}

bool IsEnded(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

Input::Input(Engine& engine) {
    engine.AddHook(FramePhase::Input, [this] { Update(); });
}

void Input::QueuePointer(PointerAction action, int pointerId, Vec2 position) {
    m_queue.push_back({Event::Kind::Pointer, {action, pointerId, position}, Key::Count});
}

void Input::InjectPointerDown(int pointerId, Vec2 position) {
    QueuePointer(PointerAction::Down, pointerId, position);
}

void Input::InjectPointerMove(int pointerId, Vec2 position) {
    QueuePointer(PointerAction::Move, pointerId, position);
}

void Input::InjectPointerUp(int pointerId, Vec2 position) {
    QueuePointer(PointerAction::Up, pointerId, position);
}

void Input::InjectKeyDown(Key key) {
    m_queue.push_back({Event::Kind::KeyDown, {}, key});
}

void Input::InjectKeyUp(Key key) {
    m_queue.push_back({Event::Kind::KeyUp, {}, key});
}

void Input::InjectKey(Key key) {
    InjectKeyDown(key);
    InjectKeyUp(key);
}

void Input::AddListener(PointerListener* listener) {
    // A listener added twice is still told once. The pointers are not owned, so a listener must be
    // removed before it is destroyed.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void Input::RemoveListener(PointerListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && m_buttons[button].held;
}

bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && m_buttons[button].down;
}

bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && m_buttons[button].up;
}

Touch Input::GetTouch(int index) const {
    if (index >= 0 && index < TouchCount()) return m_touches[static_cast<size_t>(index)];
    return {kNoPointer, m_lastTouchPosition, {}, TouchPhase::Canceled};
}

bool Input::GetKey(Key key) const {
    return key < Key::Count && m_keys[static_cast<size_t>(key)].held;
}

bool Input::GetKeyDown(Key key) const {
    return key < Key::Count && m_keys[static_cast<size_t>(key)].down;
}

bool Input::GetKeyUp(Key key) const {
    return key < Key::Count && m_keys[static_cast<size_t>(key)].up;
}

void Input::BeginFrame() {
    for (ButtonState& b : m_buttons)
        b.down = b.up = false;
    for (ButtonState& k : m_keys)
        k.down = k.up = false;
    // Ended touches stay readable for the rest of the frame they ended in and go here, at the
    // start of the next. This must come before the phase reset below, which would turn them back
    // into live touches.
    std::erase_if(m_touches, IsEnded);
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::Update() {
    BeginFrame();
    // A copy, so a listener may add or remove listeners from inside its callback without upsetting
    // the loop. It is taken afresh for each accepted pointer change, so such edits count from the
    // next one.
    std::vector<PointerListener*> listeners = m_listeners;
    for (PointerListener* l : listeners)
        l->BeginInputFrame();
    // Events queued while these are handled belong to the next frame.
    std::vector<Event> events;
    events.swap(m_queue);
    for (Event& e : events) {
        if (e.kind != Event::Kind::Pointer) {
            if (e.key >= Key::Count) continue;
            ButtonState& k = m_keys[static_cast<size_t>(e.key)];
            const bool press = e.kind == Event::Kind::KeyDown;
            // Flags are set only on a real change, so repeated presses of a held key give no new
            // down. A down and an up in one frame set both flags and leave held false.
            if (press != k.held) (press ? k.down : k.up) = true;
            k.held = press;
            continue;
        }
        if (!ApplyPointer(e.pointer)) continue;
        listeners = m_listeners;
        for (PointerListener* l : listeners)
            l->OnPointerChange(e.pointer);
    }
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : m_touches)
        if (t.fingerId == fingerId && !IsEnded(t)) return &t;
    return nullptr;
}

bool Input::IsHeld(int pointerId) const {
    if (IsMouse(pointerId)) return m_buttons[ButtonOf(pointerId)].held;
    return std::any_of(m_touches.begin(), m_touches.end(),
                       [&](const Touch& t) { return t.fingerId == pointerId && !IsEnded(t); });
}

bool Input::ApplyPointer(PointerChange& change) {
    const bool mouse = IsMouse(change.pointerId);
    if (!mouse && change.pointerId < 0) return false;
    // A NaN or infinite position is replaced by the last known one instead of dropping the event,
    // so a release still gets through.
    if (!Finite(change.position)) {
        const Touch* t = mouse ? nullptr : FindTouch(change.pointerId);
        change.position = mouse ? m_mousePosition : t ? t->position : m_lastTouchPosition;
    }
    // Taken before any state changes: on a left release it is still true further down, so the
    // touch that mirrors the button is ended too.
    const bool held = IsHeld(change.pointerId);
    // A second press of a held pointer is a move; a release without a press, or a finger
    // moving that is not down, is dropped (a mouse may move without a button).
    if (change.action == PointerAction::Down && held) change.action = PointerAction::Move;
    if (change.action == PointerAction::Up && !held) return false;
    if (change.action == PointerAction::Move && !held && !mouse) return false;

    if (mouse) {
        ApplyMouse(change);
        if (!m_touchScreen && change.pointerId == kMousePointer &&
            (held || change.action == PointerAction::Down))
            ApplyTouch(change);
    } else {
        ApplyTouch(change);
        if (m_touchScreen) FollowFirstTouch();
    }
    return true;
}

void Input::ApplyMouse(const PointerChange& change) {
    m_mousePosition = change.position;
    ButtonState& b = m_buttons[ButtonOf(change.pointerId)];
    if (change.action == PointerAction::Down) b.held = b.down = true;
    if (change.action == PointerAction::Up) {
        b.held = false;
        b.up = true;
    }
}

void Input::ApplyTouch(const PointerChange& change) {
    m_lastTouchPosition = change.position;
    if (change.action == PointerAction::Down) {
        // A finger that lifted earlier this frame and comes down again starts a new touch.
        std::erase_if(m_touches, [&](const Touch& t) { return t.fingerId == change.pointerId; });
        m_touches.push_back({change.pointerId, change.position, {}, TouchPhase::Began});
        return;
    }
    Touch* t = FindTouch(change.pointerId);
    if (!t) return;
    // Summed over the frame: moves from x 10 to 13 and then to 17 give a delta of 7.
    t->deltaPosition += change.position - t->position;
    t->position = change.position;
    // A touch that began this frame stays Began through later moves, but a release makes it Ended
    // at once.
    if (change.action == PointerAction::Up)
        t->phase = TouchPhase::Ended;
    else if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

void Input::FollowFirstTouch() {
    auto first = std::find_if(m_touches.begin(), m_touches.end(),
                              [](const Touch& t) { return !IsEnded(t); });
    ButtonState& left = m_buttons[0];
    // The button stays held while any finger is down: when the first of two lifts, the mouse moves
    // to the second with no up or down.
    if (first != m_touches.end()) {
        m_mousePosition = first->position;
        if (!left.held) left.held = left.down = true;
    } else {
        // Touches that ended this frame are still listed, so the mouse takes the first one's final
        // position.
        if (!m_touches.empty()) m_mousePosition = m_touches.front().position;
        if (left.held) {
            left.held = false;
            left.up = true;
        }
    }
}

}  // namespace engine
