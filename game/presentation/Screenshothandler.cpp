/*
 * Takes a picture through a sequence that both the space bar and the ScreenShot operation start.
 * The sequence waits for the frame to end, renders the camera into a capture of the screen's size,
 * reads the pixels back, encodes them as PNG and writes the file.
 */
#include "game/presentation/Screenshothandler.h"

#include <string>

#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/files/DataFolders.h"
#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"

namespace game {

void Screenshothandler::Describe(engine::TypeInfo& t) {
    t.Field("transparent_Color", &Screenshothandler::transparent_Color);
    t.Operation("ScreenShot", &Screenshothandler::ScreenShot);
}

void Screenshothandler::OnCreate() {
    cam = GetNode().GetComponent<engine::Camera>();
}

void Screenshothandler::OnFrame() {
    if (engine::Input::Of(GetEngine()).GetKeyDown(engine::Key::Space))
        StartSequence(takeScreenshot());
}

void Screenshothandler::ScreenShot() {
    StartSequence(takeScreenshot());
}

engine::Sequence Screenshothandler::takeScreenshot() {
    co_await engine::WaitEndOfFrame();
    // Without a camera on this node the request ends here and no file is written.
    if (!cam) co_return;
    const engine::Screen& screen = engine::Screen::Of(GetEngine());
    // The capture gives the camera its screen target back when it goes, also after a failed write.
    engine::Screenshot capture(GetEngine(), *cam, screen.Width(), screen.Height(), 16);
    // Must come before ReadPixels, which copies out what was rendered.
    capture.Render();
    engine::Picture picture(
        capture.Width(), capture.Height(),
        transparent_Color ? engine::Picture::Format::Argb32 : engine::Picture::Format::Rgb24);
    capture.ReadPixels(picture, 0, 0, capture.Width(), capture.Height(), 0, 0);
    std::vector<uint8_t> png = picture.EncodeToPng();
    // The number is not padded: a draw of 42 gives "screenshot42.png" in the data folder.
    std::string path = engine::DataFolders::DataPath() + "/screenshot" +
                       std::to_string(engine::Random::Shared().Range(0, 999999)) + ".png";
    engine::Files::AtomicWrite(path, png);
}

}  // namespace game
