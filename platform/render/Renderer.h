#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/FrameList.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/UiDrawList.h"

namespace engine {

// The drawing service: each frame, in the render phase, it gathers the live mesh
// renderers, particle effects and lights, sorts them for each camera and hands the frame
// to its backend (the null backend until a host installs the OpenGL ES one).
class Renderer : public Service {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend() { return *m_backend; }

    // The screen in pixels; hosts set it from the window or canvas.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return m_width; }
    int ScreenHeight() const { return m_height; }

    // The cameras to draw each frame, in order; the last one also gets the user interface.
    using CameraSource = std::function<std::vector<CameraView>(int width, int height)>;
    void SetCameraSource(CameraSource source) { m_cameras = std::move(source); }
    // Widgets paint themselves into the frame's draw list, in order.
    using UiPainter = std::function<void(UiDrawList& list, int width, int height)>;
    void AddUiPainter(UiPainter painter) { m_painters.push_back(std::move(painter)); }

    // Draws every camera onto the screen (the render phase calls it).
    void RenderFrame();
    // Draws one view into an image (nullptr: the screen), with or without the interface.
    void RenderView(const CameraView& view, OffscreenImage* target, bool withUi);
    // What a view would draw.
    FrameList BuildFrame(const CameraView& view, int width, int height);

private:
    void PaintUi(int width, int height);
    LightSetup GatherLights();

    Engine& m_engine;
    std::unique_ptr<RenderBackend> m_backend;
    int m_width = 720, m_height = 1280;
    CameraSource m_cameras;
    std::vector<UiPainter> m_painters;
    UiDrawList m_ui;
};

}  // namespace engine
