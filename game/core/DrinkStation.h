#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/pouring/BottleRotator.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {
class LoadContext;
class Material;
class Node;
}  // namespace engine

namespace game {

class BottleController;

// What the rest of the bar asks of a drink station, whatever the drink kind. Each station
// registers itself for the kind it serves; where it stands at the counter, which child holds
// the glass, the camera clip that reaches it and the ice drag depth are authored with it.
// Children: 1 the bottle row (bottle i: child 1 its highlight, child 2 / child 0 its pour
// stream), `glassHolderChild` the glass holder. The stations share the bottle's highlight,
// pick, pour and return; each says which bottle is poured now.
class DrinkStation : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static constexpr int32_t kKinds = 3;

    // The station of drink kind `sipiciesID`, or nullptr when there is none.
    static DrinkStation* ForKind(int32_t sipiciesID);
    // The station of the current order, or nullptr.
    static DrinkStation* ForOrder();
    static void ResetRunState();

    explicit DrinkStation(int32_t kind) : sipiciesID(kind) {}

    // The drink kind this station makes.
    const int32_t sipiciesID;
    // Authored.
    engine::Vec3 counterPosition;
    int32_t glassHolderChild = 2;
    std::string counterAnimName;
    float iceCameraDepth = 0;
    // Alpha change of the highlight per second.
    float colorIncreaseSpeed = 0;
    // The clip that returns bottle i to its place.
    std::vector<std::string> bottlesGoBackAnimNames;

    // Set at run time.
    BottleController* bottleController = nullptr;
    std::vector<engine::Material*> bottleEffectorMaterials;
    engine::Rgba bottleEffectorColor;
    bool inverse = false;
    bool m_EffectorAnim = false;

    engine::Node* GlassHolder() const;
    // The order's glass, child 0 of the holder; nullptr while none is set out.
    engine::Node* Glass() const;

    // Lights the next bottle to pour and arms the bottle picker.
    virtual void EnableBottleEffector() = 0;
    // The player picked the lit bottle.
    virtual void BottleButton() = 0;
    // The bottle is tilted far enough: the pour starts.
    virtual void EnableBottleLiquidFlow() = 0;
    // The pour is over: the bottle goes back.
    virtual void LetBottleGoBack() = 0;
    // The glass took its last ice cube: the drink's next step.
    virtual void FinishIce() = 0;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

protected:
    // A pouring station's bottles each name a return clip that their clip player holds.
    static void CheckBottles(const DrinkStation& station, engine::LoadContext& ctx);
    // The bottle of the row that is poured now.
    virtual int32_t PouredBottle() const = 0;
    engine::Node* BottleNode(int32_t index) const;
    engine::Node* Highlight(int32_t index) const;

    // The shared steps: light the poured bottle and arm the picker; bring the picked bottle
    // forward to the tilt control; pour it; play its return clip.
    void LightBottle();
    void PickBottle(const char* cameraClip, BottleRotator::Bottles tiltKind, int32_t tutorialID);
    void PourBottle();
    void SendBottleBack();

private:
    void SetHighlightColor();
    engine::Sequence BottleEffectorAnim();

    static inline std::array<DrinkStation*, kKinds> s_stations{};
};

}  // namespace game
