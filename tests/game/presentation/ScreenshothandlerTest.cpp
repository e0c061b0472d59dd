/*
 * Drives a real engine frame by frame with injected key events and checks the PNG that the
 * screenshot component writes to disk. The fixture puts a camera and the component on one node,
 * and a write listener collects the path of each written file, so a test presses the key, runs a
 * frame, then reads back the file at that path. The data folder, the write listener and the shared
 * random generator outlive a single engine, so the first two are reset after each test. The OpenGL
 * test builds its own engine and does the same reset by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/presentation/Screenshothandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/files/DataFolders.h"
#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderer.h"
#include "tests/support/TempAssets.h"
#ifdef BARTENDER_TEST_GL
#include "platform/render/gl/GlBackend.h"
#include "tests/platform/render/GlContext.h"
#endif

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty vector, which ColourType turns into -1.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "screenshot" + a number below 999999 without leading zeros + ".png".
bool IsScreenshotName(const std::string& name) {
    const std::string prefix = "screenshot", suffix = ".png";
    // The length check needs at least one digit: "screenshot.png" has 14 characters, 10 + 4, and
    // is rejected. That keeps the substring below in range and std::stoi from getting an empty
    // string.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // "0" passes, "07" doesn't. The limit of six digits also keeps std::stoi from overflowing.
    if (digits.size() > 6 || (digits.size() > 1 && digits[0] == '0')) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return std::stoi(digits) < 999999;
}

// PNG colour type: 2 is RGB, 6 is RGBA.
int ColourType(const std::vector<uint8_t>& png) {
    // The colour type is byte 25: 8 bytes of signature, 8 of chunk length and type, 4 each of
    // width and height, then 1 of bit depth.
    return png.size() > 25 ? png[25] : -1;
}

class ScreenshothandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = folder.Root() / "data";
        engine::DataFolders::SetDataPath(data.string());
        // The listener captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        engine::Files::SetWriteListener(
            [this](const std::string& path, std::span<const uint8_t>) { written.push_back(path); });
        engine::Screen::Of(engine).SetSize(48, 32);
        engine::Node* node = engine.CreateNode("Main Camera");
        camera = node->AddComponent<engine::Camera>();
        camera->clearColor = {1, 0, 0, 1};
        handler = node->AddComponent<game::Screenshothandler>();
        Frame();
    }
    void TearDown() override {
        engine::Files::SetWriteListener(nullptr);
        engine::DataFolders::UseDefaults();
    }

    void Frame() { engine.RunFrame(1.0f / 60); }
    // The key stays down after this, through later frames, until ReleaseSpace.
    void PressSpace() {
        engine::Input::Of(engine).InjectKeyDown(engine::Key::Space);
        Frame();
    }
    void ReleaseSpace() {
        engine::Input::Of(engine).InjectKeyUp(engine::Key::Space);
        Frame();
    }
    size_t Temporaries() { return engine.GetService<engine::Renderer>().TemporaryCount(); }

    TempAssets folder;
    fs::path data;
    // Declared after the folder, so it is destroyed first; the two pointers below refer to
    // components it owns.
    engine::Engine engine;
    engine::Camera* camera = nullptr;
    game::Screenshothandler* handler = nullptr;
    std::vector<std::string> written;
};

TEST_F(ScreenshothandlerTest, SpaceWritesTheCamerasViewAsPngOfTheScreensSize) {
    PressSpace();
    ASSERT_EQ(written.size(), 1u);
    std::string name = fs::path(written[0]).filename().string();
    EXPECT_TRUE(IsScreenshotName(name)) << name;
    EXPECT_EQ(fs::path(written[0]).parent_path(), data);
    std::vector<uint8_t> png = ReadFile(written[0]);
    EXPECT_EQ(ColourType(png), 6);  // with alpha by default
    auto picture = engine::Picture::DecodePng(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 48);
    EXPECT_EQ(picture->Height(), 32);
    // The first two bytes are the first pixel's red and green, 255 and 0 from a clear colour of
    // {1, 0, 0, 1}.
    EXPECT_EQ(picture->Pixels()[0], 255);  // the camera's red background
    EXPECT_EQ(picture->Pixels()[1], 0);
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_EQ(Temporaries(), 0u);
}

TEST_F(ScreenshothandlerTest, WithoutTransparencyThePictureIsRgb) {
    handler->transparent_Color = false;
    (*handler->Type().FindOperation("ScreenShot"))(dynamic_cast<void*>(handler));
    EXPECT_TRUE(written.empty());  // not before the end of the frame
    Frame();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(ColourType(ReadFile(written[0])), 2);
}

TEST_F(ScreenshothandlerTest, HoldingSpaceCapturesOnceAndEachNewPressAgain) {
    PressSpace();
    Frame();
    Frame();
    EXPECT_EQ(written.size(), 1u);
    // Without the release the second press would not be a new one.
    ReleaseSpace();
    PressSpace();
    EXPECT_EQ(written.size(), 2u);
}

TEST_F(ScreenshothandlerTest, ADrawnNumberThatExistsReplacesTheOlderFile) {
    // Seeding twice with the same value makes the capture draw the number found here, as long as
    // nothing else draws from the shared generator in between.
    engine::Random::Shared().Seed(77);
    int number = engine::Random::Shared().Range(0, 999999);
    fs::create_directories(data);
    fs::path old = data / ("screenshot" + std::to_string(number) + ".png");
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the capture.
    std::ofstream(old) << "an older picture";
    engine::Random::Shared().Seed(77);
    PressSpace();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(fs::path(written[0]), old);
    // The old text would not decode as a PNG, so this shows the content was replaced.
    EXPECT_TRUE(engine::Picture::DecodePng(ReadFile(old)));
}

TEST_F(ScreenshothandlerTest, AFailedWriteStillGivesTheCameraItsScreenBack) {
    fs::create_directories(folder.Root());
    // A regular file stands where a parent folder is needed, so the data folder can't be created
    // and the write fails.
    std::ofstream(folder.Root() / "file") << "not a folder";
    engine::DataFolders::SetDataPath((folder.Root() / "file" / "data").string());
    PressSpace();
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_EQ(Temporaries(), 0u);
}

#ifdef BARTENDER_TEST_GL
// On the real backend the picture is what the window shows, at the window's size.
TEST(ScreenshothandlerGlTest, WritesThePictureTheWindowShowsAtItsSize) {
    // Skips before any global setting is changed, as the skip returns without reaching the resets
    // below.
    if (!TestGlContext()) GTEST_SKIP() << "no OpenGL ES context (no DISPLAY?)";
    TempAssets folder;
    engine::DataFolders::SetDataPath((folder.Root() / "data").string());
    std::string path;
    engine::Files::SetWriteListener(
        [&](const std::string& written, std::span<const uint8_t>) { path = written; });
    {
        engine::Engine engine;
        engine::Screen::Of(engine).SetSize(270, 480);
        auto& renderer = engine.GetService<engine::Renderer>();
        renderer.SetBackend(std::make_unique<engine::GlBackend>(
            std::filesystem::path(BARTENDER_ASSETS_DIR) / "shaders"));
        renderer.RedirectScreen(true);
        engine::Node* node = engine.CreateNode("Main Camera");
        node->AddComponent<engine::Camera>()->clearColor = {0, 0.5f, 1, 1};
        node->AddComponent<game::Screenshothandler>()->transparent_Color = false;
        engine.RunFrame(1.0f / 60);
        engine::Input::Of(engine).InjectKeyDown(engine::Key::Space);
        engine.RunFrame(1.0f / 60);
    }
    // Reset before the assertions, since a failed ASSERT returns at once and would leave a
    // listener that refers to the local path.
    engine::Files::SetWriteListener(nullptr);
    engine::DataFolders::UseDefaults();
    ASSERT_FALSE(path.empty());
    auto picture = engine::Picture::DecodePng(ReadFile(path));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 270);
    EXPECT_EQ(picture->Height(), 480);
    EXPECT_EQ(picture->Pixels()[0], 0);
    // 0.5 * 255 is 127.5, so the tolerance accepts rounding either way, to 127 or 128.
    EXPECT_NEAR(picture->Pixels()[1], 128, 1);
    EXPECT_EQ(picture->Pixels()[2], 255);
}
#endif

}  // namespace
