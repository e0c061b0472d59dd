#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/SaveSystem.h"
#include "platform/analytics/Analytics.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "tests/support/BarFixture.h"

using game::GameManager;

namespace {

// The real start-up scene: it restores the save into the record that the bar then plays.
class StartUp : public BarFixture {
protected:
    void SetUp() override {
        BarFixture::SetUp();
        GameManager::gameplayData = nullptr;  // as at launch: the bar finds it by name
        m_previous = &engine::Analytics::Instance();
        engine::Analytics::Use(analytics);
    }
    void TearDown() override {
        engine::Analytics::Use(*m_previous);
        BarFixture::TearDown();
    }

    engine::LocalAnalytics analytics;

private:
    engine::Analytics* m_previous = nullptr;
};

}  // namespace

TEST_F(StartUp, RestoresTheSaveIntoTheRecordTheBarPlays) {
    game::GameplayData played = *data;
    played.day = 7;
    played.dailyCustomer = 2;
    played.totalMoney = 1500;
    played.AllDrinks[3].locked = false;
    played.AllDrinks[4].procces = 50;
    game::SaveSystem::SaveGame(played);

    engine->LoadSceneNow(0);
    EXPECT_EQ(data->day, 7);  // restored on creation
    Frames(2);                // the first frame loads the bar; the bar's first frame
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::gameplayData, data);
    EXPECT_EQ(game::SaveData(*data), game::SaveData(played));
    EXPECT_EQ(GameManager::Instance->customers.size(), 2u);
    EXPECT_EQ(GameManager::Instance->currentDayText->text, "07");
    EXPECT_EQ(GameManager::Instance->totalmoneyText->text, "1500$");
    EXPECT_EQ(GameManager::unlockedDrinks, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(analytics.Initializations(), 1);
}

// A save that cannot be read at start (here a read that fails with EIO, for root too) may be
// good progress behind a passing fault: the game starts as authored, leaves the file alone
// and does not write over it when the player leaves.
TEST_F(StartUp, ASaveThatCannotBeReadIsNotWrittenOverOnQuit) {
    std::filesystem::create_symlink("/proc/self/mem", SavePath());
    const game::SaveData authored(*data);
    testing::internal::CaptureStderr();
    engine->LoadSceneNow(0);
    Frames(2);
    ASSERT_NE(GameManager::Instance, nullptr);
    engine->SendPause(true);
    engine->SendQuit();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(game::SaveData(*data), authored);
    EXPECT_TRUE(std::filesystem::is_symlink(SavePath()));
    EXPECT_EQ(std::filesystem::read_symlink(SavePath()), "/proc/self/mem");
    EXPECT_TRUE(game::SaveSystem::LastSaveFailed());
    EXPECT_NE(said.find("Input/output error"), std::string::npos) << said;
}
