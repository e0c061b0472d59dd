#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace engine {
class Node;
}

namespace game {

class GlassAnimator;

// The trigger volume inside the glass: counts the ice cubes that drop into it while none is
// held, takes them into the glass, wobbles the contents, and at the third cube finishes the
// ice step of the order's kind.
class GlassIceDetector : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static constexpr int32_t kCubesPerDrink = 3;

    // The wobble on the glass's liquid masker; found on the first frame.
    GlassAnimator* animator = nullptr;
    int32_t iceCubesInGlass = 0;

    void OnFirstFrame() override;
    void OnActivate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    static void TakeIntoGlass(engine::Node& cube);
};

}  // namespace game
