#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

// Short vibrations where the device offers them. The browser host installs a motor (the
// page's vibration call); elsewhere there is none and a vibration only is noted. Switched
// off, it does nothing. Every request is noted with its frame, for tests.
class Haptics : public Service {
public:
    using Motor = std::function<void(int milliseconds)>;

    struct Request {
        int milliseconds = 0;
        uint64_t frame = 0;
    };

    explicit Haptics(Engine& engine) : m_engine(engine) {}
    static Haptics& Of(Engine& engine) { return engine.GetService<Haptics>(); }

    void Vibrate(int milliseconds);
    void SetMotor(Motor motor) { m_motor = std::move(motor); }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Enabled() const { return m_enabled; }

    // The vibrations asked for while enabled.
    const std::vector<Request>& Requests() const { return m_requests; }

private:
    Engine& m_engine;
    Motor m_motor;
    bool m_enabled = true;
    std::vector<Request> m_requests;
};

}  // namespace engine
