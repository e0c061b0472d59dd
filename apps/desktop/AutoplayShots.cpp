// The scripted player's pictures: a hidden GLFW window carries an OpenGL ES 3 context (EGL,
// Mesa); the frames are drawn into an off-screen image of the requested size.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "apps/bartender/AutoplayShots.h"
#include "platform/core/Engine.h"
#include "platform/files/Files.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlBackend.h"

namespace {

class GlShots : public AutoplayShots {
public:
    ~GlShots() override {
        if (m_window) glfwDestroyWindow(m_window);
        glfwTerminate();
    }

    bool Open() {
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
        engine.GetService<engine::Renderer>().SetBackend(
            std::make_unique<engine::GlBackend>(engine.GetAssets().Root() / "shaders"));
        engine::Screen::Of(engine).SetSize(width, height);
        engine.GetService<engine::Renderer>().RedirectScreen(true);
    }

    bool Write(engine::Engine& engine, const std::string& path) override {
        const engine::Screen& screen = engine::Screen::Of(engine);
        engine::Picture picture(screen.Width(), screen.Height(), engine::Picture::Format::Rgb24);
        std::vector<uint8_t> rgba = engine.GetService<engine::Renderer>().ReadScreenPixels();
        for (size_t i = 0, j = 0; i + 3 < rgba.size(); i += 4, j += 3)
            std::copy(&rgba[i], &rgba[i] + 3, &picture.Pixels()[j]);
        if (engine::Files::AtomicWrite(path, picture.EncodeToPng())) return true;
        std::fprintf(stderr, "bartender: cannot write %s\n", path.c_str());
        return false;
    }

private:
    GLFWwindow* m_window = nullptr;
};

}  // namespace

std::unique_ptr<AutoplayShots> OpenAutoplayShots() {
    auto shots = std::make_unique<GlShots>();
    if (shots->Open()) return shots;
    std::fprintf(stderr, "bartender: no OpenGL ES context (run under xvfb-run)\n");
    return nullptr;
}
