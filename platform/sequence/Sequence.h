#pragma once

#include <exception>
#include <utility>

#include "platform/sequence/Coroutine.h"

namespace engine {

// What a suspended sequence waits for.
enum class WaitKind { None, Seconds, Frame, EndOfFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
};

// A timed sequence: a coroutine that waits seconds, one frame or the end of the frame.
// Once started it belongs to its owner (the component that started it).
class Sequence {
public:
    struct promise_type {
        WaitRequest wait;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_handle(h) {}
    Sequence(Sequence&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    Handle Release() { return std::exchange(m_handle, {}); }

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Awaitable that records its wait in the promise of the suspending sequence.
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};

inline WaitAwaiter WaitSeconds(float seconds) {
    return {{WaitKind::Seconds, seconds}};
}
inline WaitAwaiter WaitFrame() {
    return {{WaitKind::Frame, 0.0f}};
}
inline WaitAwaiter WaitEndOfFrame() {
    return {{WaitKind::EndOfFrame, 0.0f}};
}

}  // namespace engine
