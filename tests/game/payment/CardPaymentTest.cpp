#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/CanvasController.h"
#include "game/core/Drink.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/core/ScreenCanvasController.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/payment/CreditCardPlaygroundController.h"
#include "game/payment/SwippingMachineController.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/driver/UiDriver.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "tests/support/BarFixture.h"

namespace {

using engine::Vec2;
using game::CanvasController;
using game::GameManager;

constexpr const char* kKeypad = "Canvas/SwippingMachine/Keypad/";
constexpr const char* kSwipeArea = "Canvas/PriceText/CardSwipeArea";
constexpr const char* kSwipeHint = "Canvas/PriceText/CardSwipeArea/Hint";
// Half the card's size in its own x and z, as modelled.
constexpr float kCardHalfWidth = 0.027f;
constexpr float kCardHalfLength = 0.043f;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The real bar from the customer's order to the card terminal, played through the pointer.
class CardPaymentTest : public BarFixture {
protected:
    // Starts the day, waits for the order and presses the ordered drink: the camera goes to
    // the terminal and its clip shows the price text.
    void OpenTerminal() {
        StartDay();
        ASSERT_TRUE(RunUntil(
            [] {
                return CanvasController::Instance->speechBubbleDrinkText->GetNode()
                    .Parent()
                    ->ActiveInHierarchy();
            },
            60 * 30));
        auto& buttons = game::ScreenCanvasController::Instance->drinkButtonArray;
        for (size_t slot = 0; slot < buttons.size(); ++slot) {
            if (!buttons[slot]->Responsive()) continue;
            ASSERT_TRUE(driver->Tap("Canvas/OrderPanel/Slot" + std::to_string(slot)));
        }
        ASSERT_TRUE(RunUntil([&] { return PriceTextNode()->ActiveInHierarchy(); }, 120));
        ASSERT_TRUE(Terminal().GetNode().ActiveInHierarchy());
    }
    // Types on the keypad: digits, '*' (clear) and '#' (confirm).
    void Type(const std::string& keys) {
        for (char key : keys) {
            const std::string name = key == '*'   ? "KeyStar"
                                     : key == '#' ? "KeySquare"
                                                  : std::string("Key") + key;
            ASSERT_TRUE(driver->Tap(kKeypad + name)) << name;
        }
    }
    // Pays the right price and waits for the card clip to open the swipe area.
    void OpenSwipeArea() {
        Type(Price() + "#");
        ASSERT_TRUE(RunUntil([&] { return SwipeArea()->ActiveInHierarchy(); }, 120));
    }

