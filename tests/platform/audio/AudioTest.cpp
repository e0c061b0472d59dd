/*
 * Checks the sound bank, the synthesis and the mixing of voices, without a real device. Most tests
 * build an engine over a temporary asset folder, install a RecordingOutput through Listen, make
 * requests and run a frame, then read the peak of what was written to the shared Heard record. The
 * two synthesis tests skip the mixer and look at rendered samples directly. Requests are logged
 * apart from what is audible, so a sound can be counted and still be silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/assets/LoadContext.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"
#include "tests/support/RecordingOutput.h"
#include "tests/support/TempAssets.h"

namespace {

// Where the engine looks for the bank; load errors have to name this path.
constexpr const char* kBankFile = "resources/Audio/Sounds.json";

// A small bank: a beep that vibrates, a long tone, an effect loop and a music loop.
const char* kBank = R"({"sounds": [
  {"name": "Beep", "vibrate": 20, "layers": [{"duration": 0.05, "frequency": 1000, "volume": 0.5}]},
  {"name": "Long", "layers": [{"wave": "square", "duration": 2, "frequency": 200, "volume": 0.5}]},
  {"name": "Hiss", "loop": true, "layers": [{"wave": "noise", "duration": 1, "lowpass": 2000,
                                              "attack": 0, "release": 0}]},
  {"name": "Tune", "channel": "music", "loop": true,
   "layers": [{"wave": "triangle", "duration": 1, "frequency": 300, "volume": 0.4}]}
]})";

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { Open(kBank); }

    // Replaces both folder and engine, so a test can call it again to try another bank. The bank
    // is written before the engine is made.
    void Open(const std::string& bank) {
        assets = std::make_unique<TempAssets>();
        assets->Write(kBankFile, bank);
        engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.assetRoot = assets->Root()});
    }
    // The first call for an engine reads the bank, so a faulty bank throws here and not in Open.
    engine::Audio& Audio() { return engine::Audio::Of(*engine); }
    // Until this is called the engine runs without an output. The record is shared, so the test
    // can still read it after the output has been handed over.
    void Listen() { Audio().UseOutput(std::make_unique<RecordingOutput>(heard)); }
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i)
            engine->RunFrame(1.0f / 60);
    }

    // Members are destroyed in reverse order, so the engine goes before the folder that it reads
    // from.
    std::unique_ptr<TempAssets> assets;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(AudioTest, AMistakeInTheBankNamesTheFileAndTheElement) {
    struct Case {
        const char* sounds;
        const char* where;
    };
    // Each path points at the element at fault: a bad value at its field, an unknown field at the
    // sound that holds it, and a repeated name at the second sound. An empty layer is valid, so it
    // adds no error of its own.
    const Case cases[] = {
        {R"([{"name": "A", "layers": [{"wave": "buzz"}]}])", "/sounds/0/layers/0/wave"},
        {R"([{"name": "A", "layers": [{"duration": -1}]}])", "/sounds/0/layers/0/duration"},
        {R"([{"name": "A", "layers": [{"duration": 40}]}])", "/sounds/0/layers/0/duration"},
        {R"([{"name": "A", "layers": [{"frequency": 0}]}])", "/sounds/0/layers/0/frequency"},
        {R"([{"name": "A", "layers": []}])", "/sounds/0/layers"},
        {R"([{"name": "A", "channel": "voice", "layers": [{}]}])", "/sounds/0/channel"},
        {R"([{"name": "A", "vibrate": 5000, "layers": [{}]}])", "/sounds/0/vibrate"},
        {R"([{"name": "A", "layers": [{}]}, {"name": "A", "layers": [{}]}])", "/sounds/1"},
        {R"([{"name": "A", "pitch": 3, "layers": [{}]}])", "/sounds/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sounds);
        Open(std::string(R"({"sounds": )") + c.sounds + "}");
        try {
            Audio();
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "the bank was accepted";
        } catch (const engine::LoadError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(kBankFile), std::string::npos) << message;
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
        }
    }
}

TEST_F(AudioTest, SynthesisGivesTheAuthoredPitchLengthAndLevel) {
    engine::SoundDefinition tone;
    // Without attack and release the level is not shaped at either end, so the peak is the full
    // amplitude.
    tone.layers.push_back(
        {.wave = "sine", .duration = 0.5f, .frequency = 441, .attack = 0, .release = 0});
    const std::vector<float> samples = engine::SoundSynth::Render(tone, engine::Audio::kSampleRate);
    ASSERT_EQ(samples.size(), engine::Audio::kSampleRate / 2u);
    int rises = 0;
    // Each cycle crosses from negative to non-negative once: 441 Hz * 0.5 s = 220.5 cycles. The
    // tolerance of 1 covers the half cycle and the start at zero.
    for (size_t i = 1; i < samples.size(); ++i)
        rises += samples[i - 1] < 0 && samples[i] >= 0;
    EXPECT_NEAR(rises, 220, 1);
    const float peak =
        std::abs(*std::max_element(samples.begin(), samples.end(),
                                   [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(peak, 1.0f, 0.01f);
}

// A loop is cut so that its last sample runs on into its first without a click.
TEST_F(AudioTest, ALoopRunsOnFromItsEndIntoItsStart) {
    engine::SoundDefinition hum;
    hum.loop = true;
    hum.layers.push_back(
        {.wave = "saw", .duration = 1, .frequency = 97, .attack = 0, .release = 0});
    const std::vector<float> samples = engine::SoundSynth::Render(hum, engine::Audio::kSampleRate);
    // The exact length is left open because a loop is cut shorter than its authored second.
    ASSERT_GT(samples.size(), 1000u);
    // A saw climbs by 2, from -1 to 1, in each of its 97 cycles per second. The seam may be a few
    // such steps wide, far less than an audible jump.
    const float step = 2.0f * 97 / engine::Audio::kSampleRate;  // one sample's rise of the saw
    EXPECT_LT(std::abs(samples.front() - samples.back()), 4 * step);
}

TEST_F(AudioTest, ASoundIsHeardForItsLengthThenSilence) {
    Listen();
    Frames();
    EXPECT_EQ(heard->Peak(), 0);
    Audio().Play("Beep");
    Frames();
    // Samples are 16-bit, so a volume of 0.5 peaks near 16383.
    EXPECT_NEAR(heard->Peak(), 0.5 * 32767, 400);
    Frames(3);  // 50 ms ends within the next two frames
    EXPECT_EQ(heard->Peak(), 0);
    EXPECT_EQ(Audio().Requests().size(), 1u);
}

TEST_F(AudioTest, SwitchingAChannelOffSilencesItsVoicesAtOnce) {
    Listen();
    Audio().Play("Long");
    Audio().StartLoop("Hiss");
    Audio().StartLoop("Tune");
    Frames();
    ASSERT_GT(heard->Peak(), 0);
    Audio().SetChannelOn(engine::SoundChannel::Effects, false);
    Audio().SetChannelOn(engine::SoundChannel::Music, false);
    Frames();
    EXPECT_EQ(heard->Peak(), 0);
    // Requests made while the channel is off are not saved up for later.
    Audio().Play("Beep");
    Frames();
    EXPECT_EQ(heard->Peak(), 0) << "a sound asked for while muted";
    // Back on, the loops go on; the one-shots that were cut stay gone.
    Audio().SetChannelOn(engine::SoundChannel::Music, true);
    Frames();
    EXPECT_GT(heard->Peak(), 0);
    EXPECT_TRUE(Audio().LoopPlaying("Tune"));
    // LoopPlaying is false for a loop that is still wanted but whose channel is off.
    EXPECT_FALSE(Audio().LoopPlaying("Hiss"));
    // With the music gone, whatever is heard next must come from the effects channel.
    Audio().StopLoop("Tune");
    Audio().SetChannelOn(engine::SoundChannel::Effects, true);
    Frames();
    EXPECT_GT(heard->Peak(), 0) << "the effect loop comes back";
    Audio().StopLoop("Hiss");
    Frames();
    // The long tone lasts 2 s and just a few frames have passed, so silence here also proves that
    // it was not revived.
    EXPECT_EQ(heard->Peak(), 0);
}

TEST_F(AudioTest, ALoopFollowsItsVolumeAndStartsOnce) {
    Listen();
    Audio().StartLoop("Hiss", 1.0f);
    Frames();
    const int full = heard->Peak();
    // Starting a running loop again just sets its volume, which is why a single request is logged
    // at the end.
    Audio().StartLoop("Hiss", 0.25f);
    Frames();
    // Noise peaks vary from frame to frame, so the bound is half the full peak rather than an
    // exact quarter.
    EXPECT_LT(heard->Peak(), full / 2);
    EXPECT_GT(heard->Peak(), 0);
    Audio().SetLoopVolume("Hiss", 0);
    Frames();
    EXPECT_EQ(heard->Peak(), 0);
    EXPECT_EQ(Audio().Requests().size(), 1u);
}

// Headless frames move a loop on by their time; a device installed later takes it up there.
TEST_F(AudioTest, ALoopMovedOnWithoutAnOutputPlaysOnWhenOneComes) {
    Audio().StartLoop("Hiss");
    Frames(59);  // just short of its second, inside the cross-fade that the loop cuts off
    Listen();
    Frames();
    EXPECT_GT(heard->Peak(), 0);
}

TEST_F(AudioTest, PausedNothingIsMixedAndTheOutputStops) {
    Listen();
    Audio().StartLoop("Tune");
    Frames();
    // The count must not move during the pause: nothing is written, not even silence.
    const size_t writes = heard->writes;
    Audio().SetPaused(true);
    Frames(5);
    EXPECT_TRUE(heard->paused);
    EXPECT_EQ(heard->writes, writes);
    Audio().SetPaused(false);
    Frames();
    EXPECT_FALSE(heard->paused);
    EXPECT_GT(heard->Peak(), 0);
}

// Sounds asked for while the device took nothing are not all heard at once when it starts.
TEST_F(AudioTest, ADeviceThatStartsLateHearsOnlyWhatIsStillDue) {
    Listen();
    heard->stalled = true;
    Audio().Play("Beep");
    Audio().StartLoop("Tune");
    // One second passes, far longer than the 50 ms beep, so the beep is over before the device
    // takes anything.
    Frames(60);
    Audio().Play("Long");
    heard->stalled = false;
    Frames();
    const int both = heard->Peak();
    Audio().StopLoop("Tune");
    Frames();
    EXPECT_GT(both, heard->Peak()) << "the loop goes on";
    EXPECT_NEAR(heard->Peak(), 0.5 * 32767, 400) << "the long tone alone; the beep is dropped";
}

// Many sounds at once: the oldest give way and the mix stays within range.
TEST_F(AudioTest, CrowdedSoundsStayWithinTheVoicesAndTheRange) {
    Listen();
    for (int i = 0; i < 40; ++i)
        Audio().Play("Long");
    Frames();
    // Forty tones at 0.5 would add up far beyond full scale. The mix is limited to the largest
    // 16-bit value instead of wrapping round to the opposite sign.
    EXPECT_EQ(heard->Peak(), 32767);
    EXPECT_EQ(Audio().Requests().size(), 40u);
}

// Vibration has its own switch: a muted sound still vibrates.
TEST_F(AudioTest, ASoundThatVibratesDoesSoOnlyWhileVibrationIsOn) {
    Audio().SetChannelOn(engine::SoundChannel::Effects, false);
    Audio().Play("Beep");  // noted; no motor yet
    engine::Haptics& haptics = engine::Haptics::Of(*engine);
    int felt = 0;
    haptics.SetMotor([&](int ms) { felt += ms; });
    Audio().Play("Beep");
    haptics.SetEnabled(false);
    Audio().Play("Beep");
    // The first request had no motor to drive but was noted; the second ran the motor for 20 ms;
    // the third came with vibration off and was not noted.
    EXPECT_EQ(haptics.Requests().size(), 2u);
    EXPECT_EQ(felt, 20);
}

TEST_F(AudioTest, AnAssetFolderWithoutSoundsPlaysSilently) {
    assets = std::make_unique<TempAssets>();
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{.assetRoot = assets->Root()});
    Listen();
    Audio().Play("Beep");
    Audio().StartLoop("Tune");
    Frames();
    EXPECT_EQ(heard->Peak(), 0);
    // Names that no bank defines are still logged as requests.
    EXPECT_EQ(Audio().Requests().size(), 2u);
}

}  // namespace
