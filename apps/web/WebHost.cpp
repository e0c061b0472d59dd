// The browser host: the page's canvas through WebGL 2, touch through the browser's touch
// events, the save folder in IndexedDB.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "apps/bartender/WindowHost.h"
#include "platform/assets/LoadContext.h"
#include "platform/audio/Audio.h"
#include "platform/audio/al/OpenAlOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/files/DataFolders.h"
#include "platform/files/Files.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kAssets = "/assets";
constexpr const char* kSaveFolder = "/save";  // kept in IndexedDB
constexpr const char* kDataFolder = "/data";  // screenshots, offered as downloads

// Mounts the save folder on IndexedDB and reads it in; the game starts once it is there.
// A save mirrored in localStorage (see MirrorSave) that is newer than IndexedDB's copy, or
// that IndexedDB lacks, takes its place first. The mirror is untrusted like any save file:
// a record that is not a plain file name, a time and base64 bytes is skipped.
EM_JS(void, MountSaveFolder, (const char* path), {
    var folder = UTF8ToString(path);
    var prefix = "bartender:" + folder + "/";
    function RestoreMirror(key) {
        var name = key.substring(prefix.length);
        if (!name || name.indexOf("/") >= 0 || name == "." || name == "..") return false;
        var record = JSON.parse(localStorage.getItem(key));
        if (!record || typeof record.time != "number" || typeof record.bytes != "string")
            return false;
        var file = folder + "/" + name;
        if (FS.analyzePath(file).exists && FS.stat(file).mtime.getTime() > record.time)
            return false;
        var text = atob(record.bytes);
        var bytes = new Uint8Array(text.length);
        for (var i = 0; i < text.length; i++)
            bytes[i] = text.charCodeAt(i);
        FS.writeFile(file, bytes);
        FS.utime(file, record.time, record.time);
        return true;
    }
    function RestoreMirrors() {
        var restored = false;
        try {
            for (var i = 0; i < localStorage.length; i++) {
                var key = localStorage.key(i);
                if (key.indexOf(prefix) == 0) restored = RestoreMirror(key) || restored;
            }
        } catch (error) {
            console.error("bartender: the save kept in localStorage could not be read: " + error);
        }
        if (restored) StoreSaveFolder();
    }
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(
        true, function(error) {
            if (error) console.error("bartender: the saved game could not be read: " + error);
            RestoreMirrors();
            _BartenderStart();
        });
});

// Writes the save folder through to IndexedDB.
EM_JS(void, StoreSaveFolder, (), {
    FS.syncfs(
        false, function(error) {
            if (error)
                console.error("bartender: the game could not be saved: " + error);
            else
                Module.bartender.saves++;
        });
});

// FS.syncfs finishes after a reload or a closed tab has taken the page away: the save is
// also kept, at once, in localStorage with the time it was made.
EM_JS(void, MirrorSave, (const char* path, const unsigned char* bytes, int size), {
    try {
        var text = "";
        for (var i = 0; i < size; i++)
            text += String.fromCharCode(HEAPU8[bytes + i]);
        localStorage.setItem("bartender:" + UTF8ToString(path),
                             JSON.stringify({time : Date.now(), bytes : btoa(text)}));
    } catch (error) {
        console.error("bartender: the save could not be kept in localStorage: " + error);
    }
});

EM_JS(void, OfferDownload, (const char* name, const unsigned char* bytes, int size), {
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], {
        type:
            "image/png"
    }));
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(
        function() { URL.revokeObjectURL(link.href); }, 30000);
});

