// The scripted player's pictures: a hidden GLFW window carries an OpenGL ES 3 context (EGL,
// Mesa); a picture is drawn into an off-screen image of the requested size only when one is
// taken, so the frames in between cost what they cost headless.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "apps/bartender/AutoplayShots.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/files/Files.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlBackend.h"

namespace {

// Draws through the GL backend only while a picture is being taken.
class OnDemandBackend : public engine::RenderBackend {
public:
    explicit OnDemandBackend(std::unique_ptr<engine::RenderBackend> gl) : m_gl(std::move(gl)) {}
    void Draw(const engine::FrameList& frame, engine::OffscreenImage* target) override {
        if (drawing) m_gl->Draw(frame, target);
    }
    // Passed on whether or not `drawing` is set, as ReadPixels is, so an image the renderer makes
    // during a skipped frame is a real GL image when a later picture needs it.
    std::unique_ptr<engine::OffscreenImage> CreateOffscreen(int width, int height,
                                                            int depthBits) override {
        return m_gl->CreateOffscreen(width, height, depthBits);
    }
    std::vector<uint8_t> ReadPixels(const engine::OffscreenImage* source, int x, int y, int width,
                                    int height) override {
        return m_gl->ReadPixels(source, x, y, width, height);
    }

    // Set by GlShots::Write around its single RenderFrame; in all other frames Draw drops the
    // frame list.
    bool drawing = false;

private:
    std::unique_ptr<engine::RenderBackend> m_gl;
};

// Works in a fixed order: Open makes the context current, Attach builds the GL backend on it, and
// Write uses the m_backend pointer that Attach stored.
class GlShots : public AutoplayShots {
public:
    ~GlShots() override {
        // The context goes with the window, so an engine still holding GL objects has to be gone
        // before this object is. The window may be null after a failed Open; glfwTerminate may be
        // called even when glfwInit failed.
        if (m_window) glfwDestroyWindow(m_window);
        glfwTerminate();
    }

    bool Open() {
        // GLFW accepts this call before glfwInit, so a failing init prints its reason too.
        glfwSetErrorCallback([](int, const char* message) {
            std::fprintf(stderr, "bartender: window: %s\n", message);
        });
        if (!glfwInit()) return false;
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        m_window = glfwCreateWindow(64, 64, "Bartender", nullptr, nullptr);
        if (!m_window) return false;
        glfwMakeContextCurrent(m_window);
        return true;
    }

    void Attach(engine::Engine& engine, int width, int height) override {
        auto backend = std::make_unique<OnDemandBackend>(
            std::make_unique<engine::GlBackend>(engine.GetAssets().Root() / "shaders"));
        // Taken before the move below, which leaves `backend` empty; the renderer owns the object
        // from then on.
        m_backend = backend.get();
        engine.GetService<engine::Renderer>().SetBackend(std::move(backend));
        engine::Screen::Of(engine).SetSize(width, height);
        // Without this the picture would go to the 64x64 window and not to an image of width x
        // height.
        engine.GetService<engine::Renderer>().RedirectScreen(true);
    }

    bool Write(engine::Engine& engine, const std::string& path) override {
        // The game as the last frame left it, drawn once.
        engine::Renderer& renderer = engine.GetService<engine::Renderer>();
        m_backend->drawing = true;
        renderer.RenderFrame();
        m_backend->drawing = false;
        const engine::Screen& screen = engine::Screen::Of(engine);
        engine::Picture picture(screen.Width(), screen.Height(), engine::Picture::Format::Rgb24);
        std::vector<uint8_t> rgba = renderer.ReadScreenPixels();
        // Drops the alpha byte: pixel 1 is read from bytes 4 to 6 and lands at bytes 3 to 5.
        // Testing i + 3 rather than size() - 3 keeps an empty read-back from wrapping around.
        for (size_t i = 0, j = 0; i + 3 < rgba.size(); i += 4, j += 3)
            std::copy(&rgba[i], &rgba[i] + 3, &picture.Pixels()[j]);
        if (engine::Files::AtomicWrite(path, picture.EncodeToPng())) return true;
        std::fprintf(stderr, "bartender: cannot write %s\n", path.c_str());
        return false;
    }

private:
    GLFWwindow* m_window = nullptr;
    OnDemandBackend* m_backend = nullptr;  // owned by the engine's renderer
};

}  // namespace

std::unique_ptr<AutoplayShots> OpenAutoplayShots() {
    auto shots = std::make_unique<GlShots>();
    // When Open fails, `shots` is destroyed on the way out, which closes whatever part of GLFW had
    // started; the caller gets null.
    if (shots->Open()) return shots;
    std::fprintf(stderr, "bartender: no OpenGL ES context (run under xvfb-run)\n");
    return nullptr;
}
