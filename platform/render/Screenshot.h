#pragma once

#include "platform/render/Picture.h"

namespace engine {

class Camera;
class Engine;
class Renderer;
struct RenderTarget;

// One capture of what a camera sees: takes a temporary off-screen image (with a depth buffer
// of the given bits) and makes it the camera's target. When the capture ends, however it
// ends, the camera draws to the screen again and the image is given back.
class Screenshot {
public:
    Screenshot(Engine& engine, Camera& camera, int width, int height, int depthBits);
    ~Screenshot();
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    int Width() const;
    int Height() const;
    // Renders the camera once into the image.
    void Render();
    // Copies the rectangle (from the bottom-left) of the image into the picture at (destX, destY).
    void ReadPixels(Picture& picture, int x, int y, int width, int height, int destX,
                    int destY) const;

private:
    Renderer& m_renderer;
    Camera& m_camera;
    RenderTarget* m_previous;
    RenderTarget* m_target;
};

}  // namespace engine
