/*
 * Fills the type registry passed in with the component types that authored data can name, and
 * keeps no state of its own. The engine's types go in through one function per library, then each
 * game class through its own Add call. The game part is grouped by the directories core, mixing,
 * payment, pouring and presentation, as the includes are. Nothing here finds classes by itself, so
 * a new component needs both its include and its Add line.
 */
#include "game/GameTypes.h"

#include "game/core/ButtonManager.h"
#include "game/core/CanvasController.h"
#include "game/core/CostumerController.h"
#include "game/core/CounterManager.h"
#include "game/core/DayEndController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/core/SaveManager.h"
#include "game/core/ScreenCanvasController.h"
#include "game/core/SettingsController.h"
#include "game/mixing/LemonRotator.h"
#include "game/mixing/LemonShotTextController.h"
#include "game/mixing/MixerDrainer.h"
#include "game/mixing/MixerShaker.h"
#include "game/mixing/StickMixer.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/payment/CongratzTextController.h"
#include "game/payment/CreditCardController.h"
#include "game/payment/CreditCardPlaygroundController.h"
#include "game/payment/DrinkUnlockBarAnimator.h"
#include "game/payment/DrinkUnlockController.h"
#include "game/payment/DrinkUnlockedTextController.h"
#include "game/payment/EarnedMoneyController.h"
#include "game/payment/FlyingMoneyController.h"
#include "game/payment/SwippingMachineController.h"
#include "game/pouring/BottleController.h"
#include "game/pouring/BottleRaycaster.h"
#include "game/pouring/BottleRotator.h"
#include "game/pouring/GlassAnimator.h"
#include "game/pouring/GlassIceDetector.h"
#include "game/pouring/IceCubeRaycaster.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "game/presentation/DiscoBallController.h"
#include "game/presentation/KeypadTutorialController.h"
#include "game/presentation/LemonTutorialController.h"
#include "game/presentation/LogoController.h"
#include "game/presentation/Screenshothandler.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "game/presentation/VisualEffectManager.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/assets/TypeInfo.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
    // These four calls cover the engine's libraries for animation, physics, rendering and UI; the
    // rest of the function names only classes of namespace game. A new engine component therefore
    // belongs in its library's function and not in the groups below.
    engine::RegisterAnimationTypes(registry);
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterUiTypes(registry);

    // core
    registry.Add<ButtonManager>();
    // Each group is in alphabetical order, which makes a missing or doubled class easy to spot.
    registry.Add<CanvasController>();
    registry.Add<CostumerController>();
    registry.Add<CounterManager>();
    registry.Add<DayEndController>();
    registry.Add<GameManager>();
    registry.Add<MainCameraController>();
    registry.Add<SaveManager>();
    registry.Add<ScreenCanvasController>();
    registry.Add<SettingsController>();

    // mixing
    registry.Add<LemonRotator>();
    registry.Add<LemonShotTextController>();
    registry.Add<MixerDrainer>();
    registry.Add<MixerShaker>();
    registry.Add<StickMixer>();
    // The counters for three-shot and two-shot drinks stand under mixing, while the one-shot
    // counter stands under pouring, because the groups follow the header's directory and not the
    // role of the class.
    registry.Add<ThreeShotDrinksCounter>();
    registry.Add<TwoShotDrinksCounter>();

    // payment
    registry.Add<CongratzTextController>();
    registry.Add<CreditCardController>();
    registry.Add<CreditCardPlaygroundController>();
    registry.Add<DrinkUnlockBarAnimator>();
    registry.Add<DrinkUnlockController>();
    registry.Add<DrinkUnlockedTextController>();
    registry.Add<EarnedMoneyController>();
    registry.Add<FlyingMoneyController>();
    registry.Add<SwippingMachineController>();

    // pouring
    registry.Add<BottleController>();
    registry.Add<BottleRaycaster>();
    registry.Add<BottleRotator>();
    registry.Add<GlassAnimator>();
    registry.Add<GlassIceDetector>();
    registry.Add<IceCubeRaycaster>();
    // Handles drinks of kind 0; kinds 1 and 2 belong to the two counters in the mixing group.
    registry.Add<OneShotDrinkCounter>();

    // presentation
    registry.Add<DiscoBallController>();
    registry.Add<KeypadTutorialController>();
    registry.Add<LemonTutorialController>();
    registry.Add<LogoController>();
    registry.Add<Screenshothandler>();
    registry.Add<TutorialCanvasContoller>();
    registry.Add<VisualEffectManager>();
}

}  // namespace game
