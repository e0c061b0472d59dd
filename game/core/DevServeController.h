#pragma once

#include "platform/core/Component.h"

namespace game {

// Developer shortcut (bartender --dev-serve): once the camera has reached the order's
// station, the drink counts as made and is served, so that a whole day can be played
// before the stations are built. Does nothing unless enabled.
class DevServeController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static void Enable(bool enabled) { s_enabled = enabled; }
    static bool Enabled() { return s_enabled; }
    static void ResetRunState() { s_enabled = false; }

    void OnFrame() override;

private:
    static bool CameraAtStation();
    static void ServeOrder();

    static inline bool s_enabled = false;
    bool m_served = false;  // the current station visit has been served
};

}  // namespace game
