#include "apps/bartender/autoplay/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "apps/bartender/autoplay/BarView.h"
#include "game/core/GameManager.h"
#include "game/pouring/BottleRotator.h"
#include "game/pouring/IceCubeRaycaster.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/driver/UiDriver.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace autoplay {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kOneShotKind = 0;
constexpr int kTwoShotKind = 1;
constexpr int kThreeShotKind = 2;
constexpr int kCubesPerDrink = 3;
// The longest bottle list a drink may have, with a margin.
constexpr int kMostPours = 8;
// Pixels per frame: a quick upward swipe of the card, a steady downward drag of the bottle.
constexpr float kSwipeStep = 10;
constexpr float kTiltStep = 4;
// Seconds the player looks at the unlock panel before skipping it.
constexpr float kUnlockReadSeconds = 1.5f;
// Stirring: circles of this radius in pixels, this far round per frame.
constexpr float kStirRadius = 40;
constexpr float kStirTurn = 0.3f;
// The lemon is tapped within this many degrees of facing the player.
constexpr float kLemonAim = 12;
// The shake: strokes between these heights (fractions of the screen), pixels per frame.
constexpr float kShakeLow = 0.3f;
constexpr float kShakeHigh = 0.7f;
constexpr float kShakeStep = 40;
// The mixer takes the finger a second after it comes up.
constexpr float kShakeWaitSeconds = 1.0f;

int Seconds(float seconds) {
    return static_cast<int>(seconds / kFrameSeconds + 0.5f);
}

// Writes text as a JSON string literal.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

StuckError::StuckError(std::string step, const std::string& message)
    : std::runtime_error("stuck at step \"" + step + "\": " + message), m_step(std::move(step)) {}

ScriptedPlayer::ScriptedPlayer(engine::Engine& engine, PlayOptions options)
    : m_engine(engine),
      m_options(std::move(options)),
      m_driver(std::make_unique<engine::UiDriver>(engine, kFrameSeconds)) {}

ScriptedPlayer::~ScriptedPlayer() = default;

PlaySummary ScriptedPlayer::Play() {
    const uint64_t startFrame = m_engine.Clock().FrameCount();
    m_engine.LoadSceneNow(0);
    for (int32_t day = 0; day < m_options.days; ++day) {
        WaitForBar();
        PlayDay();
        ++m_summary.days;
        if (day + 1 < m_options.days) StartNextDay();
    }
    m_summary.totalMoney = Money("day end");
    m_summary.frames = m_engine.Clock().FrameCount() - startFrame;
    m_summary.simSeconds = static_cast<double>(m_summary.frames) * kFrameSeconds;
    return m_summary;
}

// The bar (re)loaded and its first frame run: the day has started.
void ScriptedPlayer::WaitForBar() {
    WaitFor("bar", "the bar to load", [&] {
        engine::Node* dayEnd = m_engine.FindNode("Canvas/Overlay/DayEndPanel");
        return m_engine.SceneIndex() == 1 && game::GameManager::Instance && dayEnd &&
               !dayEnd->ActiveInHierarchy();
    });
    Frames();
    m_view = std::make_unique<BarView>(m_engine);
}

void ScriptedPlayer::PlayDay() {
    m_hints.clear();
    if (BarView::Shown(m_view->playButton)) {
        Tap(*m_view->playButton);
        if (BarView::Shown(m_view->playButton))
            throw StuckError("play", "the play button does not start the day");
    }
    for (;;) {
        WaitFor(
            "order", "the next customer's order or the day's end",
            [&] {
                return BarView::Shown(m_view->speechBubble) || BarView::Shown(m_view->dayEndPanel);
            },
            90);
        if (BarView::Shown(m_view->dayEndPanel)) {
            Step("dayend");
            return;
        }
        PlayService();
    }
}

