#pragma once

#include "platform/core/Component.h"

namespace engine {
class Camera;
class TypeInfo;
}  // namespace engine

namespace game {

// On a camera node: saves a PNG picture of what the camera sees into the data folder
// whenever the space bar goes down, or when ScreenShot is called (a button).
class Screenshothandler : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    engine::Camera* cam = nullptr;
    bool transparent_Color = true;  // RGBA pictures; RGB when false

    void ScreenShot();

    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Sequence takeScreenshot();
};

}  // namespace game
