#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Material;
class Node;
}  // namespace engine

namespace game {

class BottleController;

// The one-shot station: highlights the ordered bottle, hands the picked bottle to the tilt
// control, starts the pour and sends the bottle back, then opens the ice step. Children:
// 1 the bottle row (bottle i: child 1 its highlight, child 2 / child 0 its pour stream),
// 2 the glass holder.
class OneShotDrinkCounter : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static inline OneShotDrinkCounter* Instance = nullptr;

    BottleController* bottleController = nullptr;
    std::array<engine::Material*, 3> bottleEffectorMaterials{};
    engine::Rgba bottleEffectorColor;
    // Authored: alpha change of the highlight per second.
    float colorIncreaseSpeed = 0;
    bool inverse = false;
    bool m_EffectorAnim = false;
    // Authored: the clip that returns bottle i to its place.
    std::vector<std::string> bottlesGoBackAnimNames;

    void EnableBottleEffector();
    void BottleButton();
    void EnableBottleLiquidFlow();
    void LetBottleGoBack();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    // Bottle `index` of the row and its parts.
    engine::Node* BottleNode(int32_t index) const;
    engine::Node* Highlight(int32_t index) const;
    void SetHighlightColor();
    engine::Sequence BottleEffectorAnim();
};

}  // namespace game
