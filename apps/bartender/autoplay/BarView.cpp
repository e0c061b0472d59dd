/*
 * Gives the scripted player its eyes: it looks up the bar's nodes once and then answers questions
 * about their current state. The constructor either finds every required node or throws, so the
 * methods use those pointers without checking them. Labels are read as displayed text and parsed
 * with varying strictness, and an empty result means that the text does not fit. Nothing here runs
 * frames, so the player must ask again after each frame to see a change.
 */
#include "apps/bartender/autoplay/BarView.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace autoplay {

namespace {

// Must match the number of children a glass has before any ice, or CubesIn() miscounts.
constexpr size_t kGlassOwnChildren = 4;  // masker, liquid, ice detector, lemon section

// The whole text as one decimal number, or nothing.
std::optional<int64_t> WholeNumber(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

// The pointers belong to the loaded scene, so the player builds a new view for each day.
BarView::BarView(engine::Engine& engine) : m_engine(engine) {
    playButton = Require("Canvas/Overlay/PlayButtonPanel/PlayButton");
    speechBubble = Require("Canvas/SpeechBubble");
    bubbleDrinkText = Require("Canvas/SpeechBubble/DrinkText");
    orderSlots = {Require("Canvas/OrderPanel/Slot0"), Require("Canvas/OrderPanel/Slot1"),
                  Require("Canvas/OrderPanel/Slot2")};
    terminal = Require("Canvas/SwippingMachine");
    terminalPrice = Require("Canvas/SwippingMachine/Price/Label");
    keypad = Require("Canvas/SwippingMachine/Keypad");
    swipeArea = Require("Canvas/PriceText/CardSwipeArea");
    card = Require("CardTerminal/CreditCard");
    bottlePicker = Require("Canvas/BottleRaycaster");
    bottleRotator = Require("Canvas/BottleRotator");
    stations = {Require("OneShotDrinkCounter"), Require("TwoShotDrinksCounter"),
                Require("ThreeShotDrinksCounter")};
    stickMixer = Require("Canvas/StickMixer");
    lemonControl = Require("Canvas/LemonRotator");
    lemonRating = Require("Canvas/LemonShotText");
    tonicBottle = Require("ThreeShotDrinksCounter/TonicWaterBottle");
    mixer = Require("ThreeShotDrinksCounter/Mixer");
    mixerShaker = Require("Canvas/MixerShaker");
    icePicking = Require("Canvas/IcePicking");
    iceSource = Require("IceSource");
    earnedMoney = Require("Canvas/Overlay/EarnedMoney");
    coins = Require("Canvas/Overlay/EarnedMoney/Coins");
    moneyText = Require("Canvas/Overlay/TopBar/MoneyText");
    dayText = Require("Canvas/Overlay/TopBar/DayText");
    unlockPanel = Require("Canvas/Overlay/DrinkUnlockUI");
    skipButton = Require("Canvas/Overlay/DrinkUnlockUI/SkipButton");
    dayEndPanel = Require("Canvas/Overlay/DayEndPanel");
    nextDayButton = Require("Canvas/Overlay/DayEndPanel/Card/NextDayButton");
    cameraClips = Require("Main Camera")->GetComponent<engine::ClipPlayer>();
    // Checked here because CameraMoving() uses the pointer without a test.
    if (!cameraClips) throw std::runtime_error("the main camera has no clip player");
}

engine::Node* BarView::Require(const char* path) const {
    engine::Node* node = m_engine.FindNode(path);
    if (!node) throw std::runtime_error(std::string("the bar has no node ") + path);
    return node;
}

// A null node counts as not shown, so the result of a Find() can be passed straight in.
bool BarView::Shown(const engine::Node* node) {
    return node && node->ActiveInHierarchy();
}

std::string BarView::Label(const engine::Node& node) {
    // Rich text is tried first, since its markup has to be stripped before the text can be
    // compared or parsed.
    if (const auto* rich = node.GetComponent<engine::RichText>()) return rich->PlainText();
    if (const auto* text = node.GetComponent<engine::Text>()) return text->text;
    return "";
}

// Skips everything before the first digit, a minus sign included, so "-50$" reads 50 here while
// Dollars() reads -50.
std::optional<int> BarView::Number(const engine::Node& node) {
    const std::string text = Label(node);
    size_t begin = 0;
    // The cast matters: isdigit is undefined for negative values, which a plain char can have for
    // non-ASCII bytes.
    while (begin < text.size() && !std::isdigit(static_cast<unsigned char>(text[begin])))
        ++begin;
    if (begin == text.size()) return std::nullopt;
    long long value = 0;
    for (size_t i = begin; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
         ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so `value` never grows enough to overflow and the result fits
        // an int.
        if (value > 1'000'000'000) return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<int64_t> BarView::Whole(const engine::Node& node) {
    return WholeNumber(Label(node));
}

std::optional<int64_t> BarView::Dollars(const engine::Node& node) {
    const std::string text = Label(node);
    // The sign must be the very last character. For "120$" the part before it, "120", must then be
    // a whole number, so "$" alone and "12 $" give nothing.
    if (text.empty() || text.back() != '$') return std::nullopt;
    return WholeNumber(std::string_view(text).substr(0, text.size() - 1));
}

bool BarView::CameraMoving() const {
    return cameraClips->IsPlaying();
}

// The name must match exactly. A slot whose button does not respond is passed over even if its
// name fits, and nullptr means that the drink cannot be ordered now.
engine::Node* BarView::SlotOf(const std::string& drink) const {
    for (engine::Node* slot : orderSlots) {
        const auto* button = slot->GetComponent<engine::Button>();
        engine::Node* name = slot->Find("Name");
        if (button && button->Responsive() && name && Label(*name) == drink) return slot;
    }
    return nullptr;
}

engine::Node* BarView::HighlightedBottle(int32_t kind) const {
    // A kind outside 0 to 2 never indexes the stations and ends in nullptr.
    engine::Node* bottles = kind >= 0 && kind < 3 ? stations[kind]->Find("Bottles") : nullptr;
    for (size_t i = 0; bottles && i < bottles->ChildCount(); ++i) {
        engine::Node* bottle = bottles->Child(i);
        if (Shown(bottle->Find("Highlight"))) return bottle;
    }
    // The tonic stands outside the "Bottles" node, so it is checked separately, and only when no
    // ordinary bottle is lit. The player compares the result with tonicBottle to learn whether the
    // tonic is due.
    return kind == 2 && Shown(tonicBottle->Find("Highlight")) ? tonicBottle : nullptr;
}

engine::Node* BarView::Glass(int32_t kind) const {
    engine::Node* holder = kind >= 0 && kind < 3 ? stations[kind]->Find("GlassHolder") : nullptr;
    // The first child of the holder is taken as the glass; an empty holder gives nullptr.
    return holder && holder->ChildCount() > 0 ? holder->Child(0) : nullptr;
}

int BarView::CubesIn(const engine::Node& glass) {
    const size_t count = glass.ChildCount();
    // A glass with 7 children holds 3 cubes. The comparison comes first because the unsigned
    // subtraction would wrap round below 4.
    return count > kGlassOwnChildren ? static_cast<int>(count - kGlassOwnChildren) : 0;
}

bool BarView::CoinsFlying() const {
    // Looks at each coin's own state, not at its parents', so the player also checks that the
    // earned-money panel is shown.
    for (size_t i = 0; i < coins->ChildCount(); ++i)
        if (coins->Child(i)->ActiveSelf()) return true;
    return false;
}

}  // namespace autoplay
