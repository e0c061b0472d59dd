#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/LiveList.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameList.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SceneResolution.h"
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

    // Painters add to the interface after the canvases, in order (overlays, debug views).
    using UiPainter = std::function<void(UiDrawList& list, int width, int height)>;
    void AddUiPainter(UiPainter painter) { m_painters.push_back(std::move(painter)); }

    // Draws every live camera, into its target image or onto the screen (the render phase
    // calls it); the screen gets the user interface on top. Without a camera the screen is
    // cleared and the interface drawn.
    void RenderFrame();
    // Renders the camera once into its target image (or onto the screen), without the
    // interface, which belongs to the screen.
    void RenderCamera(const Camera& camera);
    // A temporary off-screen image to set as a camera's target; give it back when done.
    RenderTarget* GetTemporary(int width, int height, int depthBits);
    void ReleaseTemporary(RenderTarget* target);
    size_t TemporaryCount() const { return m_temporaries.size(); }
    // The pixels the screen's 3D scene is drawn with (hosts set its budget).
    SceneResolution& Resolution() { return m_resolution; }
    // Draws what would go onto the screen into an off-screen image of the screen's size
    // instead (headless rendering and tests, where no window shows it).
    void RedirectScreen(bool offscreen);
    // The screen's pixels as last drawn (RGBA, top row first).
    std::vector<uint8_t> ReadScreenPixels();
    // The backend's image behind a target from GetTemporary (nullptr for any other).
    OffscreenImage* ImageOf(const RenderTarget* target) const;
    // Draws one view into an image (nullptr: the screen), with or without the interface.
    void RenderView(const CameraView& view, OffscreenImage* target, bool withUi);
    // What a view would draw.
    FrameList BuildFrame(const CameraView& view, int width, int height);

    static CameraView ViewOf(const Camera& camera);

private:
    struct Temporary {
        std::unique_ptr<RenderTarget> target;
        std::unique_ptr<OffscreenImage> image;
    };

    void PaintUi(int width, int height);
    LightSetup GatherLights();
    OffscreenImage* ScreenImage();

    Engine& m_engine;
    std::unique_ptr<RenderBackend> m_backend;
    std::vector<UiPainter> m_painters;
    UiDrawList m_ui;
    std::unique_ptr<class CanvasPainter> m_canvases;
    std::vector<Temporary> m_temporaries;
    SceneResolution m_resolution;
    LiveList<class MeshRenderer> m_meshes;
    LiveList<class ParticleEffect> m_effects;
    LiveList<class Light> m_lights;
    bool m_redirected = false;
    std::unique_ptr<OffscreenImage> m_screenImage;
};

}  // namespace engine
