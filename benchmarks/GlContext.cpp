/*
 * Sets up one OpenGL ES 3 context through EGL and reads the processor time the process has used.
 * MakeGlContext tries the surfaceless display and then the default one, handing each to
 * MakeCurrent, which gives up at the first EGL step that fails.
 */
#include "benchmarks/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <sys/resource.h>

#include <cstring>

namespace {

EGLDisplay SurfacelessDisplay() {
    // Asked without a display, EGL lists its client extensions, or returns null where it does not
    // support that query.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless"))
        return EGL_NO_DISPLAY;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// A context on the display; frames go to the renderer's off-screen images, so the surface
// is none (surfaceless) or a 16 x 16 pbuffer that only carries the context.
bool MakeCurrent(EGLDisplay display, bool surfaceless) {
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    // A mask of 0 accepts configs of any surface type; leaving the attribute out would demand
    // window support, EGL's default.
    const EGLint config[] = {EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig chosen;
    EGLint count = 0;
    if (!eglChooseConfig(display, config, &chosen, 1, &count) || count < 1) return false;
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        const EGLint size[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(display, chosen, size);
        if (surface == EGL_NO_SURFACE) return false;
    }
    // eglCreateContext makes a context for the API bound at that moment, so the binding comes
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, version);
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, surface, surface, context);
}

}  // namespace

bool MakeGlContext() {
    // The static runs the attempts once; later calls return that first result, even a failure. The
    // context is current on the thread of the first call.
    static bool made = MakeCurrent(SurfacelessDisplay(), true) ||
                       MakeCurrent(eglGetDisplay(EGL_DEFAULT_DISPLAY), false);
    return made;
}

double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // For example, 2 s and 500,000 µs give 2,500 ms.
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}
