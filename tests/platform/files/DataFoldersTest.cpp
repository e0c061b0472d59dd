#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/files/DataFolders.h"

namespace engine {
namespace {

// Sets or clears an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DataFoldersTest : public testing::Test {
protected:
    void SetUp() override { DataFolders::UseDefaults(); }
    void TearDown() override { DataFolders::UseDefaults(); }
};

struct DesktopCase {
    const char* xdg;
    const char* expected;
};

TEST_F(DataFoldersTest, DesktopDefaultFollowsXdgDataHome) {
    const ScopedEnv home("HOME", "/home/player");
    for (const DesktopCase& c : {DesktopCase{"/data/xdg", "/data/xdg/bartender"},
                                 DesktopCase{"/data/xdg/", "/data/xdg/bartender"},
                                 DesktopCase{"relative/xdg", "/home/player/.local/share/bartender"},
                                 DesktopCase{"", "/home/player/.local/share/bartender"},
                                 DesktopCase{nullptr, "/home/player/.local/share/bartender"}}) {
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolders::PersistentDataPath(), c.expected) << (c.xdg ? c.xdg : "unset");
        EXPECT_EQ(DataFolders::DataPath(), c.expected);
    }
}

TEST_F(DataFoldersTest, DataDirOptionOverridesBothFolders) {
    const char* argv[] = {"bartender", "--dev", "--data-dir", "/tmp/run/", "--seed", "4"};
    ASSERT_TRUE(DataFolders::ApplyCommandLine(6, argv));
    EXPECT_EQ(DataFolders::PersistentDataPath(), "/tmp/run");
    EXPECT_EQ(DataFolders::DataPath(), "/tmp/run");
}

TEST_F(DataFoldersTest, DataDirOptionWithoutAFolderIsRefused) {
    const ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    const char* argv[] = {"bartender", "--data-dir"};
    EXPECT_FALSE(DataFolders::ApplyCommandLine(2, argv));
    EXPECT_EQ(DataFolders::PersistentDataPath(), "/data/xdg/bartender");
}

TEST_F(DataFoldersTest, HostsSetEachFolderOnItsOwn) {
    DataFolders::SetPersistentDataPath("/persistent");
    DataFolders::SetDataPath("/shots");
    EXPECT_EQ(DataFolders::PersistentDataPath(), "/persistent");
    EXPECT_EQ(DataFolders::DataPath(), "/shots");
}

}  // namespace
}  // namespace engine
