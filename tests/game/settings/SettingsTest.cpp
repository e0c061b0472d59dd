/*
 * Drives the settings panel by taps and checks that the switch's text, the live audio and haptics
 * state and the file on disk all agree. The fixture starts a day before each test, so the bar and
 * its gear are there to tap. Relaunch restarts the game on the same folder, which shows that a
 * choice is read back and not merely remembered. The later tests also use Save, Load and Decode
 * directly, on good files and on ones that cannot be used.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "platform/audio/Audio.h"
#include "platform/core/Node.h"
#include "platform/driver/UiDriver.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Text.h"
#include "tests/support/BarFixture.h"
#include "tests/support/RecordingOutput.h"

namespace {

using game::GameSettings;

constexpr const char* kGear = "Canvas/Overlay/TopBar/SettingsButton";
constexpr const char* kScreen = "Canvas/Overlay/SettingsPanel/Screen";
constexpr const char* kCard = "Canvas/Overlay/SettingsPanel/Screen/Card/";

class SettingsTest : public BarFixture {
protected:
    void SetUp() override {
        BarFixture::SetUp();
        StartDay();
    }
    // Closes the game and starts it again on the same folder, back at the bar.
    void Relaunch() {
        Restart();
        StartDay();
    }

    // A missing node and one switched off, by itself or by a parent, both count as not shown. The
    // first test sees kScreen in both states, which rules out a mistyped path.
    bool Shown(const std::string& path) const {
        const engine::Node* node = engine->FindNode(path);
        return node && node->ActiveInHierarchy();
    }
    // The row must exist, as nothing here checks for null. The panel need not be open: after a
    // relaunch the states are read without a tap on the gear.
    std::string State(const std::string& row) const {
        return engine->FindNode(kCard + row + "/Switch/State")->GetComponent<engine::Text>()->text;
    }
    // ASSERT_TRUE returns from this helper only, so after a failed tap the test is marked failed
    // but its body runs on.
    void Switch(const std::string& row) { ASSERT_TRUE(driver->Tap(kCard + row + "/Switch")); }
    // Decodes the file itself instead of calling Load, which turns an unusable file into the
    // defaults and would hide a bad write.
    static std::optional<GameSettings> OnDisk() {
        std::ifstream in(GameSettings::SettingsPath());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::string reason;
        return GameSettings::Decode(text, reason);
    }
    engine::Audio& Audio() { return engine::Audio::Of(*engine); }
};

TEST_F(SettingsTest, TheGearOpensTheSwitchesEachAppliesAtOnceAndIsKept) {
    EXPECT_FALSE(Shown(kScreen));
    ASSERT_TRUE(driver->Tap(kGear));
    ASSERT_TRUE(Shown(kScreen));
    for (const char* row : {"SoundEffects", "Music", "Vibration"})
        EXPECT_EQ(State(row), "ON") << row;

    Switch("SoundEffects");
    EXPECT_EQ(State("SoundEffects"), "OFF");
    EXPECT_FALSE(Audio().ChannelOn(engine::SoundChannel::Effects));
    // The flags are sound effects, music and vibration, in that order. The panel is still open
    // here, so the switch saves when pressed and not when the panel closes.
    EXPECT_EQ(OnDisk(), (GameSettings{false, true, true}));
    Switch("Music");
    EXPECT_FALSE(Audio().ChannelOn(engine::SoundChannel::Music));
    Switch("Vibration");
    EXPECT_FALSE(engine::Haptics::Of(*engine).Enabled());
    EXPECT_EQ(OnDisk(), (GameSettings{false, false, false}));
    // Music goes back on so that a mixed state, off, on, off, crosses the restart. A relaunch that
    // set all three alike would fail a check below.
    Switch("Music");
    EXPECT_EQ(State("Music"), "ON");
    EXPECT_TRUE(Audio().ChannelOn(engine::SoundChannel::Music));

    ASSERT_TRUE(driver->Tap(std::string(kCard) + "CloseButton"));
    EXPECT_FALSE(Shown(kScreen));

    Relaunch();
    EXPECT_FALSE(Audio().ChannelOn(engine::SoundChannel::Effects));
    EXPECT_TRUE(Audio().ChannelOn(engine::SoundChannel::Music));
    EXPECT_FALSE(engine::Haptics::Of(*engine).Enabled());
    EXPECT_EQ(State("SoundEffects"), "OFF");
    EXPECT_EQ(State("Vibration"), "OFF");
}

// The first day opens behind a panel that dims the bar; the gear stays within reach.
TEST_F(SettingsTest, TheGearAnswersOverTheFirstDaysPlayPanel) {
    // The flag is set before the scene is loaded again, so that it is in place when the scene
    // starts.
    data->m_FirstOpen = true;
    engine->LoadSceneNow(1);
    Frames(1);
    ASSERT_TRUE(Shown("Canvas/Overlay/PlayButtonPanel"));
    ASSERT_TRUE(driver->Tap(kGear));
    EXPECT_TRUE(Shown(kScreen));
}

// The bar's music and a tap still ringing both stop in the frame the switches are pressed.
TEST_F(SettingsTest, SwitchingSoundOffSilencesEverythingAtOnce) {
    // The audio takes ownership of the output, while the shared record stays readable here.
    auto heard = std::make_shared<Heard>();
    Audio().UseOutput(std::make_unique<RecordingOutput>(heard));
    Frames(1);
    EXPECT_GT(heard->Peak(), 0) << "the bar's music";
    ASSERT_TRUE(driver->Tap(kGear));
    Switch("Music");
    EXPECT_GT(heard->Peak(), 0) << "the switch's tap";
    // This tap would ring like the one before it, so a peak of zero covers its own sound as well.
    Switch("SoundEffects");
    EXPECT_EQ(heard->Peak(), 0);
    Frames(30);
    EXPECT_EQ(heard->Peak(), 0);
}

// Vibration off: the keypad is heard but not felt.
TEST_F(SettingsTest, VibrationOffKeepsTheKeypadStill) {
    ASSERT_TRUE(driver->Tap(kGear));
    Switch("Vibration");
    // Both counts are taken after the two taps, so whatever those asked for is left out and only
    // the Play call is measured.
    const size_t before = engine::Haptics::Of(*engine).Requests().size();
    const size_t asked = Audio().Requests().size();
    Audio().Play("KeypadBeep");
    EXPECT_EQ(engine::Haptics::Of(*engine).Requests().size(), before);
    EXPECT_EQ(Audio().Requests().size(), asked + 1);
}

TEST_F(SettingsTest, TheFileIsReadableJsonThatRoundTrips) {
    // Each value differs from the one before, so a Save that wrote nothing would show at the next
    // Load. The last one is the text compared below.
    for (const GameSettings settings :
         {GameSettings{}, GameSettings{false, true, false}, GameSettings{true, false, true}}) {
        ASSERT_TRUE(GameSettings::Save(settings));
        EXPECT_EQ(GameSettings::Load(), settings);
    }
    std::ifstream in(GameSettings::SettingsPath());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text,
              "{\n  \"soundEffects\": true,\n  \"music\": false,\n  \"vibration\": true\n}\n");
    // Keys it does not know, or lacks, leave the rest as they are.
    std::string reason;
    EXPECT_EQ(GameSettings::Decode(R"({"music": false, "volume": 3})", reason),
              (GameSettings{true, false, true}));
}

// A file that cannot be used gives the defaults, and the next change writes a good one.
TEST_F(SettingsTest, ADamagedFileMeansTheDefaultsAndIsRewrittenOnTheNextChange) {
    const std::string path = GameSettings::SettingsPath();
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // The text is captured by copy because the parameter is gone by the time the loop calls the
    // function; the path outlives the table.
    auto write = [&](std::string text) {
        return [&path, text] { std::ofstream(path, std::ios::binary) << text; };
    };
    // The binary text passes its length, 4, because it begins with a NUL and would otherwise come
    // out empty. Where a string stands for a flag, the valid "music": false is dropped too: one
    // bad flag rejects the whole file. A FIFO without a writer would block a plain open for
    // reading, so the test would hang there.
    const Case cases[] = {
        {"damaged", write("{\"music\": fal")},
        {"empty", write("")},
        {"binary", write(std::string("\0\xff\x13{", 4))},
        {"not an object", write("[false, false, false]")},
        {"a string for a flag", write(R"({"soundEffects": "off", "music": false})")},
        {"a number for a flag", write(R"({"music": 0})")},
        {"null for a flag", write(R"({"vibration": null})")},
        {"too large", write("{\"music\": false, \"pad\": \"" + std::string(5000, 'x') + "\"}")},
        {"deeply nested", write(std::string(2000, '[') + std::string(2000, ']'))},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left and its taps rewrote; mkfifo fails if the path
        // already exists.
        std::filesystem::remove_all(path);
        c.make();
        EXPECT_EQ(GameSettings::Load(), GameSettings{});
        Relaunch();
        EXPECT_TRUE(Audio().ChannelOn(engine::SoundChannel::Music));
        EXPECT_TRUE(engine::Haptics::Of(*engine).Enabled());
        ASSERT_TRUE(driver->Tap(kGear));
        Switch("Music");
        Switch("Vibration");
        // Starting from the defaults, all on, the two taps leave only sound effects on.
        EXPECT_EQ(OnDisk(), (GameSettings{true, false, false}));
    }
}

}  // namespace
