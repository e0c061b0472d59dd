#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/CurrentCostumer.h"
#include "game/core/GameplayData.h"
#include "platform/core/Component.h"

namespace engine {
class Node;
class Text;
class RichText;
}  // namespace engine

namespace game {

// The bar's manager: prepares a day, sets out the glass for each order, hands the drink
// over, sends customers away, ends the day and reloads the bar for the next one.
class GameManager : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Run-wide state: survives the reload of the bar.
    static inline GameManager* Instance = nullptr;
    static inline std::unique_ptr<CurrentCostumer> currentCustomer;
    static inline engine::Node* glass = nullptr;
    static inline GameplayData* gameplayData = nullptr;
    static inline std::array<engine::Node*, 5> glasses{};
    static inline int32_t remainingCustomers = 0;
    static inline int32_t totalDailyIncome = 0;
    static inline int32_t drinkToUnlock = 0;
    static inline std::vector<int32_t> lockedDrinks;
    static inline std::vector<int32_t> unlockedDrinks;

    // Authored.
    engine::Node* earnedMoneyIcon = nullptr;
    engine::Text* currentDayText = nullptr;
    engine::RichText* totalmoneyText = nullptr;
    // Set at run time.
    std::vector<engine::Node*> customers;
    engine::Node* openingDrinkObject = nullptr;

    static void SendFirstCustomer();
    static void SetDrinkCounter();
    static void SpawnGLass(engine::Node* parent);
    static void ServeDrink();
    static void ActivateEarndMoneyIcon();
    static void EndServing();
    static void SendCustomerAway();
    static void CloseDrinkUnlockPanel();
    static void SetTotalMoneyText();
    static void RemoveDrinkFromUnlockeds(int32_t drinkID);
    void NextDayButton();
    void SetDrinksData();

    // Clears the run-wide state, for a new engine in the same process.
    static void ResetRunState();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void OnDestroy() override;

private:
    static void SetCurrentDate();
    static void SendNewCustomer();
    static void RemoveIcesInGlass();
    engine::Sequence WaitForCameraMove();
    engine::Sequence EndDayDelayed();
};

}  // namespace game
