#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {
class Material;
class Node;
}  // namespace engine

namespace game {

// One pour at a station: the stream grows, the glass fills and takes the drink's colour, the
// stream drains, then the flow goes back to the station. Runs in the fixed step only between
// a station's ManuelEnable + enabling and the end of the drain.
class BottleController : public engine::Component {
public:
    enum class Counter : int32_t { OneShot = 0, TwoShot = 1, ThreeShot = 2 };

    static void Describe(engine::TypeInfo& t);

    // Set by the station before each pour.
    engine::Node* liquid = nullptr;
    engine::Node* liquidInGlass = nullptr;
    // Authored.
    float flowSpeed = 0;
    float liquidMaskerSpeed = 0;
    float liquidColorChangeSpeed = 0;
    // Phases of the pour.
    bool flow = false;
    bool inverse = false;
    bool fill = false;
    bool m_Mix = false;
    // Set by the three-shot station for its tonic bottle, before ManuelEnable.
    bool m_Tonic = false;
    float flowTime = 0;
    float liquidFillAmount = 0;
    // Authored: the colour of bottle i of the station's row.
    std::vector<engine::Rgba> liquidColors;
    // The distinct colours poured into the current mixed drink, in pouring order.
    std::vector<engine::Rgba> addedLiquidColors;
    engine::Vec4 targetColor;
    engine::Vec4 currentColor;
    engine::Vec3 liquidStartPos;
    engine::Material* liquidMaterial = nullptr;
    engine::Material* liquidInGlassMaterial = nullptr;
    engine::ActionList<BottleController> UpdateAction;
    Counter counter = Counter::OneShot;

    void ManuelEnable();
    engine::Vec4 GetTargetLiquidColor() const;
    void ClearColors();

    void OnFirstFrame() override;
    void OnFixedStep() override;
    void OnDeactivate() override;

    // Lengthens a pour stream by `amount` (shortens it when negative) and moves it along by
    // `xShift`; the pour sounds as loud as the stream is long against `fullLength`.
    static void GrowStream(engine::Node& stream, float amount, float xShift, float fullLength);

private:
    void BindGlass();
    void SetOneShotLiquid();
    void SetTwoShotLiquid();
    void SetThreeShotliquid();
    void SetTargetColor();
    void AddLiquidColor(engine::Rgba color);

    void OneShotCounterUpdateFunc();
    void TwoShotCounterUpdateFunc();
    void ThreeShotCounterUpdateFunc();
    void ThreeShotCounterTonicUpdateFunc();
    void OneShotMixColors();
    void TwoShotMixColors();
    void ThreeShotMixColors();

    // The stream's growth by this step's amount (negative while draining); xShift moves it.
    void GrowStream(float amount, float xShift);
    bool StreamGrownTo(float step, float full);
    engine::Vec3 RaiseGlassLevel();
    void Splash();
    void EndPour(engine::Vec3 streamPosition);
    void FinishFillingProcess();
    float StepTime() const;
};

}  // namespace game
