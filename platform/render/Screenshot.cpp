/*
 * Borrows a camera for an off-screen picture: construction swaps in a temporary target, Render
 * draws into it, ReadPixels copies out of it, and destruction undoes the swap. Render has to come
 * before ReadPixels for the image to hold the camera's view.
 */
#include "platform/render/Screenshot.h"

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace engine {

Screenshot::Screenshot(Engine& engine, Camera& camera, int width, int height, int depthBits)
    : m_renderer(engine.GetService<Renderer>()),
      m_camera(camera),
      m_previous(camera.targetTexture),
      m_target(m_renderer.GetTemporary(width, height, depthBits)) {
    m_camera.targetTexture = m_target;
}

Screenshot::~Screenshot() {
    // The target found at construction goes back first, so the camera never points at an image
    // already released. The camera must outlive the capture.
    m_camera.targetTexture = m_previous;
    m_renderer.ReleaseTemporary(m_target);
}

int Screenshot::Width() const {
    return m_target->width;
}

int Screenshot::Height() const {
    return m_target->height;
}

void Screenshot::Render() {
    m_renderer.RenderCamera(m_camera);
}

void Screenshot::ReadPixels(Picture& picture, int x, int y, int width, int height, int destX,
                            int destY) const {
    picture.ReadPixels(m_renderer.Backend(), *m_renderer.ImageOf(m_target), x, y, width, height,
                       destX, destY);
}

}  // namespace engine