ServiceRecord ScriptedPlayer::ServeOrder() {
    if (!m_view) m_view = std::make_unique<BarView>(m_engine);
    WaitFor("order", "the customer's order", [&] { return BarView::Shown(m_view->speechBubble); });
    ServiceRecord record = TakeOrder();
    if (record.kind < kOneShotKind || record.kind > kThreeShotKind)
        throw StuckError(
            "order", "no station makes drinks of kind " + std::to_string(record.kind) + Where());
    Pay(record);
    if (record.kind == kOneShotKind) MakeOneShotDrink();
    if (record.kind == kTwoShotKind) MakeTwoShotDrink(record);
    if (record.kind == kThreeShotKind) MakeThreeShotDrink();
    return record;
}

void ScriptedPlayer::PlayService() {
    ServiceRecord record = ServeOrder();
    CollectCoins(record);
    ++m_summary.served;
    m_summary.income += record.earned;
    record.hints = std::move(m_hints);
    m_hints.clear();
    if (m_options.onService) m_options.onService(record);
    SkipUnlockPanel();
}

// Reads the order in the speech bubble and presses that drink on the order panel.
ServiceRecord ScriptedPlayer::TakeOrder() {
    ServiceRecord record;
    record.drink = BarView::Label(*m_view->bubbleDrinkText);
    const std::optional<int64_t> day = BarView::Whole(*m_view->dayText);
    if (!day)
        throw StuckError("order",
                         "the day label reads \"" + BarView::Label(*m_view->dayText) + "\"");
    record.day = static_cast<int32_t>(*day);
    record.customer = game::GameManager::remainingCustomers - 1;
    record.kind =
        game::GameManager::currentCustomer ? game::GameManager::currentCustomer->sipiciesID : -1;
    record.totalMoney = Money("order");
    m_current = record;
    Step("order");
    engine::Node* slot = m_view->SlotOf(record.drink);
    if (!slot)
        throw StuckError("order",
                         "no drink on the order panel reads \"" + record.drink + "\"" + Where());
    Tap(*slot);
    return record;
}

// Types the price shown on the terminal, confirms it and swipes the card.
void ScriptedPlayer::Pay(ServiceRecord& record) {
    WaitFor("payment", "the card terminal",
            [&] { return BarView::Shown(m_view->terminalPrice) && !m_view->CameraMoving(); });
    std::optional<int> price = BarView::Number(*m_view->terminalPrice);
    if (!price)
        throw StuckError("payment", "the terminal shows no price: \"" +
                                        BarView::Label(*m_view->terminalPrice) + "\"" + Where());
    record.price = *price;
    m_current.price = *price;
    TypePrice(*price);
    Step("payment");
    WaitFor("payment", "the card to come out for the swipe",
            [&] { return BarView::Shown(m_view->swipeArea); });
    SwipeCard();
}

void ScriptedPlayer::TypePrice(int32_t price) {
    for (char digit : std::to_string(price)) {
        engine::Node* key = m_view->keypad->Find(std::string("Key") + digit);
        if (!key) throw StuckError("payment", std::string("the keypad has no key ") + digit);
        Tap(*key);
    }
    engine::Node* confirm = m_view->keypad->Find("KeySquare");
    if (!confirm) throw StuckError("payment", "the keypad has no confirm key");
    Tap(*confirm);
}

// Puts the finger on the card and swipes up until the payment goes through. The card follows
// the finger, so one stroke pays on every screen; a stroke that ran off the top of the area
// leaves the card where it is, and the next one carries on.
void ScriptedPlayer::SwipeCard() {
    for (int attempt = 0; attempt < 10 && BarView::Shown(m_view->swipeArea); ++attempt) {
        const engine::Rect area = m_driver->ScreenRect(*m_view->swipeArea).value_or(engine::Rect{});
        const std::optional<engine::Vec2> card = OnScreen(m_view->card->WorldPosition());
        if (!card) throw StuckError("payment", "the card is out of view" + Where());
        engine::Vec2 at = *card;
        m_driver->Press(at);
        Frames();
        while (BarView::Shown(m_view->swipeArea) && at.y < area.y + area.height + kSwipeStep) {
            at.y += kSwipeStep;
            m_driver->MoveTo(at);
            Frames();
        }
        m_driver->Release(at);
        Frames();
    }
    if (BarView::Shown(m_view->swipeArea))
        throw StuckError("payment", "swiping the card up did not finish the payment" + Where());
}

