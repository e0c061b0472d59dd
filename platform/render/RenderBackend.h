#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/FrameList.h"

namespace engine {

// A temporary off-screen image a camera can render into.
class OffscreenImage {
public:
    OffscreenImage(int width, int height, int depthBits)
        : m_width(width), m_height(height), m_depthBits(depthBits) {}
    virtual ~OffscreenImage() = default;
    OffscreenImage(const OffscreenImage&) = delete;
    OffscreenImage& operator=(const OffscreenImage&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int DepthBits() const { return m_depthBits; }

private:
    int m_width, m_height, m_depthBits;
};

// Draws frame lists: the OpenGL ES backend on screens, the null backend headless.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws into the image, or onto the screen when it is null.
    virtual void Draw(const FrameList& frame, OffscreenImage* target) = 0;
    virtual std::unique_ptr<OffscreenImage> CreateOffscreen(int width, int height,
                                                            int depthBits) = 0;
    // RGBA, 8 bits a channel, of the rectangle (x, y from the bottom-left), top row first.
    // Pixels outside the image read as transparent black.
    virtual std::vector<uint8_t> ReadPixels(const OffscreenImage* source, int x, int y, int width,
                                            int height) = 0;
    // Waits until everything handed over so far has been drawn (frame timings).
    virtual void Finish() {}
};

// Headless: keeps what it was asked to draw, so tests can check it; images hold the
// background colour of the last frame drawn into them.
class NullBackend : public RenderBackend {
public:
    void Draw(const FrameList& frame, OffscreenImage* target) override;
    std::unique_ptr<OffscreenImage> CreateOffscreen(int width, int height, int depthBits) override;
    std::vector<uint8_t> ReadPixels(const OffscreenImage* source, int x, int y, int width,
                                    int height) override;

    int FramesDrawn() const { return m_frames; }
    const FrameList& LastFrame() const;

private:
    int m_frames = 0;
    std::unique_ptr<FrameList> m_last;
    int m_screenWidth = 0, m_screenHeight = 0;
    uint8_t m_screenColor[4] = {0, 0, 0, 255};
};

}  // namespace engine
