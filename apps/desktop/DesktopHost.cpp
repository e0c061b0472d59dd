// The desktop host: a GLFW window with an OpenGL ES 3 context through EGL (Mesa).
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "apps/bartender/FrameStats.h"
#include "apps/bartender/QuitSignals.h"
#include "apps/bartender/WindowHost.h"
#include "game/core/SaveSystem.h"
#include "platform/assets/LoadContext.h"
#include "platform/audio/Audio.h"
#include "platform/audio/al/OpenAlOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlBackend.h"

namespace {

constexpr int kWindowWidth = 450;  // portrait, a phone's proportions
constexpr int kWindowHeight = 800;

// Owns the window and GLFW's own lifetime. Both run functions declare it before the engine, so it
// is destroyed after the engine, and the GL context is still there while the renderer's backend
// goes.
struct Window {
    GLFWwindow* handle = nullptr;
    ~Window() {
        if (handle) glfwDestroyWindow(handle);
        glfwTerminate();
    }
};

// Opens the window with a current OpenGL ES 3 context; prints why when it cannot.
bool OpenWindow(Window& window, int width, int height, bool visible) {
    // Set before glfwInit, which GLFW allows, so that a failing init is reported as well.
    glfwSetErrorCallback(
        [](int, const char* message) { std::fprintf(stderr, "bartender: window: %s\n", message); });
    if (!glfwInit()) return false;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // No multisampled window: the renderer smooths the scene's edges in a target of its own
    // and blits it here, which a multisampled framebuffer cannot take.
    glfwWindowHint(GLFW_SAMPLES, 0);
    window.handle = glfwCreateWindow(width, height, "Bartender", nullptr, nullptr);
    if (!window.handle) return false;
    glfwMakeContextCurrent(window.handle);
    return true;
}

// What the window's callbacks reach.
struct Session {
    engine::Engine* engine = nullptr;
    // The state last sent to the engine, kept apart from its two causes below so that UpdatePause
    // can tell a real change from a repeated one.
    bool paused = false;
    bool minimised = false;
    bool focused = true;

    // Either cause pauses; both must clear to resume. Minimising can bring two events: the first
    // sends the pause, the second finds `paused` already true and returns. On restoring,
    // `minimised` clears first or `focused` returns first, and the game resumes only at the second
    // of them.
    void UpdatePause() {
        bool pause = minimised || !focused;
        if (pause == paused) return;
        paused = pause;
        engine::Audio::Of(*engine).SetPaused(pause);
        engine->SendPause(pause);
    }
};

// Dereferences the user pointer unchecked, so RunWindow sets it before installing the callbacks
// and polls no events after clearing it.
Session& SessionOf(GLFWwindow* window) {
    return *static_cast<Session*>(glfwGetWindowUserPointer(window));
}

// Cursor positions are in window coordinates, y down; the game's are framebuffer pixels, y up.
engine::Vec2 PointerPosition(GLFWwindow* window, double x, double y) {
    int w = 0, h = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window, &w, &h);
    glfwGetFramebufferSize(window, &fw, &fh);
    // With a 450x800 window on a 900x1600 framebuffer both scales are 2, and the cursor at (100,
    // 200) becomes (200, 1600 - 400) = (200, 1200). A window of zero width or height gets a scale
    // of 1 instead of a division by zero.
    float sx = w > 0 ? static_cast<float>(fw) / w : 1, sy = h > 0 ? static_cast<float>(fh) / h : 1;
    return {static_cast<float>(x) * sx, static_cast<float>(fh) - static_cast<float>(y) * sy};
}

// The window's points stand for a phone's CSS pixels: the scene's pixel budget follows them.
void FitScreen(engine::Engine& engine, GLFWwindow* window) {
    int w = 0, h = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window, &w, &h);
    glfwGetFramebufferSize(window, &fw, &fh);
    engine::Screen::Of(engine).SetSize(fw, fh);
    engine.GetService<engine::Renderer>().Resolution().SetBudget(
        engine::SceneResolution::PhoneBudget(w, h));
}