void ScriptedPlayer::MakeOneShotDrink() {
    PourBottle(kOneShotKind);
    WaitFor("pour", "the pour to end and the ice step to open",
            [&] { return BarView::Shown(m_view->icePicking) && !m_view->CameraMoving(); });
    DropIce(kOneShotKind);
}

// Pours each bottle the station lights until it opens the stirring; then the ice and the
// lemon.
void ScriptedPlayer::MakeTwoShotDrink(ServiceRecord& record) {
    for (int pours = 0; !BarView::Shown(m_view->stickMixer); ++pours) {
        if (pours == kMostPours)
            throw StuckError("pour", "the station never opened the stirring" + Where());
        PourBottle(kTwoShotKind);
        WaitFor("pour", "the pour to end and the next bottle or the stirring", [&] {
            return BarView::Shown(m_view->stickMixer) || (BarView::Shown(m_view->bottlePicker) &&
                                                          m_view->HighlightedBottle(kTwoShotKind));
        });
    }
    Stir();
    WaitFor("ice", "the ice step to open",
            [&] { return BarView::Shown(m_view->icePicking) && !m_view->CameraMoving(); });
    DropIce(kTwoShotKind);
    GarnishWithLemon(record);
}

// Pours each lit bottle into the mixer, shakes it, drains it into the glass, pours the tonic
// when the tonic bottle lights up, and drops the ice.
void ScriptedPlayer::MakeThreeShotDrink() {
    for (int pours = 0; !BarView::Shown(m_view->mixerShaker); ++pours) {
        if (pours == kMostPours)
            throw StuckError("pour", "the station never brought up the shaker" + Where());
        PourBottle(kThreeShotKind);
        WaitFor("pour", "the pour to end and the next bottle or the shaker", [&] {
            return BarView::Shown(m_view->mixerShaker) ||
                   (BarView::Shown(m_view->bottlePicker) &&
                    m_view->HighlightedBottle(kThreeShotKind));
        });
    }
    ShakeMixer();
    DrainMixer();
    if (m_view->HighlightedBottle(kThreeShotKind) == m_view->tonicBottle) {
        PickBottle(kThreeShotKind);
        TiltBottle();
        Frames(Seconds(0.5f));
        Step("tonic");
    }
    WaitFor("ice", "the ice step to open",
            [&] { return BarView::Shown(m_view->icePicking) && !m_view->CameraMoving(); });
    DropIce(kThreeShotKind);
}

// Holds the mixer and strokes it up and down the screen until it glides back by itself.
void ScriptedPlayer::ShakeMixer() {
    WaitFor("shake", "the mixer to come up for the shake",
            [&] { return BarView::Shown(m_view->mixerShaker) && !m_view->CameraMoving(); });
    Frames(Seconds(kShakeWaitSeconds));
    const engine::Vec2 screen = engine::Screen::Of(m_engine).Size();
    engine::Vec2 at{screen.x / 2, screen.y * kShakeLow};
    float step = kShakeStep;
    m_driver->Press(at);
    Frames();
    for (int frame = 0; BarView::Shown(m_view->mixerShaker); ++frame) {
        if (frame >= Seconds(30)) throw StuckError("shake", "shaking did not end" + Where());
        if (at.y + step > screen.y * kShakeHigh || at.y + step < screen.y * kShakeLow) step = -step;
        at.y += step;
        m_driver->MoveTo(at);
        Frames();
        if (frame == 20) Step("shake");
    }
    m_driver->Release(at);
    Frames();
}

// Tilts the mixer over the glass once it has come there, then waits for the drain to end in
// the tonic's highlight or the ice step.
void ScriptedPlayer::DrainMixer() {
    m_bottle = m_view->mixer;
    TiltBottle();
    Frames(Seconds(0.5f));
    Step("drain");
    WaitFor("drain", "the drain to end", [&] {
        return BarView::Shown(m_view->icePicking) ||
               m_view->HighlightedBottle(kThreeShotKind) == m_view->tonicBottle;
    });
}

