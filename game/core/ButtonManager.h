#pragma once

#include "platform/core/Component.h"

namespace game {

// Holds the play button's operation.
class ButtonManager : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Sends the day's first customer and hides the play button with its parent.
    void PlayButton();
};

}  // namespace game