void InstallCallbacks(GLFWwindow* window) {
    // The callback's own size arguments are ignored: FitScreen needs the window size as well as
    // the framebuffer size, and asks for both.
    glfwSetFramebufferSizeCallback(
        window, [](GLFWwindow* w, int, int) { FitScreen(*SessionOf(w).engine, w); });
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
        engine::Input::Of(*SessionOf(w).engine)
            .InjectPointerMove(engine::kMousePointer, PointerPosition(w, x, y));
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        // GLFW numbers left, right and middle as 0, 1 and 2; extra buttons are ignored.
        if (button > 2) return;
        double x = 0, y = 0;
        // GLFW's button event carries no position, so the cursor is asked for it.
        glfwGetCursorPos(w, &x, &y);
        engine::Input& input = engine::Input::Of(*SessionOf(w).engine);
        // Each button is a pointer of its own, counted down from kMousePointer. The left button
        // has the same id as the cursor callback's moves, so a left drag is one pointer going
        // down, moving and coming up.
        int pointer = engine::kMousePointer - button;
        if (action == GLFW_PRESS) input.InjectPointerDown(pointer, PointerPosition(w, x, y));
        if (action == GLFW_RELEASE) input.InjectPointerUp(pointer, PointerPosition(w, x, y));
    });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
        // Holding the key gives one key-down and one key-up, without the repeats in between.
        if (key != GLFW_KEY_SPACE || action == GLFW_REPEAT) return;
        engine::Input& input = engine::Input::Of(*SessionOf(w).engine);
        if (action == GLFW_PRESS) input.InjectKeyDown(engine::Key::Space);
        if (action == GLFW_RELEASE) input.InjectKeyUp(engine::Key::Space);
    });
    glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) {
        SessionOf(w).minimised = iconified == GLFW_TRUE;
        SessionOf(w).UpdatePause();
    });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
        SessionOf(w).focused = focused == GLFW_TRUE;
        SessionOf(w).UpdatePause();
    });
}

// Needs the window's context to be current already. It sets the framebuffer's size only: RunWindow
// follows it with FitScreen for the pixel budget, and RunHeadlessGl replaces the size with the
// requested one.
void InstallRenderer(engine::Engine& engine, GLFWwindow* window) {
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window, &fw, &fh);
    engine::Screen::Of(engine).SetSize(fw, fh);
    engine.GetService<engine::Renderer>().SetBackend(
        std::make_unique<engine::GlBackend>(engine.GetAssets().Root() / "shaders"));
}

// Vertical sync as the game sets it; without it, the target frame rate caps the loop.
class FramePacer {
public:
    void Wait(engine::Engine& engine) {
        const engine::FrameClock& clock = engine.Clock();
        // m_interval starts at -1, so a first count of 0 or more differs from it and is applied;
        // after that GLFW is called only when the game changes its setting.
        if (clock.VSyncCount() != m_interval) {
            m_interval = clock.VSyncCount();
            glfwSwapInterval(m_interval);
        }
        auto now = Clock::now();
        if (m_interval == 0 && clock.TargetFrameRate() > 0) {
            auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / clock.TargetFrameRate()));
            if (m_next > now) std::this_thread::sleep_until(m_next);
            // The deadline moves on by one period but never lies behind `now`. With a 20 ms period
            // and a deadline of 110, a frame done at 100 sleeps to 110 and the next deadline is
            // 130. A frame done at 200 does not sleep, and the deadline becomes 200, so a long
            // stall is not followed by a burst of unpaced frames.
            m_next = std::max(m_next + period, now);
        }
    }
    // Seconds since the previous call, or since construction for the first. The steady clock keeps
    // a change of the system time from making a frame long or negative.
    float Elapsed() {
        auto now = Clock::now();
        float seconds = std::chrono::duration<float>(now - m_last).count();
        m_last = now;
        return seconds;
    }

private:
    using Clock = std::chrono::steady_clock;
    int m_interval = -1;
    Clock::time_point m_next = Clock::now();
    Clock::time_point m_last = Clock::now();
};