void ScriptedPlayer::PourBottle(int32_t kind) {
    PickBottle(kind);
    TiltBottle();
    Frames(Seconds(0.5f));
    Step("pour");
}

// Taps the glowing bottle on the screen, a little higher if the first tap misses it.
void ScriptedPlayer::PickBottle(int32_t kind) {
    WaitFor("pick", "the station to highlight a bottle", [&] {
        return BarView::Shown(m_view->bottlePicker) && !m_view->CameraMoving() &&
               m_view->HighlightedBottle(kind);
    });
    Step("pick");
    engine::Node* bottle = m_view->HighlightedBottle(kind);
    for (float up : {0.0f, 0.06f, 0.12f, -0.04f}) {
        std::optional<engine::Vec2> at = OnScreen(bottle->WorldPosition() + engine::Vec3{0, up, 0});
        if (!at) continue;
        m_driver->Tap(*at);
        NoteHint();
        if (!BarView::Shown(m_view->bottlePicker)) {
            m_bottle = bottle;
            return;
        }
    }
    throw StuckError(
        "pick", "taps on the highlighted bottle " + bottle->Name() + " picked nothing" + Where());
}

// Drags down the screen until the bottle tilts far enough to pour; a release springs the
// bottle back, so each try is one long drag.
void ScriptedPlayer::TiltBottle() {
    WaitFor("tilt", "the picked bottle to come forward", [&] {
        const auto* clips = m_bottle->GetComponent<engine::ClipPlayer>();
        const auto* rotator = m_view->bottleRotator->GetComponent<game::BottleRotator>();
        return BarView::Shown(m_view->bottleRotator) && rotator->Enabled() &&
               !m_view->CameraMoving() && !(clips && clips->IsPlaying());
    });
    const engine::Vec2 screen = engine::Screen::Of(m_engine).Size();
    for (int attempt = 0; attempt < 3 && BarView::Shown(m_view->bottleRotator); ++attempt) {
        engine::Vec2 at{screen.x / 2, screen.y * 0.85f};
        m_driver->Press(at);
        Frames();
        for (int moves = 1; BarView::Shown(m_view->bottleRotator) && at.y > screen.y * 0.08f;
             ++moves) {
            at.y -= kTiltStep;
            m_driver->MoveTo(at);
            Frames();
            if (moves == 30 && attempt == 0) Step("tilt");
        }
        m_driver->Release(at);
        Frames();
    }
    if (BarView::Shown(m_view->bottleRotator))
        throw StuckError("tilt",
                         "dragging down did not tilt the bottle far enough to pour" + Where());
}

// Stirs in circles round the middle of the screen until the stick is put away.
void ScriptedPlayer::Stir() {
    WaitFor("stir", "the camera to reach the stirring",
            [&] { return BarView::Shown(m_view->stickMixer) && !m_view->CameraMoving(); });
    const engine::Vec2 screen = engine::Screen::Of(m_engine).Size();
    const engine::Vec2 middle{screen.x / 2, screen.y / 2};
    engine::Vec2 at{middle.x + kStirRadius, middle.y};
    m_driver->Press(at);
    Frames();
    for (int frame = 1; BarView::Shown(m_view->stickMixer); ++frame) {
        if (frame > Seconds(20))
            throw StuckError("stir", "20 s of stirring did not finish it" + Where());
        const float angle = static_cast<float>(frame) * kStirTurn;
        at = {middle.x + kStirRadius * std::cos(angle), middle.y + kStirRadius * std::sin(angle)};
        m_driver->MoveTo(at);
        Frames();
        if (frame == Seconds(1)) Step("stir");
    }
    m_driver->Release(at);
    Frames();
}

