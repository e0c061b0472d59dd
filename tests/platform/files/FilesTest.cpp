/*
 * Runs the file helpers against a real folder and checks both the result they report and what is
 * left on disk. The main promise is that an atomic write either replaces the file completely or
 * leaves the old one as it was, with no temporary beside it. Failures are provoked with real
 * system conditions, such as a file size limit, a file standing where a folder is needed, or a
 * FIFO. Each test gets an empty folder named after it.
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

#include "platform/files/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        const char* root = std::getenv("BARTENDER_TEST_TMP");
        folder =
            fs::path(root != nullptr ? root : fs::temp_directory_path().string()) /
            ("files-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "save.bin").string();
    }

    // Reads with a plain stream, so the checks do not depend on the code under test. A missing
    // file gives an empty vector.
    static std::vector<uint8_t> Content(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
    std::string path;
    const std::vector<uint8_t> oldBytes = {1, 2, 3};
    // Longer than the 100-byte limit set in the failing-write test, so that write cannot complete.
    const std::vector<uint8_t> newBytes = std::vector<uint8_t>(4096, 7);
};

TEST_F(FilesTest, AtomicWriteCreatesTheFolderAndReplacesTheFileLeavingNoTemporary) {
    const std::string nested = (folder / "a" / "b" / "save.bin").string();
    ASSERT_TRUE(Files::AtomicWrite(nested, oldBytes));
    // The first write had to create the folders a and b, and this one has to replace an existing
    // file.
    ASSERT_TRUE(Files::AtomicWrite(nested, newBytes));
    EXPECT_EQ(Content(nested), newBytes);
    EXPECT_EQ(fs::directory_iterator(folder / "a" / "b")->path().filename(), "save.bin");
    EXPECT_FALSE(Files::Exists(nested + ".tmp"));
}

// The file size limit makes the write fail after its first bytes, as a full disk would.
TEST_F(FilesTest, AWriteFailingMidwayLeavesTheOldFileIntact) {
    ASSERT_TRUE(Files::AtomicWrite(path, oldBytes));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which by default kills the process. With the signal
    // ignored, the write call fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. Lowering the hard limit too could not be undone without
    // privileges.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = Files::AtomicWrite(path, newBytes);
    // The limit covers the whole process, including any report file the test runner writes, so it
    // is lifted before anything is checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Content(path), oldBytes);
    EXPECT_EQ(Names(), std::vector<std::string>{"save.bin"});
}

// A temporary left behind by an earlier run, even a folder, must not block every later write.
TEST_F(FilesTest, AStaleTemporaryIsClearedBeforeWriting) {
    ASSERT_TRUE(Files::AtomicWrite(path, oldBytes));
    // A folder with something in it is the hard case, because a plain remove fails on a folder
    // that is not empty.
    fs::create_directories(path + ".tmp/left");
    std::string error;
    EXPECT_TRUE(Files::AtomicWrite(path, newBytes, &error)) << error;
    EXPECT_EQ(Content(path), newBytes);
    EXPECT_EQ(Names(), std::vector<std::string>{"save.bin"});
}

TEST_F(FilesTest, AFailedWriteSaysWhy) {
    std::ofstream(folder / "file") << "not a folder";
    // Uses a regular file as a parent folder, so the path cannot be created even by root. The
    // error has to name the temporary and give the system's reason.
    const std::string blocked = (folder / "file" / "save.bin").string();
    std::string error;
    EXPECT_FALSE(Files::AtomicWrite(blocked, newBytes, &error));
    EXPECT_NE(error.find(blocked + ".tmp: Not a directory"), std::string::npos) << error;
}

TEST_F(FilesTest, MoveAsideKeepsTheContentUnderANameThatSaysWhy) {
    ASSERT_TRUE(Files::AtomicWrite(path, oldBytes));
    const std::optional<std::string> first = Files::MoveAside(path, "damaged");
    // Writes to the freed name, so there is a second file to move aside for the same reason. The
    // first copy must not be overwritten.
    ASSERT_TRUE(Files::AtomicWrite(path, newBytes));
    const std::optional<std::string> second = Files::MoveAside(path, "damaged");

    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);  // within the same second too
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_EQ(fs::path(*first).parent_path(), folder);
    // A search from the end limited to position 0 tests for a prefix. The rest of the name varies
    // and is not checked.
    EXPECT_EQ(fs::path(*first).filename().string().rfind("save.bin.damaged-", 0), 0u);
    EXPECT_EQ(Content(*first), oldBytes);
    EXPECT_EQ(Content(*second), newBytes);
}

TEST_F(FilesTest, ReadAllBytesReadsAWholeFileAndTellsMissingFromTooLarge) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_EQ(Files::ReadAllBytes(path, 100, bytes, error), Files::ReadStatus::Missing);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    ASSERT_TRUE(Files::AtomicWrite(path, newBytes));
    // The limit is inclusive: 4096 bytes are too large for a limit of 4095 but are read with a
    // limit of 4096.
    EXPECT_EQ(Files::ReadAllBytes(path, newBytes.size() - 1, bytes, error),
              Files::ReadStatus::TooLarge);
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    ASSERT_EQ(Files::ReadAllBytes(path, newBytes.size(), bytes, error), Files::ReadStatus::Read)
        << error;
    EXPECT_EQ(bytes, newBytes);
}

// What cannot be read is told apart from what is missing, and nothing blocks: a FIFO with no
// writer would hang a blocking open for ever. Reading this process's memory at address 0
// fails with EIO, a read error that root cannot get around either.
TEST_F(FilesTest, ReadAllBytesRefusesWhatCannotBeReadWithoutBlocking) {
    struct Case {
        const char* name;
        // Puts something unreadable at the given path, so all cases share the same read and
        // checks.
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "not a regular file"},
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"read error", [](const std::string& p) { fs::create_symlink("/proc/self/mem", p); },
         "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes whatever the previous case made, be it a folder or a FIFO. A symlink is removed
        // itself, not followed.
        fs::remove_all(path);
        c.make(path);
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_EQ(Files::ReadAllBytes(path, 100, bytes, error), Files::ReadStatus::Unreadable);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(FilesTest, DeleteRemovesTheFile) {
    ASSERT_TRUE(Files::AtomicWrite(path, oldBytes));
    EXPECT_TRUE(Files::Delete(path));
    EXPECT_FALSE(Files::Exists(path));
    // Deleting a file that is already gone reports false, so the result tells whether something
    // was removed.
    EXPECT_FALSE(Files::Delete(path));
}

}  // namespace
}  // namespace engine