bool ParseSize(const CommandLine& args, int& width, int& height) {
    auto value = args.Value("--size");
    // Without the option the caller's width and height stay as they are and count as valid.
    if (!value) return true;
    // "720x1280" fills both numbers; "720" fills one and is refused. On a refusal the outputs may
    // already be overwritten, so the caller must not go on with them.
    return std::sscanf(value->c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0 &&
           width <= 8192 && height <= 8192;
}

// Saves the screen as the last frame left it, so it belongs after RunFrame. Frame 120 becomes
// frame-120.png in `folder`.
bool WriteShot(engine::Engine& engine, const std::filesystem::path& folder, long long frame) {
    const engine::Screen& screen = engine::Screen::Of(engine);
    engine::Picture picture(screen.Width(), screen.Height(), engine::Picture::Format::Rgb24);
    std::vector<uint8_t> rgba = engine.GetService<engine::Renderer>().ReadScreenPixels();
    // Copies three of every four bytes, leaving alpha out: source offsets 0, 4, 8 go to 0, 3, 6.
    for (size_t i = 0, j = 0; i + 3 < rgba.size(); i += 4, j += 3)
        std::copy(&rgba[i], &rgba[i] + 3, &picture.Pixels()[j]);
    std::string path = (folder / ("frame-" + std::to_string(frame) + ".png")).string();
    std::vector<uint8_t> png = picture.EncodeToPng();
    if (engine::Files::AtomicWrite(path, png)) return true;
    std::fprintf(stderr, "bartender: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int RunWindow(const CommandLine& args) {
    Window window;
    if (!OpenWindow(window, kWindowWidth, kWindowHeight, true)) {
        std::fprintf(stderr, "bartender: no window (is there a display?)\n");
        return 1;
    }
    try {
        engine::Engine engine(engine::EngineOptions{.devMode = args.Has("--dev")});
        Session session{&engine};
        // The callbacks reach the engine through this pointer, so it has to be in place before
        // they are installed.
        glfwSetWindowUserPointer(window.handle, &session);
        InstallCallbacks(window.handle);
        InstallRenderer(engine, window.handle);
        FitScreen(engine, window.handle);
        engine::Audio::Of(engine).UseOutput(engine::OpenAlOutput::Open());
        engine.LoadSceneNow(0);
        // Made after the scene has loaded, and read once at once, so the loading time is not
        // handed to the first frame as elapsed time.
        FramePacer pacer;
        pacer.Elapsed();
        // Ctrl+C or a kill closes the window the way its close button does.
        CatchQuitSignals();
        FrameStats stats;
        while (!glfwWindowShouldClose(window.handle) && !QuitSignalled()) {
            // Polled just before the frame, so input that has arrived acts in this frame. The time
            // slept in Wait is part of the next Elapsed.
            glfwPollEvents();
            engine.RunFrame(pacer.Elapsed());
            glfwSwapBuffers(window.handle);
            pacer.Wait(engine);
            stats.Tick();
        }
        engine.SendQuit();
        if (args.Has("--stats")) std::printf("%s\n", stats.Report().c_str());
        // The session ends with this block but the window outlives it; clearing the pointer keeps
        // it from dangling.
        glfwSetWindowUserPointer(window.handle, nullptr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bartender: %s\n", error.what());
        return 1;
    }
    // Read after SendQuit, so a save made while quitting counts too; a failed last save shows in
    // the exit status.
    return game::SaveSystem::LastSaveFailed() ? 1 : 0;
}

int RunHeadlessGl(const CommandLine& args) {
    bool ok = true;
    long long frames = args.Number("--frames", ok).value_or(1);
    bool everyOk = true;
    long long every = args.Number("--shot-every", everyOk).value_or(0);
    auto shots = args.Value("--shots");
    int width = 720, height = 1280;
    if (!ok || frames < 1 || !everyOk || every < 0 || !shots || !ParseSize(args, width, height)) {
        std::fprintf(stderr,
                     "bartender: --headless-gl needs --frames N (N >= 1) and --shots DIR, "
                     "optionally --shot-every K and --size WxH\n");
        // Status 2 marks wrong arguments, 1 a run that failed.
        return 2;
    }
    // The window only carries the context; frames go to an off-screen image of the size.
    Window window;
    if (!OpenWindow(window, 64, 64, false)) {
        std::fprintf(stderr, "bartender: no OpenGL ES context (run under xvfb-run)\n");
        return 1;
    }
    try {
        engine::Engine engine(engine::EngineOptions{.devMode = args.Has("--dev")});
        InstallRenderer(engine, window.handle);
        // Replaces the 64x64 size that InstallRenderer took from the hidden window.
        engine::Screen::Of(engine).SetSize(width, height);
        engine.GetService<engine::Renderer>().RedirectScreen(true);
        engine.LoadSceneNow(0);
        long long written = 0;
        FrameStats stats;
        engine::RenderBackend& backend = engine.GetService<engine::Renderer>().Backend();
        for (long long frame = 1; frame <= frames; ++frame) {
            // A fixed step ties game time to the frame count, not to the machine's speed: 600
            // frames are 10 seconds of play.
            engine.RunFrame(1.0f / 60.0f);
            backend.Finish();  // the frame's drawing is part of its time
            stats.Tick();
            // The last frame is always written, once. With 100 frames and every = 30 the pictures
            // are 30, 60, 90 and 100; with 90 frames they are 30, 60 and 90. Testing every > 0
            // first avoids a remainder by zero when only the last picture is wanted.
            if (frame == frames || (every > 0 && frame % every == 0)) {
                // The first picture that cannot be written ends the run, without SendQuit or the
                // JSON line below.
                if (!WriteShot(engine, *shots, frame)) return 1;
                ++written;
                stats.Skip();  // writing the picture is no frame's time
            }
            glfwSwapBuffers(window.handle);
        }
        engine.SendQuit();
        std::printf("{\"scene\":%d,\"frames\":%lld,\"shots\":%lld}\n", engine.SceneIndex(), frames,
                    written);
        if (args.Has("--stats")) std::printf("%s\n", stats.Report().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bartender: %s\n", error.what());
        return 1;
    }
    return 0;
}
