/*
 * Measures the labels of the bar's canvas at a range of screen sizes and checks that their texts
 * stay inside their rectangles. ChangingTexts pairs the labels that the game rewrites with sample
 * strings, mostly the longest or most extreme ones, and CollectLabels gathers the labels from the
 * node tree. The test sets a screen size, lays the canvas out again and passes label and text to
 * ExpectFits. That order matters, since the rectangles are read from the last layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "game/core/CanvasController.h"
#include "game/core/DayEndController.h"
#include "game/core/GameManager.h"
#include "game/core/LabelText.h"
#include "game/core/ScreenCanvasController.h"
#include "game/core/SettingsController.h"
#include "game/payment/DrinkUnlockController.h"
#include "game/payment/EarnedMoneyController.h"
#include "game/payment/SwippingMachineController.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "tests/support/BarFixture.h"

namespace {

using engine::Vec2;
using game::CanvasController;
using game::GameManager;

// Portrait screens in drawing-buffer pixels, from a small phone to the largest screen, with
// tall phones at pixel ratios 1 to 3 and a tablet.
const Vec2 kScreens[] = {{360, 640},  {450, 800},   {390, 844},  {780, 1688}, {1170, 2532},
                         {720, 1280}, {1080, 2400}, {768, 1024}, {2160, 3840}};

// Every label of the bar's canvas, with every text the game writes into it, drawn the way
// the renderer draws it: it must fit its rectangle on every screen.
class LabelFitTest : public BarFixture {
protected:
    // The day has to be started here, because ChangingTexts and the test reach their labels
    // through the singletons of the running scene.
    void SetUp() override {
        BarFixture::SetUp();
        StartDay();
        engine::Assets& assets = engine->GetAssets();
        // The order counts: the regular face goes first, the bold one second.
        faces = {assets.Load<engine::Font>("Fonts/Regular"),
                 assets.Load<engine::Font>("Fonts/Bold")};
    }

    // What the game may write into each label that shows changing text; the others show
    // what is authored.
    std::map<engine::Text*, std::vector<std::string>> ChangingTexts() const {
        std::vector<std::string> names, money, days;
        // The highest price stands for the widest one, as it has at least as many digits as the
        // others.
        int32_t dearest = 0;
        for (const game::Drink& drink : data->AllDrinks) {
            names.push_back(drink.drinkName);
            dearest = std::max(dearest, drink.drinkPrice);
        }
        // The two limits give the longest amounts: INT_MIN has ten digits and a minus sign. Zero
        // covers the short end.
        for (int64_t dollars : {int64_t{0}, int64_t{INT_MIN}, int64_t{INT_MAX}})
            money.push_back(game::LabelText::Money(dollars));
        for (int32_t day : {1, INT_MIN, INT_MAX})
            days.push_back(game::LabelText::Day(day));
        // Keyed by label, so assigning to the same label twice would replace its first list of
        // texts.
        std::map<engine::Text*, std::vector<std::string>> texts;
        CanvasController& canvas = *CanvasController::Instance;
        texts[canvas.speechBubbleDrinkText] = names;
        for (engine::RichText* slot : game::ScreenCanvasController::Instance->drinkNameTextArray)
            texts[slot] = names;
        texts[canvas.drinkUnlockUI->GetComponent<game::DrinkUnlockController>()->drinkNameText] =
            names;
        texts[GameManager::Instance->totalmoneyText] = money;
        texts[GameManager::Instance->currentDayText] = days;
        auto* dayEnd = CanvasController::endDayObject->GetComponent<game::DayEndController>();
        texts[dayEnd->nextDayAgentaText] = days;
        texts[dayEnd->earnedMoneyText] = money;
        texts[GameManager::Instance->earnedMoneyIcon->GetComponent<game::EarnedMoneyController>()
                  ->earnedMoneyText] = money;
        auto* terminal =
            canvas.swippingMachineCanvas->GetComponent<game::SwippingMachineController>();
        // The wording is spelled out here and not taken from the game, so a change to the
        // terminal's text needs the same change here.
        texts[terminal->priceText] = {"Price: " + std::to_string(dearest) + "$"};
        // The price, and a long wrong entry (typing has no length limit).
        texts[terminal->screenText] = {std::to_string(dearest), "123456789012345678901234"};
        texts[CanvasController::lemonShotText] = {"PERFECT", "GOOD", "RIDICULOUS"};
        const auto* settings = engine->FindNode("Canvas/Overlay/SettingsPanel")
                                   ->GetComponent<game::SettingsController>();
        for (engine::Text* state :
             {settings->soundEffectsState, settings->musicState, settings->vibrationState})
            texts[state] = {"ON", "OFF"};
        return texts;
    }

    // Walks depth first and adds to out, a node's own labels before those of its children. Active
    // state is not looked at, so closed panels are measured too. The cast also finds RichText,
    // which derives from Text. The pointers are borrowed from the nodes.
    static void CollectLabels(engine::Node& node, std::vector<engine::Text*>& out) {
        for (const auto& component : node.Components())
            if (auto* label = dynamic_cast<engine::Text*>(component.get())) out.push_back(label);
        for (const auto& child : node.Children())
            CollectLabels(*child, out);
    }

    // Checks the label with `text` at the size the renderer draws it.
    void ExpectFits(engine::Text& label, const std::string& text) {
        // The copy comes first because text may refer to label.text itself, as it does for
        // authored labels. It is put back at the end, so the next screen starts from the authored
        // text again.
        const std::string authored = label.text;
        label.text = text;
        const engine::Rect box = label.Rect()->LocalRect();
        const std::vector<engine::TextRun> runs = engine::LabelRuns(label, faces, box.Size());
        const Vec2 drawn = engine::MeasureText(runs, faces, box.width);
        // The margin absorbs float rounding: in a box 100 wide, 100.005 passes and 100.02 fails.
        EXPECT_TRUE(drawn.x <= box.width + 0.01f && drawn.y <= box.height + 0.01f)
            << '"' << text << "\" takes " << drawn.x << "x" << drawn.y << " in a box of "
            << box.width << "x" << box.height;
        label.text = authored;
    }

    engine::FontFaces faces;
};

TEST_F(LabelFitTest, EveryTextFitsItsLabelOnEveryScreen) {
    std::vector<engine::Text*> labels;
    CollectLabels(CanvasController::Instance->GetNode(), labels);
    // Guards against a walk that finds few or no labels, with which the loops below would pass
    // without testing much.
    ASSERT_GT(labels.size(), 30u);
    const auto changing = ChangingTexts();
    // The loops run over labels, so a changing label outside the canvas tree would be skipped
    // silently without this check.
    for (const auto& [label, texts] : changing)
        ASSERT_NE(std::find(labels.begin(), labels.end(), label), labels.end());
    for (Vec2 size : kScreens) {
        engine::Screen::Of(*engine).SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        // Without a new layout the boxes would still have the size of the screen before.
        CanvasController::Instance->GetNode().GetComponent<engine::Canvas>()->Layout();
        for (engine::Text* label : labels) {
            SCOPED_TRACE(label->GetNode().Path() + " on " +
                         std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            auto found = changing.find(label);
            // A label the game does not rewrite is measured with its authored text only.
            if (found == changing.end()) {
                ExpectFits(*label, label->text);
                continue;
            }
            for (const std::string& text : found->second)
                ExpectFits(*label, text);
        }
    }
}

}  // namespace