// A browser without vibration plays on without it.
EM_JS(void, VibrateDevice, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

// What the page (and the browser test) can see of the running game. The page shows the game
// from the bar's first frame on: the start-up scene before it draws nothing to see.
EM_JS(void, ReportFrame, (int frames, int pointerDowns, int scene), {
    Module.bartender.frames = frames;
    Module.bartender.pointerDowns = pointerDowns;
    if (scene == 1 && !Module.bartender.barFrameAt) {
        Module.bartender.barFrameAt = performance.now();
        if (Module.onFirstFrame) Module.onFirstFrame();
    }
    if (Module.onFrame) Module.onFrame();
});

// Edges multisampled where a GPU draws: a software WebGL (SwiftShader) would spend twice the
// time on a frame. "?antialias=on" or "=off" in the address decides instead.
EM_JS(int, WantsMultisampling, (), {
    var asked = new URLSearchParams(location.search).get("antialias");
    if (asked == "on" || asked == "off") return asked == "on" ? 1 : 0;
    var info = GLctx.getExtension("WEBGL_debug_renderer_info");
    var name = info ? String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    return new RegExp("SwiftShader|llvmpipe|softpipe", "i").test(name) ? 0 : 1;
});

EM_JS(void, ReportSamples, (int samples), { Module.bartender.samples = samples; });

EM_JS(void, ReportError, (const char* message), {
    Module.bartender.error = UTF8ToString(message);
    if (Module.onError) Module.onError(Module.bartender.error);
});

struct WebGame {
    std::unique_ptr<engine::Engine> engine;
    bool devMode = false;
    double lastMs = 0;
    int frames = 0;
    int pointerDowns = 0;
    bool hidden = false;
    bool started = false;  // the first scene is loaded
    bool soundStarted = false;
    std::map<long, int> fingers;  // browser touch identifier -> our finger id
};

WebGame g_game;

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The canvas fills the page; its drawing buffer matches the device's pixels, for a sharp
// interface. The 3D scene keeps to a budget of pixels set by the CSS size.
void FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    int width = static_cast<int>(cssWidth * ratio), height = static_cast<int>(cssHeight * ratio);
    emscripten_set_canvas_element_size(kCanvas, width, height);
    if (!g_game.engine) return;
    engine::Screen::Of(*g_game.engine).SetSize(width, height);
    g_game.engine->GetService<engine::Renderer>().Resolution().SetBudget(
        engine::SceneResolution::PhoneBudget(cssWidth, cssHeight));
}

// Touch and mouse positions are CSS pixels from the canvas's top-left; ours are drawing
// buffer pixels from the bottom-left.
engine::Vec2 CanvasPoint(double cssX, double cssY) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const engine::Screen& screen = engine::Screen::Of(*g_game.engine);
    float sx = cssWidth > 0 ? static_cast<float>(screen.Width() / cssWidth) : 1;
    float sy = cssHeight > 0 ? static_cast<float>(screen.Height() / cssHeight) : 1;
    return {static_cast<float>(cssX) * sx,
            static_cast<float>(screen.Height()) - static_cast<float>(cssY) * sy};
}

int FingerOf(long identifier, bool create) {
    auto it = g_game.fingers.find(identifier);
    if (it != g_game.fingers.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [key, finger] : g_game.fingers)
            taken = taken || finger == id;
        if (!taken) break;
    }
    g_game.fingers[identifier] = id;
    return id;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    if (!g_game.started) return EM_TRUE;
    engine::Input& input = engine::Input::Of(*g_game.engine);
    input.SetTouchScreen(true);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        engine::Vec2 at = CanvasPoint(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            input.InjectPointerDown(FingerOf(t.identifier, true), at);
            ++g_game.pointerDowns;
        } else if (int finger = FingerOf(t.identifier, false); finger >= 0) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                input.InjectPointerMove(finger, at);
            } else {
                input.InjectPointerUp(finger, at);
                g_game.fingers.erase(t.identifier);
            }
        }
    }
    return EM_TRUE;  // no emulated mouse events after touches
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (!g_game.started || event->button > 2) return EM_FALSE;
    engine::Input& input = engine::Input::Of(*g_game.engine);
    engine::Vec2 at = CanvasPoint(event->targetX, event->targetY);
    int pointer = engine::kMousePointer - event->button;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        input.InjectPointerDown(pointer, at);
        ++g_game.pointerDowns;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        input.InjectPointerUp(pointer, at);
    } else {
        input.InjectPointerMove(engine::kMousePointer, at);
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    if (!g_game.started || std::string(event->key) != " " || event->repeat) return EM_FALSE;
    engine::Input& input = engine::Input::Of(*g_game.engine);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) input.InjectKeyDown(engine::Key::Space);
    if (type == EMSCRIPTEN_EVENT_KEYUP) input.InjectKeyUp(engine::Key::Space);
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    bool hidden = event->hidden != 0;
    if (g_game.engine && hidden != g_game.hidden) {
        engine::Audio::Of(*g_game.engine).SetPaused(hidden);
        g_game.engine->SendPause(hidden);
    }
    g_game.hidden = hidden;
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    FitCanvas();
    return EM_FALSE;
}

void InstallCallbacks() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
}

bool CreateContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The scene is drawn in a target of its own and copied in: a depth buffer the size of the
    // page's would only be cleared each frame.
    attributes.depth = EM_FALSE;
    attributes.alpha = EM_FALSE;
    // The scene smooths its own edges in a target of its own; the page's buffer only receives
    // it (a multisampled one could not take the scaled-up scene).
    attributes.antialias = EM_FALSE;
    // The page keeps the last frame's picture: a frame draws again only what changed (on a
    // software compositor, reading back a phone's full screen is a frame's largest cost).
    attributes.preserveDrawingBuffer = EM_TRUE;
    // The renderer uses WebGL 2's core alone; asking the browser for each of its extensions
    // holds the start back.
    attributes.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    return context > 0 &&
           emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