// Watches the turning lemon and taps as it faces the player, for a "PERFECT".
void ScriptedPlayer::GarnishWithLemon(ServiceRecord& record) {
    engine::Node* glass = m_view->Glass(kTwoShotKind);
    engine::Node* section = glass ? glass->Find("LemonSection") : nullptr;
    if (!section) throw StuckError("lemon", "the glass has no lemon" + Where());
    WaitFor("lemon", "the lemon to turn", [&] {
        return BarView::Shown(m_view->lemonControl) && BarView::Shown(section) &&
               BarView::Shown(m_view->lemonControl->Child(0)) && !m_view->CameraMoving();
    });
    Step("lemon");
    WaitFor("lemon", "the lemon to face the player", [&] {
        return std::abs(engine::EulerAngles(section->LocalRotation()).y - 180) < kLemonAim;
    });
    Tap(*m_view->lemonControl);
    WaitFor("lemon", "the lemon's rating", [&] { return BarView::Shown(m_view->lemonRating); });
    record.garnish = BarView::Label(*m_view->lemonRating);
}

void ScriptedPlayer::DropIce(int32_t kind) {
    engine::Node* glass = m_view->Glass(kind);
    if (!glass) throw StuckError("ice", "no glass at the station" + Where());
    for (int attempt = 0; attempt < 3 * kCubesPerDrink && BarView::CubesIn(*glass) < kCubesPerDrink;
         ++attempt)
        DropCube(*glass);
    if (BarView::CubesIn(*glass) < kCubesPerDrink)
        throw StuckError("ice", std::to_string(BarView::CubesIn(*glass)) +
                                    " ice cubes in the glass after many drops" + Where());
    Step("ice");
}

// Takes a cube from the ice source, drags it above the glass and lets go; true when it
// dropped in.
bool ScriptedPlayer::DropCube(engine::Node& glass) {
    const int before = BarView::CubesIn(glass);
    const std::optional<engine::Vec2> source =
        OnScreen(m_view->iceSource->WorldPosition() + engine::Vec3{0, 0.05f, 0});
    const std::optional<engine::Vec2> drop = OnScreen(DropPointAbove(glass));
    if (!source || !drop) throw StuckError("ice", "the ice or the glass is out of view" + Where());
    m_driver->Drag(*source, *drop, 12);
    NoteHint();
    for (int frame = 0; frame < Seconds(2) && BarView::CubesIn(glass) == before; ++frame)
        Frames();
    return BarView::CubesIn(glass) > before;
}

// The money label grows coin by coin; the panel goes when the last coin has landed.
void ScriptedPlayer::CollectCoins(ServiceRecord& record) {
    WaitFor("coins", "the coins of the earned money",
            [&] { return BarView::Shown(m_view->earnedMoney) && m_view->CoinsFlying(); });
    Step("coins");
    WaitFor("coins", "the last coin to land", [&] { return !BarView::Shown(m_view->earnedMoney); });
    const int64_t money = Money("coins");
    record.earned = money - record.totalMoney;
    record.totalMoney = money;
}

void ScriptedPlayer::SkipUnlockPanel() {
    WaitFor("unlock", "the unlock panel, the next customer or the day's end", [&] {
        return BarView::Shown(m_view->unlockPanel) || BarView::Shown(m_view->speechBubble) ||
               BarView::Shown(m_view->dayEndPanel);
    });
    if (!BarView::Shown(m_view->unlockPanel)) return;
    WaitFor("unlock", "the camera to reach the unlock panel",
            [&] { return !m_view->CameraMoving(); });
    Frames(Seconds(kUnlockReadSeconds));
    Step("unlock");
    for (int attempt = 0; attempt < 3 && BarView::Shown(m_view->unlockPanel); ++attempt)
        Tap(*m_view->skipButton);
    if (BarView::Shown(m_view->unlockPanel))
        throw StuckError("unlock", "the skip button does not close the unlock panel" + Where());
}

// Presses the day-end panel's button; the bar reloads at the end of that frame.
void ScriptedPlayer::StartNextDay() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        engine::Node* button = m_engine.FindNode("Canvas/Overlay/DayEndPanel/Card/NextDayButton");
        if (!button || !button->ActiveInHierarchy()) break;
        m_view.reset();
        Tap(*button);
    }
    m_view.reset();
}

template <class Condition>
void ScriptedPlayer::WaitFor(const char* step, const char* what, Condition condition,
                             float seconds) {
    const int limit = Seconds(seconds);
    for (int frame = 0; !condition(); ++frame) {
        if (frame >= limit)
            throw StuckError(step, "waited " + std::to_string(static_cast<int>(seconds)) +
                                       " s for " + what + Where());
        Frames();
    }
}

