/*
 * Exercises the save system against real files: a round trip, a second save, a failed write, a
 * path that cannot be read and a file that is no save. Tests play a GameplayData, save it, then
 * call Start, which loads the file over authored values; comparing SaveData built from both sides
 * shows what survived. The save path comes from the process-wide persistent data folder, which
 * SetUp points at a folder for the running test. LastSaveFailed also outlives a single call, so
 * TearDown resets the run state.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/GameplayData.h"
#include "game/core/SaveSystem.h"
#include "platform/files/DataFolders.h"
#include "platform/serialization/NrbfWriter.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class SaveFileTest : public testing::Test {
protected:
    // Clears the test's folder without creating it again. The test without a file relies on that
    // to prove that loading makes no folder, and WriteRaw has to create the folder itself.
    void SetUp() override {
        const char* root = std::getenv("BARTENDER_TEST_TMP");
        folder =
            fs::path(root != nullptr ? root : fs::temp_directory_path().string()) /
            ("save-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        engine::DataFolders::SetPersistentDataPath(folder.string());
        data = Authored();
    }
    void TearDown() override {
        engine::DataFolders::UseDefaults();
        SaveSystem::ResetRunState();
    }

    static GameplayData Authored() {
        GameplayData authored;
        authored.AllDrinks.resize(3);
        authored.AllDrinks[1].locked = true;
        authored.dailyCustomer = 3;
        authored.day = 1;
        return authored;
    }

    // Moves the day from 1 to 4 and the customer from 3 to 5, besides the drinks and the money, so
    // falling back to authored values cannot pass for a restored save. It assigns fixed values, so
    // calling it again on the same data in a loop changes nothing.
    static void Play(GameplayData& played) {
        played.AllDrinks[1].procces = 75;
        played.AllDrinks[2].locked = true;
        played.day = 4;
        played.dailyCustomer = 5;
        played.totalMoney = 321;
    }

    void WriteRaw(const std::string& text) const {
        fs::create_directories(folder);
        // The stream is a temporary, so it is closed at the end of this statement and the bytes
        // can be read as soon as the method returns.
        std::ofstream(SaveSystem::SavePath(), std::ios::binary) << text;
    }

    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
        // Directory order is unspecified. Sorted, the save comes before a file whose name is the
        // save's name plus a suffix, which lets tests index the result.
        std::sort(files.begin(), files.end());
        return files;
    }

    static std::string Content(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // What SaveManager does at start-up.
    static GameplayData Start() {
        // Authored values come first because Restore writes over an existing record; when LoadGame
        // returns nothing they are the result.
        GameplayData started = Authored();
        if (const std::optional<SaveData> save = SaveSystem::LoadGame()) {
            SaveSystem::Restore(*save, started);
        }
        return started;
    }

    fs::path folder;
    GameplayData data;
};

TEST_F(SaveFileTest, LivesInThePersistentDataFolder) {
    EXPECT_EQ(SaveSystem::SavePath(), folder.string() + "/UeZbSaMsGk.sero");
}

TEST_F(SaveFileTest, NoFileMeansAFreshGameAndNothingIsCreated) {
    EXPECT_FALSE(SaveSystem::LoadGame());
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(SaveFileTest, ProgressSurvivesTwoStartsInARow) {
    Play(data);
    SaveSystem::SaveGame(data);
    // The second pass shows that loading neither uses up nor alters the file.
    for (int start = 0; start < 2; ++start) {
        const GameplayData started = Start();
        EXPECT_EQ(SaveData(started), SaveData(data)) << "start " << start;
    }
}

TEST_F(SaveFileTest, ASecondSaveReplacesTheFirst) {
    SaveSystem::SaveGame(data);
    Play(data);
    SaveSystem::SaveGame(data);
    EXPECT_EQ(SaveData(Start()), SaveData(data));
    EXPECT_EQ(Files().size(), 1u);
}

// The file size limit makes the write fail after its first bytes, as a full disk would.
// (What is said on stderr is checked from the command line: the limit would cut it short.)
TEST_F(SaveFileTest, AFailedSaveKeepsThePreviousOneAndTheNextSaveTriesAgain) {
    SaveSystem::SaveGame(data);
    // A snapshot is needed because Play changes data in place.
    const SaveData before(data);
    Play(data);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. Ignored, it lets the write beyond the limit return an
    // error that SaveGame can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit drops to 16 bytes; the hard limit stays, so the old value can be set
    // again without privileges.
    tiny.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tiny);
    SaveSystem::SaveGame(data);
    // The limit covers every file the process writes, so it is lifted before the checks and the
    // next save.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(SaveSystem::LastSaveFailed());
    EXPECT_EQ(SaveData(Start()), before);

    SaveSystem::SaveGame(data);
    EXPECT_FALSE(SaveSystem::LastSaveFailed());
    EXPECT_EQ(SaveData(Start()), SaveData(data));
}

// What cannot be read at start may be a good save behind a passing fault: it stays where it
// is, and the run's saves do not write over it.
TEST_F(SaveFileTest, ASaveThatCannotBeReadIsLeftAsItIsAndNotWrittenOver) {
    // One obstacle at the save path: make creates it there, and type is what must still be found
    // after a start and a save.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        fs::file_type type;
    };
    const Case cases[] = {
        {"folder", [](const std::string& p) { fs::create_directories(p + "/inside"); },
         fs::file_type::directory},
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         fs::file_type::fifo},
        // Reading this process's memory at address 0 fails with EIO, for root too.
        {"read error", [](const std::string& p) { fs::create_symlink("/proc/self/mem", p); },
         fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder, since the obstacle of the previous one still occupies
        // the path.
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(SaveSystem::SavePath());
        // The capture spans both the start and the save, and ends before the checks so that their
        // own output is not swallowed.
        testing::internal::CaptureStderr();
        const GameplayData started = Start();
        Play(data);
        SaveSystem::SaveGame(data);
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(SaveData(started), SaveData(Authored()));
        EXPECT_TRUE(SaveSystem::LastSaveFailed());
        EXPECT_NE(said.find("the game was not saved: the save could not be read at start"),
                  std::string::npos)
            << said;
        // symlink_status does not follow links, so the third case sees the link itself and not its
        // target.
        EXPECT_EQ(fs::symlink_status(SaveSystem::SavePath()).type(), c.type);
        // One entry means nothing was moved aside and no partial file was left. The listing is not
        // recursive, so the directory case counts as one too.
        EXPECT_EQ(Files().size(), 1u);
    }
}

// A file that is no usable save is kept aside; the fresh game's save does not overwrite it.
TEST_F(SaveFileTest, AnUnusableFileIsMovedAsideAndTheGameStartsFresh) {
    // Builds a complete stream holding a class other than the save's, so the last input is well
    // formed but still unusable.
    engine::NrbfWriter otherClass;
    otherClass.WriteHeader(1, -1);
    otherClass.WriteLibrary(2, "Other");
    otherClass.WriteClassWithMembersAndTypes(1, "Settings", {}, 2);
    otherClass.WriteMessageEnd();
    const std::string settings(otherClass.Bytes().begin(), otherClass.Bytes().end());
    // The first string gives its length, 3 bytes plus the 7 of "garbage", because it would
    // otherwise end at its leading zero byte.
    for (const std::string& content : {std::string("\0\x01\x00garbage", 10), std::string(),
                                       std::string("{\"json\": true}"), settings}) {
        fs::remove_all(folder);
        WriteRaw(content);
        const GameplayData started = Start();
        EXPECT_EQ(SaveData(started), SaveData(Authored()));

        Play(data);
        SaveSystem::SaveGame(data);
        const std::vector<fs::path> files = Files();
        // Stops the test here on a wrong count, because the next checks index both entries.
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0].filename(), "UeZbSaMsGk.sero");
        // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
        // rest of the name open.
        EXPECT_EQ(files[1].filename().string().rfind("UeZbSaMsGk.sero.damaged-", 0), 0u);
        EXPECT_EQ(Content(files[1]), content);
        EXPECT_EQ(SaveData(Start()), SaveData(data));
    }
}

}  // namespace
}  // namespace game