// A completed save goes through to IndexedDB; a screenshot becomes a download.
void OnFileWritten(const std::string& path, std::span<const uint8_t> bytes) {
    if (StartsWith(path, std::string(kSaveFolder) + "/")) {
        MirrorSave(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        StoreSaveFolder();
    }
    if (StartsWith(path, std::string(kDataFolder) + "/") && path.size() > 4 &&
        path.compare(path.size() - 4, 4, ".png") == 0)
        OfferDownload(path.substr(path.rfind('/') + 1).c_str(), bytes.data(),
                      static_cast<int>(bytes.size()));
}

// Sound can only start with the first touch (the browser's autoplay rule); its samples are
// made once the bar is on screen, so making them does not hold the first frame back.
void StartSound() {
    g_game.soundStarted = true;
    engine::Audio::Of(*g_game.engine).UseOutput(engine::OpenAlOutput::Open());  // none: silent
}

void Frame() {
    if (!g_game.started) return;
    double now = emscripten_get_now();
    float seconds = static_cast<float>((now - g_game.lastMs) / 1000.0);
    g_game.lastMs = now;
    int drawn = g_game.engine->SceneIndex();  // a scene loaded in the frame shows in the next
    try {
        g_game.engine->RunFrame(seconds);
    } catch (const std::exception& error) {
        ReportError(error.what());
        emscripten_cancel_main_loop();
        return;
    }
    ReportFrame(++g_game.frames, g_game.pointerDowns, drawn);
    if (drawn == 1 && !g_game.soundStarted) StartSound();
}

// The engine and its renderer, made while IndexedDB reads the save folder in: the shaders
// compile meanwhile.
bool CreateEngine() {
    try {
        g_game.engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{.assetRoot = kAssets, .devMode = g_game.devMode});
        FitCanvas();
        auto backend = std::make_unique<engine::GlBackend>(
            std::string(kAssets) + "/shaders",
            WantsMultisampling() ? engine::Antialiasing::On : engine::Antialiasing::Off);
        ReportSamples(backend->Samples());
        backend->SetScreenKeepsPicture(true);
        g_game.engine->GetService<engine::Renderer>().SetBackend(std::move(backend));
        engine::Haptics::Of(*g_game.engine).SetMotor(VibrateDevice);
    } catch (const std::exception& error) {
        ReportError(error.what());
        g_game.engine.reset();
        return false;
    }
    return true;
}

}  // namespace

// Called from JavaScript once the save folder has been read in.
extern "C" EMSCRIPTEN_KEEPALIVE void BartenderStart() {
    if (!g_game.engine) return;
    try {
        g_game.engine->LoadSceneNow(0);
    } catch (const std::exception& error) {
        ReportError(error.what());
        g_game.engine.reset();
        return;
    }
    g_game.lastMs = emscripten_get_now();
    g_game.started = true;
}

// For the page and the browser test: a node's activity and its rectangle on the canvas
// (drawing buffer pixels, y up), as JSON; "null" for no such node.
extern "C" EMSCRIPTEN_KEEPALIVE const char* BartenderQuery(const char* path) {
    static std::string answer;
    engine::Node* node = g_game.engine ? g_game.engine->FindNode(path) : nullptr;
    if (!node) return "null";
    answer = std::string("{\"active\":") + (node->ActiveInHierarchy() ? "true" : "false");
    if (const auto* rect = node->GetComponent<engine::RectTransform>()) {
        engine::Rect r = rect->ScreenRect();
        char numbers[128];
        std::snprintf(numbers, sizeof numbers, ",\"rect\":[%g,%g,%g,%g]", r.x, r.y, r.width,
                      r.height);
        answer += numbers;
    }
    answer += "}";
    return answer.c_str();
}

int RunWindow(const CommandLine& args) {
    g_game.devMode = args.Has("--dev");
    if (!CreateContext()) {
        ReportError("this browser has no WebGL 2");
        return 1;
    }
    engine::DataFolders::SetPersistentDataPath(kSaveFolder);
    engine::DataFolders::SetDataPath(kDataFolder);
    engine::Files::SetWriteListener(OnFileWritten);
    InstallCallbacks();
    // IndexedDB answers only once this returns: the engine is made in the meantime.
    MountSaveFolder(kSaveFolder);
    if (!CreateEngine()) return 1;
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}

int RunHeadlessGl(const CommandLine&) {
    std::fprintf(stderr, "bartender: --headless-gl is a desktop option\n");
    return 2;
}
