/*
 * Checks where DataFolders places the private save folder and the separate data folder, from the
 * environment, the command line or explicit setters. DataFolders keeps its settings in static
 * state, so the fixture resets them before and after each test and gives the application names
 * "app" and "App". Environment variables are process-wide too; ScopedEnv changes them for one
 * scope and puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/files/DataFolders.h"

namespace engine {
namespace {

// Sets or clears an environment variable for one test.
class ScopedEnv {
public:
    // Keeps the name pointer without copying, so the name must outlive the object; string literals
    // do. The old value is copied before the change, since setenv may invalidate what getenv
    // returned. A null value clears the variable, while "" sets it to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was not set before is removed again instead of being left empty.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty optional means the variable was not set, which differs from being set to "".
    std::optional<std::string> old_;
};

// A folder of its own for one test.
struct TempDir {
    // Takes its name from the running test, so it can only be created inside one.
    TempDir() {
        const char* root = std::getenv("BARTENDER_TEST_TMP");
        // The c_str() of the temporary path stays valid until this full expression ends, by which
        // time the path has been built from it.
        path = std::filesystem::path(root ? root : std::filesystem::temp_directory_path().c_str()) /
               ("folders-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, so the test starts with an empty
        // folder.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

class DataFoldersTest : public testing::Test {
protected:
    void SetUp() override {
        DataFolders::UseDefaults();
        DataFolders::SetFolderNames("app", "App");
    }
    // Resets again afterwards, so that overrides do not leak into tests outside this fixture.
    void TearDown() override { DataFolders::UseDefaults(); }
};

struct DesktopCase {
    // Null stands for an unset variable.
    const char* xdg;
    const char* expected;
};

TEST_F(DataFoldersTest, DesktopSaveFolderFollowsXdgDataHome) {
    const ScopedEnv home("HOME", "/home/player");
    // An absolute XDG_DATA_HOME is used, and a trailing slash is not doubled. A relative, empty or
    // unset one falls back to .local/share under HOME.
    for (const DesktopCase& c :
         {DesktopCase{"/data/xdg", "/data/xdg/app"}, DesktopCase{"/data/xdg/", "/data/xdg/app"},
          DesktopCase{"relative/xdg", "/home/player/.local/share/app"},
          DesktopCase{"", "/home/player/.local/share/app"},
          DesktopCase{nullptr, "/home/player/.local/share/app"}}) {
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        // No reset happens between rounds, so the path has to follow the environment as it is at
        // each call.
        EXPECT_EQ(DataFolders::PersistentDataPath(), c.expected) << (c.xdg ? c.xdg : "unset");
    }
}

// Screenshots go where the player keeps pictures, never beside the private save file.
TEST_F(DataFoldersTest, DesktopDataFolderIsThePicturesFolderApartFromTheSaves) {
    // Points XDG_CONFIG_HOME at a folder of the test's own, so the settings of the user running it
    // cannot affect the result.
    const TempDir config;
    const ScopedEnv home("HOME", "/home/player");
    const ScopedEnv xdgData("XDG_DATA_HOME", nullptr);
    const ScopedEnv xdgConfig("XDG_CONFIG_HOME", config.path.c_str());
    struct Case {
        const char* userDirs;  // user-dirs.dirs, or nullptr for none
        const char* expected;
    };
    // $HOME in the file is expanded and a trailing slash dropped; with a relative entry or no file
    // the result is Pictures under HOME.
    for (const Case& c : {
             Case{nullptr, "/home/player/Pictures/App"},
             Case{"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                  "/home/player/Bilder/App"},
             Case{"XDG_PICTURES_DIR=\"/media/photos/\"\n", "/media/photos/App"},
             Case{"XDG_PICTURES_DIR=\"relative\"\n", "/home/player/Pictures/App"},
         }) {
        SCOPED_TRACE(c.userDirs ? c.userDirs : "no user-dirs.dirs");
        // Removes the previous case's file, as a null case needs none to exist. Removing an absent
        // file is no error.
        std::filesystem::remove(config.path / "user-dirs.dirs");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // DataPath reads it.
        if (c.userDirs) std::ofstream(config.path / "user-dirs.dirs") << c.userDirs;
        EXPECT_EQ(DataFolders::DataPath(), c.expected);
        EXPECT_EQ(DataFolders::PersistentDataPath(), "/home/player/.local/share/app");
    }
}

TEST_F(DataFoldersTest, DataDirOptionKeepsTheRunsFoldersApartBelowIt) {
    const char* argv[] = {"bartender", "--dev", "--data-dir", "/tmp/run/", "--seed", "4"};
    // The option is found among others, and "/tmp/run/" yields "/tmp/run/save" and "/tmp/run/data"
    // without a double slash.
    ASSERT_TRUE(DataFolders::ApplyCommandLine(6, argv));
    EXPECT_EQ(DataFolders::PersistentDataPath(), "/tmp/run/save");
    EXPECT_EQ(DataFolders::DataPath(), "/tmp/run/data");
}

TEST_F(DataFoldersTest, DataDirOptionWithoutAFolderIsRefused) {
    const ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    const char* argv[] = {"bartender", "--data-dir"};
    // The option is the last argument, so no value follows. The call reports failure and the
    // default folder stays in force.
    EXPECT_FALSE(DataFolders::ApplyCommandLine(2, argv));
    EXPECT_EQ(DataFolders::PersistentDataPath(), "/data/xdg/app");
}

TEST_F(DataFoldersTest, HostsSetEachFolderOnItsOwn) {
    // Set paths are used as given, with no application name appended.
    DataFolders::SetPersistentDataPath("/persistent");
    DataFolders::SetDataPath("/shots");
    EXPECT_EQ(DataFolders::PersistentDataPath(), "/persistent");
    EXPECT_EQ(DataFolders::DataPath(), "/shots");
}

// The folders' names are the application's: without them only overridden folders exist.
TEST_F(DataFoldersTest, DesktopFoldersNeedTheApplicationsNames) {
    const ScopedEnv home("HOME", "/home/player");
    const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    DataFolders::SetFolderNames("", "");
    EXPECT_THROW(DataFolders::PersistentDataPath(), std::logic_error);
    EXPECT_THROW(DataFolders::DataPath(), std::logic_error);
    // An override needs no name, so this folder works while the names are still empty.
    DataFolders::SetPersistentDataPath("/persistent");
    EXPECT_EQ(DataFolders::PersistentDataPath(), "/persistent");
    // Giving names later is enough for the data folder, which was not overridden.
    DataFolders::SetFolderNames("other", "Other");
    EXPECT_EQ(DataFolders::DataPath(), "/home/player/Pictures/Other");
}

}  // namespace
}  // namespace engine