void ScriptedPlayer::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        m_driver->Frames(1);
        NoteHint();
    }
}

// What the player sees of the tutorial: the hand on the screen and the hint it gives.
void ScriptedPlayer::NoteHint() {
    const game::TutorialCanvasContoller* tutorial = game::TutorialCanvasContoller::Instance;
    if (!tutorial || !tutorial->hand || !tutorial->hand->GetNode().ActiveInHierarchy()) return;
    if (std::find(m_hints.begin(), m_hints.end(), tutorial->tutorialID) == m_hints.end())
        m_hints.push_back(tutorial->tutorialID);
}

void ScriptedPlayer::Tap(const engine::Node& node) {
    std::optional<engine::Rect> rect = m_driver->ScreenRect(node);
    if (!rect) throw StuckError("tap", node.Path() + " has no place on the screen");
    m_driver->Tap(rect->Center());
    NoteHint();
}

void ScriptedPlayer::Step(const char* step) {
    if (m_options.onStep) m_options.onStep(step);
}

int64_t ScriptedPlayer::Money(const char* step) const {
    const std::optional<int64_t> money = BarView::Dollars(*m_view->moneyText);
    if (!money)
        throw StuckError(
            step, "the money label reads \"" + BarView::Label(*m_view->moneyText) + "\"" + Where());
    return *money;
}

std::optional<engine::Vec2> ScriptedPlayer::OnScreen(engine::Vec3 world) const {
    return m_driver->ScreenPoint(world);
}

// Straight above the glass, at the depth the ice control holds cubes: let go there, a cube
// falls in.
engine::Vec3 ScriptedPlayer::DropPointAbove(const engine::Node& glass) const {
    const engine::Camera* camera = engine::Camera::Main(m_engine);
    const auto* ice = m_view->icePicking->GetComponent<game::IceCubeRaycaster>();
    if (!camera || !ice) throw StuckError("ice", "no main camera or ice control" + Where());
    const engine::Vec3 eye = camera->GetNode().WorldPosition();
    const engine::Vec3 forward = camera->GetNode().Forward();
    const engine::Vec3 at = glass.WorldPosition();
    if (std::abs(forward.y) < 1e-3f) return at + engine::Vec3{0, 0.2f, 0};
    const float depthAtFloor = engine::Dot(forward, engine::Vec3{at.x, 0, at.z} - eye);
    return {at.x, (ice->cameraDepth - depthAtFloor) / forward.y, at.z};
}

std::string ScriptedPlayer::Where() const {
    if (m_current.day == 0) return "";
    return " (day " + std::to_string(m_current.day) + ", customer " +
           std::to_string(m_current.customer) + ")";
}

std::string ServiceJson(const ServiceRecord& r) {
    std::string json =
        "{\"day\":" + std::to_string(r.day) + ",\"customer\":" + std::to_string(r.customer) +
        ",\"drink\":" + Quoted(r.drink) + ",\"kind\":" + std::to_string(r.kind) +
        ",\"price\":" + std::to_string(r.price) + ",\"earned\":" + std::to_string(r.earned) +
        ",\"totalMoney\":" + std::to_string(r.totalMoney);
    if (!r.garnish.empty()) json += ",\"garnish\":" + Quoted(r.garnish);
    json += ",\"hints\":[";
    for (size_t i = 0; i < r.hints.size(); ++i)
        json += (i ? "," : "") + std::to_string(r.hints[i]);
    return json + "]}";
}

std::string SummaryJson(const PlaySummary& s) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", s.simSeconds);
    return "{\"days\":" + std::to_string(s.days) + ",\"served\":" + std::to_string(s.served) +
           ",\"income\":" + std::to_string(s.income) +
           ",\"totalMoney\":" + std::to_string(s.totalMoney) +
           ",\"frames\":" + std::to_string(s.frames) + ",\"simSeconds\":" + seconds + "}";
}

}  // namespace autoplay
