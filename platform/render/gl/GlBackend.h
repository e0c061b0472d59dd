#pragma once

#include <filesystem>
#include <memory>

#include "platform/render/RenderBackend.h"

namespace engine {

// Smooth edges for the 3D scene: multisampled, 4 samples a pixel at most. Auto multisamples
// where a GPU draws (on a phone's that costs next to nothing) and not on a software
// rasteriser, where it doubles the processor time of a frame; On wherever the context offers
// it; Off never.
enum class Antialiasing { Auto, On, Off };

// The OpenGL ES 3.0 backend, the same code on the desktop (EGL) and in the browser (WebGL 2).
// Needs a current context; the shaders are read from the folder given (assets/shaders) and
// handed over to compile at once; the first Draw waits for them, and throws naming a shader
// that does not build.
class GlBackend : public RenderBackend {
public:
    explicit GlBackend(const std::filesystem::path& shaderFolder,
                       Antialiasing antialiasing = Antialiasing::Auto);
    ~GlBackend() override;

    void Draw(const FrameList& frame, OffscreenImage* target) override;
    std::unique_ptr<OffscreenImage> CreateOffscreen(int width, int height, int depthBits) override;
    std::vector<uint8_t> ReadPixels(const OffscreenImage* source, int x, int y, int width,
                                    int height) override;
    void Finish() override;
    // Samples a pixel of the scene: 0 when it is not multisampled.
    int Samples() const;
    // The screen keeps its picture from one frame to the next (a page's canvas that preserves
    // its drawing buffer): a frame then draws again only where it changed, and nothing when
    // nothing did. Images the screen is redirected to always keep theirs.
    void SetScreenKeepsPicture(bool keeps);

    // "OpenGL ES 3.2 Mesa ..." and the like.
    static std::string VersionString();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
