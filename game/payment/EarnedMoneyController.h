#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace engine {
class Image;
class RectTransform;
class RichText;
}  // namespace engine

namespace game {

// The earned-money panel: slides in from the right, then launches one coin per dollar
// towards the money counter; the last launch ends the service. Child 1 holds the coins
// (children 0 to 10), child 2 is the flight target at the money counter.
class EarnedMoneyController : public engine::Component {
public:
    static constexpr int32_t kLastCoin = 10;

    static void Describe(engine::TypeInfo& t);

    // True from the last launch of a run until the panel's next activation; read by coins.
    static inline bool m_Disable = false;

    // Authored.
    engine::RichText* earnedMoneyText = nullptr;
    engine::Image* tripleMoneyImage = nullptr;
    float moveSpeed = 0.0f;            // slide-in, rectangle units per second
    float flyingMoneyAnimTime = 0.0f;  // seconds between two launches
    // Run state.
    bool m_Move = false;
    bool m_Destination = false;
    int32_t earnedMoney = 0;
    int32_t moneyChildIndex = 0;
    int32_t totalMoneyWillFly = 0;
    float animTimer = 0.0f;

    static void ResetRunState();

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    void SlideIn(float dt);
    void LaunchCoin();
    void ShowEarnedMoney();

    engine::RectTransform* m_rect = nullptr;
};

}  // namespace game
