/*
 * Runs one bar day, from setup to the button that reloads the scene. OnCreate readies the gameplay
 * record and the glasses, and OnFirstFrame spawns the day's customers, who are served from the
 * back of the list with remainingCustomers as the cursor. For an order, SetDrinkCounter places the
 * station and its glass, ServeDrink starts the timed hand-over, and EndServing leads to
 * SendCustomerAway and then CloseDrinkUnlockPanel, which brings the next customer or ends the day.
 * Many of the static methods work through Instance, so OnCreate must have run before them.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/core/CanvasController.h"
#include "game/core/CostumerController.h"
#include "game/core/DrinkStation.h"
#include "game/core/LabelText.h"
#include "game/core/MainCameraController.h"
#include "game/core/SaveSystem.h"
#include "game/presentation/VisualEffectManager.h"
#include "platform/assets/Template.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

constexpr int kCustomerModels = 19;
constexpr int kOutfits = 12;

// Needs currentCustomer to be set; at() throws when glassID lies outside 0 to 4.
engine::Node* OrderGlass() {
    return GameManager::glasses.at(static_cast<size_t>(GameManager::currentCustomer->glassID));
}

}  // namespace

void GameManager::Describe(engine::TypeInfo& t) {
    t.Field("earnedMoneyIcon", &GameManager::earnedMoneyIcon);
    t.Field("currentDayText", &GameManager::currentDayText);
    t.Field("totalmoneyText", &GameManager::totalmoneyText);
    t.Operation("NextDayButton", &GameManager::NextDayButton);
}

// Drops the node pointers without destroying the nodes. With gameplayData null, the next OnCreate
// loads the record again.
void GameManager::ResetRunState() {
    Instance = nullptr;
    currentCustomer.reset();
    glass = nullptr;
    gameplayData = nullptr;
    glasses.fill(nullptr);
    remainingCustomers = 0;
    totalDailyIncome = 0;
    drinkToUnlock = 0;
    lockedDrinks.clear();
    unlockedDrinks.clear();
}

void GameManager::OnCreate() {
    GetEngine().Clock().SetVSyncCount(0);
    GetEngine().Clock().SetTargetFrameRate(60);
    // The record outlives a scene reload, so progress carries over to the next day; the glasses
    // below belong to the scene and are made anew each time.
    if (!gameplayData) gameplayData = GetEngine().GetAssets().Load<GameplayData>("NewGameplayData");
    for (size_t i = 0; i < glasses.size(); ++i) {
        const auto* source =
            GetEngine().GetAssets().Load<engine::Template>("Glasses/Glass" + std::to_string(i));
        glasses[i] = GetEngine().Instantiate(*source, &GetNode());
        glasses[i]->SetActive(false);
    }
    totalDailyIncome = 0;
    SetDrinksData();
    Instance = this;
    // Goes on from day to day: a new day's bar finds it playing.
    engine::Audio::Of(GetEngine()).StartLoop("BarAmbience");
}

void GameManager::OnFirstFrame() {
    currentCustomer =
        std::make_unique<CurrentCostumer>(-1, 1, -1, "", std::vector<int32_t>{0}, 1, 1);
    // A day has at least one customer, whatever a damaged save says.
    remainingCustomers = std::max(gameplayData->dailyCustomer, 1);
    customers.assign(static_cast<size_t>(remainingCustomers), nullptr);
    engine::Assets& assets = GetEngine().GetAssets();
    for (engine::Node*& customer : customers) {
        int n = engine::Random::Shared().Range(0, kCustomerModels);
        customer = GetEngine().Instantiate(
            *assets.Load<engine::Template>("Customers/Customer" + std::to_string(n)));
        // Outfit numbers start at 1 and the upper bound is exclusive, hence the + 1: 1 to 12,
        // while the models run from 0 to 18.
        int m = engine::Random::Shared().Range(1, kOutfits + 1);
        const auto* outfit =
            assets.Load<engine::Material>("Materials/Charackter/CharackterMat" + std::to_string(m));
        customer->Child(0)->GetComponent<engine::MeshRenderer>()->SetMaterial(*outfit);
    }
    // On a first open the day waits behind the play button; NextDayButton clears the flag, so
    // later days start with a customer at once.
    if (gameplayData->m_FirstOpen) {
        CanvasController::Instance->playButton->SetActive(true);
        CanvasController::Instance->playButton->Parent()->SetActive(true);
    } else {
        SendFirstCustomer();
    }
    SetCurrentDate();
    SetTotalMoneyText();
}

// Splits the catalogue by index: if only entries 2 and 4 of five are locked, lockedDrinks is {2,
// 4} and unlockedDrinks is {0, 1, 3}. Clearing first keeps a second day from adding duplicates.
void GameManager::SetDrinksData() {
    lockedDrinks.clear();
    unlockedDrinks.clear();
    for (size_t i = 0; i < gameplayData->AllDrinks.size(); ++i)
        (gameplayData->AllDrinks[i].locked ? lockedDrinks : unlockedDrinks)
            .push_back(static_cast<int32_t>(i));
}

// Takes the drink out of lockedDrinks, so ServeDrink cannot draw it again. An ID that is not
// listed changes nothing, and neither unlockedDrinks nor the record's locked flag is touched.
void GameManager::RemoveDrinkFromUnlockeds(int32_t drinkID) {
    auto it = std::find(lockedDrinks.begin(), lockedDrinks.end(), drinkID);
    if (it != lockedDrinks.end()) lockedDrinks.erase(it);
}

void GameManager::SetCurrentDate() {
    Instance->currentDayText->text = LabelText::Day(gameplayData->day);
}

void GameManager::SetTotalMoneyText() {
    Instance->totalmoneyText->text = LabelText::Money(gameplayData->totalMoney);
}

void GameManager::SendFirstCustomer() {
    Instance->customers.at(static_cast<size_t>(remainingCustomers - 1))->SetActive(true);
}

void GameManager::SendNewCustomer() {
    Instance->customers.at(static_cast<size_t>(remainingCustomers - 1))->SetActive(true);
}

void GameManager::SetDrinkCounter() {
    DrinkStation* station = DrinkStation::ForOrder();
    if (!station) return;
    // An absolute position, so it also undoes the shift by -10 in z that ends the previous
    // serving.
    station->GetNode().SetWorldPosition(station->counterPosition);
    SpawnGLass(station->GlassHolder());
}

void GameManager::SpawnGLass(engine::Node* parent) {
    engine::Node* g = OrderGlass();
    g->SetActive(true);
    g->SetLocalRotation(engine::Quat::Euler(0, 0, 0));
    g->SetParent(parent, true);
    g->SetLocalPosition({0, 0, 0});
    float h =
        gameplayData->Glasses.at(static_cast<size_t>(currentCustomer->glassID)).minLiquidMaskerPosY;
    // Puts the masker at this glass kind's empty height, so a reused glass shows no liquid from
    // its last order.
    g->Child(0)->SetLocalPosition({0, h, 0});
    g->Child(3)->SetActive(false);
    // The first four children are the glass's own parts and stay; whatever was added after them
    // goes.
    for (size_t i = 4; i < g->ChildCount(); ++i)
        g->GetEngine().Destroy(g->Child(i));
}

// Draws the drink to unlock before the hand-over starts, because EndServing reads it later; -1
// means nothing is left to unlock.
void GameManager::ServeDrink() {
    if (!lockedDrinks.empty()) {
        int k = engine::Random::Shared().Range(0, static_cast<int>(lockedDrinks.size()));
        drinkToUnlock = lockedDrinks[static_cast<size_t>(k)];
    } else {
        drinkToUnlock = -1;
    }
    Instance->StartSequence(Instance->WaitForCameraMove());
}

engine::Sequence GameManager::WaitForCameraMove() {
    co_await engine::WaitSeconds(0.7f);
    glass->SetParent(nullptr, true);
    glass->SetWorldPosition({1.5f, 1.2f, 4.083f});
    co_await engine::WaitSeconds(0.3f);
    VisualEffectManager::PlayFirstConfetti();
    CanvasController::Instance->congratzText->SetActive(true);
    co_await engine::WaitSeconds(0.2f);
    VisualEffectManager::PlaySecondConfetti();
    if (DrinkStation* station = DrinkStation::ForOrder())
        station->GetNode().SetWorldPosition(station->GetNode().WorldPosition() +
                                            engine::Vec3{0, 0, -10});
    // The customer must be looked up before the count drops. With 3 remaining, customers[2]
    // receives the drink and the count becomes 2.
    customers.at(static_cast<size_t>(remainingCustomers - 1))
        ->GetComponent<CostumerController>()
        ->ReceiveDrink();
    totalDailyIncome += currentCustomer->drinkPrice + gameplayData->extraMoneyPerOrder;
    remainingCustomers -= 1;
}

void GameManager::ActivateEarndMoneyIcon() {
    Instance->earnedMoneyIcon->SetActive(true);
}

// Without an unlock, both closing steps run right here. With one, they are left to the camera
// operations EnableDrinkUnlockUI and EndDrinkUnlockUiClosing. Index 0 can stand for "none" because
// the first drink is never locked.
void GameManager::EndServing() {
    if (drinkToUnlock <= 0) {
        SendCustomerAway();
        CloseDrinkUnlockPanel();
        return;
    }
    MainCameraController::animName = "DrinkUnlock";
    MainCameraController::ProcessAnimation();
    const Drink& drink = gameplayData->AllDrinks.at(static_cast<size_t>(drinkToUnlock));
    if (drink.prefab)
        Instance->openingDrinkObject = Instance->GetEngine().Instantiate(*drink.prefab);
}

void GameManager::SendCustomerAway() {
    engine::Node* g = OrderGlass();
    g->SetActive(false);
    // The glass must leave the holder before RemoveIcesInGlass, which destroys all of the holder's
    // children; otherwise the pooled glass would go with the ice.
    g->SetParent(&Instance->GetNode(), true);
    g->SetLocalPosition({0, 0, 0});
    RemoveIcesInGlass();
    // No - 1 here: WaitForCameraMove has already lowered the count, so it now indexes the customer
    // just served.
    Instance->customers.at(static_cast<size_t>(remainingCustomers))
        ->GetComponent<CostumerController>()
        ->StartGoingAway();
}

void GameManager::RemoveIcesInGlass() {
    DrinkStation* station = DrinkStation::ForOrder();
    if (!station) return;
    engine::Node* holder = station->GlassHolder();
    for (size_t i = 0; i < holder->ChildCount(); ++i)
        holder->GetEngine().Destroy(holder->Child(i));
}

void GameManager::CloseDrinkUnlockPanel() {
    // At 0 the day ends; otherwise SendNewCustomer shows the one below, for example customers[1]
    // when 2 remain.
    if (remainingCustomers <= 0)
        Instance->StartSequence(Instance->EndDayDelayed());
    else
        SendNewCustomer();
    // Null when nothing was unlocked or the drink has no prefab. Clearing it keeps a later call
    // from destroying the object twice.
    if (Instance->openingDrinkObject) {
        Instance->GetEngine().Destroy(Instance->openingDrinkObject);
        Instance->openingDrinkObject = nullptr;
    }
}

engine::Sequence GameManager::EndDayDelayed() {
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitEndOfFrame();
    CanvasController::endDayObject->SetActive(true);
    // A saved day at the largest count stays there instead of overflowing.
    if (gameplayData->day < std::numeric_limits<int32_t>::max()) gameplayData->day += 1;
}

void GameManager::NextDayButton() {
    gameplayData->m_FirstOpen = false;
    GetEngine().LoadScene(1);
}

void GameManager::OnPause(bool paused) {
    if (paused) SaveSystem::SaveGame(*gameplayData);
}

void GameManager::OnQuit() {
    SaveSystem::SaveGame(*gameplayData);
}

void GameManager::OnDestroy() {
    // A newer manager may already have taken over Instance, and its pointer must survive this
    // one's destruction.
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