    std::string Price() const { return std::to_string(GameManager::currentCustomer->drinkPrice); }
    game::SwippingMachineController& Terminal() const {
        return *CanvasController::Instance->swippingMachineCanvas
                    ->GetComponent<game::SwippingMachineController>();
    }
    engine::Node* PriceTextNode() const { return CanvasController::Instance->GetNode().Child(0); }
    engine::Node* SwipeArea() const { return engine->FindNode(kSwipeArea); }
    engine::Node* Card() const { return engine->FindNode("CardTerminal/CreditCard"); }
    engine::ClipPlayer& CardClips() const { return *Card()->GetComponent<engine::ClipPlayer>(); }
    engine::ClipPlayer& CameraClips() const {
        return *game::MainCameraController::Instance->GetNode().GetComponent<engine::ClipPlayer>();
    }
    // Where the card shows on the screen.
    Vec2 CardOnScreen() const { return *driver->ScreenPoint(Card()->WorldPosition()); }
    // The card's picture: the bounds of its four corners on the screen.
    engine::Rect CardPicture() const {
        const engine::Mat4& world = Card()->WorldMatrix();
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (float x : {-kCardHalfWidth, kCardHalfWidth})
            for (float z : {-kCardHalfLength, kCardHalfLength}) {
                const Vec2 p = *driver->ScreenPoint(world.TransformPoint({x, 0, z}));
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // Presses go on the card, where a player puts the finger.
    Vec2 SwipeStart() const { return CardOnScreen(); }
    // Pixels of upward drag that carry the card's picture from where it is to the end of
    // the swipe.
    float SwipeLength() const {
        const engine::Vec3 now = Card()->WorldPosition();
        const float endZ =
            now.z + game::CreditCardPlaygroundController::kSwipeEndZ - Card()->LocalPosition().z;
        return driver->ScreenPoint({now.x, now.y, endZ})->y - CardOnScreen().y;
    }
    // Presses at `from` and moves up by `dy` in `steps` frames, without releasing.
    void PressAndMove(Vec2 from, float dy, int steps) {
        driver->Press(from);
        driver->Frames();
        for (int i = 1; i <= steps; ++i) {
            driver->MoveTo({from.x, from.y + dy * static_cast<float>(i) / steps});
            driver->Frames();
        }
    }
};

TEST_F(CardPaymentTest, TerminalShowsThePriceAndAnEmptyDisplayOnOpening) {
    OpenTerminal();
    EXPECT_EQ(Terminal().priceText->text, "Price: " + Price() + "$");
    EXPECT_EQ(Terminal().screenText->text, "");
    Type("12*");
    EXPECT_EQ(Terminal().screenText->text, "");
    Type("34");
    EXPECT_EQ(Terminal().screenText->text, "34");
    // Every opening starts with an empty entry.
    CanvasController::DisableSwippingMachine();
    CanvasController::EnableSwippingMachine();
    EXPECT_EQ(Terminal().currentNumber, "");
    EXPECT_EQ(Terminal().screenText->text, "");
}

TEST_F(CardPaymentTest, WrongEntriesClearTheDisplayAndPlayNothing) {
    OpenTerminal();
    const std::string price = Price();
    struct Case {
        const char* name;
        std::string typed;
    };
    const std::vector<Case> cases = {
        {"nothing typed", ""},
        {"leading zero", "0" + price},
        {"extra digit", price + "0"},
        {"the price twice", price + price},
        {"a prefix", price.substr(0, price.size() - 1)},
        {"another number", std::to_string(GameManager::currentCustomer->drinkPrice + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(c.typed);
        EXPECT_EQ(Terminal().screenText->text, c.typed);
        Type("#");
        EXPECT_EQ(Terminal().screenText->text, "");
        EXPECT_EQ(Terminal().currentNumber, "");
        EXPECT_FALSE(CardClips().IsPlaying());
    }
    // After any number of wrong entries the right one still pays.
    Type(price + "#");
    EXPECT_TRUE(CardClips().IsPlaying("CreditCardAnim"));
    EXPECT_EQ(Terminal().screenText->text, price);
}

TEST_F(CardPaymentTest, ConfirmingTwiceReplaysTheCardClipAndKeepsTheNumber) {
    OpenTerminal();
    Type(Price() + "#");
    ASSERT_TRUE(CardClips().IsPlaying("CreditCardAnim"));
    Frames(20);
    const float firstRun = CardClips().Time();
    EXPECT_GT(firstRun, 0.2f);
    Type("#");
    EXPECT_TRUE(CardClips().IsPlaying("CreditCardAnim"));
    EXPECT_LT(CardClips().Time(), firstRun);
    EXPECT_EQ(Terminal().screenText->text, Price());
    // The clip's last frame lets the player swipe.
    EXPECT_FALSE(SwipeArea()->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return SwipeArea()->ActiveInHierarchy(); }, 120));
    EXPECT_EQ(game::TutorialCanvasContoller::Instance->tutorialID, 0);
}

TEST_F(CardPaymentTest, ReleaseOverTheAreaPutsTheCardBackAndLeavingKeepsItWhereItIs) {
    OpenTerminal();
    OpenSwipeArea();
    const engine::Vec3 start = Card()->LocalPosition();
    const float length = SwipeLength();
    ASSERT_GT(length, 40.0f);
    const Vec2 from = SwipeStart();

    // Too short a swipe, released over the area: back to the recorded pose. On the way the
    // card stays under the finger.
    PressAndMove(from, length * 0.5f, 5);
    EXPECT_NEAR(CardOnScreen().y, from.y + length * 0.5f, 1.5f);
    EXPECT_GT(Card()->LocalPosition().z, start.z);
    driver->Release({from.x, from.y + length * 0.5f});
    driver->Frames();
    EXPECT_NEAR(Card()->LocalPosition().z, start.z, 1e-5f);
    EXPECT_TRUE(SwipeArea()->ActiveSelf());

    // A downward drag takes the card back past its start, without a limit.
    PressAndMove(from, -100, 10);
    EXPECT_NEAR(CardOnScreen().y, from.y - 100, 3.0f);
    EXPECT_LT(Card()->LocalPosition().z, start.z - 0.03f);
    driver->Release({from.x, from.y - 100});
    driver->Frames();

    // Off the side of the area the drag stops; the card stays, the next press goes on.
    PressAndMove(from, length * 0.5f, 5);
    const Vec2 outside{2, from.y + length * 0.5f};
    driver->MoveTo(outside);
    driver->Frames();
    const float stopped = Card()->LocalPosition().z;
    EXPECT_NEAR(CardOnScreen().y, from.y + length * 0.5f, 1.5f);
    driver->MoveTo({outside.x, outside.y + 200});
    driver->Frames();
    driver->Release({outside.x, outside.y + 200});
    driver->Frames();
    EXPECT_EQ(Card()->LocalPosition().z, stopped);
    EXPECT_TRUE(SwipeArea()->ActiveSelf());

    PressAndMove(CardOnScreen(), length * 0.5f + 20, 5);
    EXPECT_FALSE(SwipeArea()->ActiveSelf());
    EXPECT_TRUE(CardClips().IsPlaying("CreditCardResetAnim"));
}

// Phone screens in drawing-buffer pixels: the desktop window's default, small and tall
// phones at pixel ratios 1 to 3, a tablet and the largest portrait screen.
class SwipeOnScreenTest : public CardPaymentTest,
                          public ::testing::WithParamInterface<engine::Vec2> {};

// One upward stroke of a quarter of the screen, started on the card, pays; the finger stays
// inside the swipe area all the way, and the hint never lies over the card.
TEST_P(SwipeOnScreenTest, OneUpwardSwipeStartedOnTheCardPays) {
    const Vec2 size = GetParam();
    engine::Screen::Of(*engine).SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    OpenTerminal();
    OpenSwipeArea();
    const engine::Rect area = *driver->ScreenRect(kSwipeArea);
    const engine::Rect hint = *driver->ScreenRect(kSwipeHint);
    const Vec2 from = CardOnScreen();
    ASSERT_TRUE(area.Contains(from));
    EXPECT_FALSE(Overlap(CardPicture(), hint));

    const float stroke = size.y * 0.25f;
    const int steps = 12;
    driver->Press(from);
    driver->Frames();
    for (int i = 1; i <= steps && SwipeArea()->ActiveSelf(); ++i) {
        const Vec2 at{from.x, from.y + stroke * static_cast<float>(i) / steps};
        ASSERT_TRUE(area.Contains(at)) << "step " << i;
        driver->MoveTo(at);
        driver->Frames();
        if (SwipeArea()->ActiveSelf()) {
            EXPECT_FALSE(Overlap(CardPicture(), hint)) << "step " << i;
        }
    }
    EXPECT_FALSE(SwipeArea()->ActiveSelf());
    EXPECT_TRUE(CardClips().IsPlaying("CreditCardResetAnim"));
    driver->Release({from.x, from.y + stroke});
    driver->Frames();
}

INSTANTIATE_TEST_SUITE_P(Screens, SwipeOnScreenTest,
                         ::testing::Values(Vec2{360, 640}, Vec2{450, 800}, Vec2{390, 844},
                                           Vec2{780, 1688}, Vec2{1170, 2532}, Vec2{720, 1280},
                                           Vec2{1080, 2400}, Vec2{768, 1024}, Vec2{2160, 3840}),
                         [](const ::testing::TestParamInfo<Vec2>& screen) {
                             return std::to_string(static_cast<int>(screen.param.x)) + "x" +
                                    std::to_string(static_cast<int>(screen.param.y));
                         });

// Dragged off the area, brought back over it and lifted there: the card goes back as on any
// release over the area.
TEST_F(CardPaymentTest, LiftedOverTheAreaAfterLeavingItTheCardGoesBack) {
    OpenTerminal();
    OpenSwipeArea();
    const float startZ = Card()->LocalPosition().z;
    const Vec2 from = SwipeStart();
    PressAndMove(from, SwipeLength() * 0.5f, 5);
    ASSERT_GT(Card()->LocalPosition().z, startZ + 0.01f);
    driver->MoveTo({2, from.y});
    driver->Frames();
    driver->MoveTo(from);
    driver->Frames();
    driver->Release(from);
    driver->Frames();
    EXPECT_NEAR(Card()->LocalPosition().z, startZ, 1e-5f);
    EXPECT_TRUE(SwipeArea()->ActiveSelf());
}

struct StationCase {
    int32_t orderedKind;  // the only kind left unlocked, so the customer orders it
    int32_t paidKind;     // the kind when the swipe completes
    const char* clip;     // nullptr: no camera clip and no station
};

class CompletedSwipeTest : public CardPaymentTest,
                           public ::testing::WithParamInterface<StationCase> {
protected:
    // Locks every drink of another kind.
    void UnlockOnly(int32_t kind) {
        bool any = false;
        for (game::Drink& drink : data->AllDrinks) {
            drink.locked = drink.sipiciesID != kind;
            any = any || !drink.locked;
        }
        ASSERT_TRUE(any) << "no drink of kind " << kind;
    }
    static engine::Component* Station(int32_t kind) {
        switch (kind) {
            case 0:
                return game::OneShotDrinkCounter::Instance;
            case 1:
                return game::TwoShotDrinksCounter::Instance;
            case 2:
                return game::ThreeShotDrinksCounter::Instance;
            default:
                return nullptr;
        }
    }
};

TEST_P(CompletedSwipeTest, SendsTheCameraToTheStationOfTheKind) {
    const StationCase& c = GetParam();
    UnlockOnly(c.orderedKind);
    OpenTerminal();
    ASSERT_EQ(GameManager::currentCustomer->sipiciesID, c.orderedKind);
    GameManager::currentCustomer->sipiciesID = c.paidKind;
    std::vector<engine::Node*> stations;
    for (int32_t kind = 0; kind < 3; ++kind) {
        stations.push_back(&Station(kind)->GetNode());
        stations.back()->SetActive(false);
    }
    engine::Component* expected = c.clip ? Station(c.paidKind) : nullptr;
    OpenSwipeArea();
    EXPECT_FALSE(game::ScreenCanvasController::Instance->safeMode->ActiveSelf());

    // A fast swipe passes the end within one frame's move.
    PressAndMove(SwipeStart(), SwipeLength() + 60, 2);
    EXPECT_GT(Card()->LocalPosition().z, game::CreditCardPlaygroundController::kSwipeEndZ);
    EXPECT_FALSE(SwipeArea()->ActiveSelf());
    EXPECT_TRUE(CardClips().IsPlaying("CreditCardResetAnim"));
    EXPECT_TRUE(game::ScreenCanvasController::Instance->safeMode->ActiveSelf());
    if (c.clip) {
        EXPECT_TRUE(CameraClips().IsPlaying(c.clip));
    } else {
        EXPECT_FALSE(CameraClips().IsPlaying());
    }
    for (engine::Node* station : stations)
        EXPECT_EQ(station->ActiveSelf(), expected && station == &expected->GetNode());

    // The reset clip takes the card back to its rest, short of the end of the swipe.
    driver->Release(SwipeStart());
    Frames(60);
    EXPECT_LT(Card()->LocalPosition().z, game::CreditCardPlaygroundController::kSwipeEndZ);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CompletedSwipeTest,
                         ::testing::Values(StationCase{0, 0, "OneShotCounterAnim"},
                                           StationCase{1, 1, "TwoShotCounterAnim"},
                                           // The three-shot station shares the two-shot clip.
                                           StationCase{2, 2, "TwoShotCounterAnim"},
                                           // Any other kind goes nowhere.
                                           StationCase{0, 3, nullptr}));

// On a touch screen only the first finger steers the card.
TEST_F(CardPaymentTest, OnlyTheFirstTouchSteersTheCard) {
    engine::Input& input = engine::Input::Of(*engine);
    input.SetTouchScreen(true);
    OpenTerminal();
    OpenSwipeArea();
    const float startZ = Card()->LocalPosition().z;
    const Vec2 from = SwipeStart();
    input.InjectPointerDown(0, from);
    Frames(1);
    input.InjectPointerDown(1, {from.x + 100, from.y});
    Frames(1);
    input.InjectPointerMove(1, {from.x + 100, from.y + 300});
    Frames(1);
    EXPECT_NEAR(Card()->LocalPosition().z, startZ, 1e-6f);
    input.InjectPointerMove(0, {from.x, from.y + 40});
    Frames(1);
    EXPECT_NEAR(CardOnScreen().y, from.y + 40, 3.0f);
}

}  // namespace
