/*
 * Passes a taken order on: RequestDrink first has GameManager set up the counter, then
 * ScreenCanvasController process the request. Callers reach it through Instance, set from OnCreate
 * to OnDestroy.
 */
#include "game/core/CounterManager.h"

#include "game/core/GameManager.h"
#include "game/core/ScreenCanvasController.h"
#include "platform/assets/TypeInfo.h"

namespace game {

void CounterManager::Describe(engine::TypeInfo& t) {
    t.Operation("RequestDrink", &CounterManager::RequestDrink);
}

void CounterManager::OnCreate() {
    Instance = this;
}

void CounterManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CounterManager::RequestDrink() {
    GameManager::SetDrinkCounter();
    ScreenCanvasController::ProcessDrinkRequest();
}

}  // namespace game
