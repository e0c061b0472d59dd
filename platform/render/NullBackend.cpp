/*
 * A backend that rasterises nothing: Draw keeps a copy of the frame and reduces the target to one
 * flat colour, the camera's background. ReadPixels answers from that colour, so an image that has
 * not been drawn to reads as zeros.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/FrameList.h"
#include "platform/render/RenderBackend.h"

namespace engine {
namespace {

class NullImage : public OffscreenImage {
public:
    using OffscreenImage::OffscreenImage;
    uint8_t color[4] = {0, 0, 0, 0};
};

void StoreColor(Rgba c, uint8_t* out) {
    const float channels[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(std::lround(Clamp01(channels[i]) * 255));
}

}  // namespace

void NullBackend::Draw(const FrameList& frame, OffscreenImage* target) {
    ++m_frames;
    // The copy is shallow: its draws still point to meshes and materials owned elsewhere.
    m_last = std::make_unique<FrameList>(frame);
    m_last->ui = nullptr;  // the list belongs to the renderer and changes next frame
    // A null target means the screen, whose size follows the frame. An image of another type
    // changes neither.
    if (auto* image = dynamic_cast<NullImage*>(target)) {
        StoreColor(frame.camera.background, image->color);
    } else if (!target) {
        StoreColor(frame.camera.background, m_screenColor);
        m_screenWidth = frame.width;
        m_screenHeight = frame.height;
    }
}

std::unique_ptr<OffscreenImage> NullBackend::CreateOffscreen(int width, int height, int depthBits) {
    return std::make_unique<NullImage>(std::max(width, 1), std::max(height, 1), depthBits);
}

std::vector<uint8_t> NullBackend::ReadPixels(const OffscreenImage* source, int x, int y, int width,
                                             int height) {
    // A negative size would turn into a huge size_t below.
    width = std::max(width, 0);
    height = std::max(height, 0);
    const auto* image = dynamic_cast<const NullImage*>(source);
    const uint8_t* color = image ? image->color : m_screenColor;
    int imageWidth = source ? source->Width() : m_screenWidth;
    int imageHeight = source ? source->Height() : m_screenHeight;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            // The first output row has the highest y: with y 0 and height 4, row 0 reads y 3.
            // Pixels outside the image stay zero.
            int px = x + col, py = y + (height - 1 - row);
            if (px < 0 || py < 0 || px >= imageWidth || py >= imageHeight) continue;
            std::copy(color, color + 4, &pixels[(static_cast<size_t>(row) * width + col) * 4]);
        }
    return pixels;
}

const FrameList& NullBackend::LastFrame() const {
    static const FrameList kNone;
    // Before the first Draw this is an empty frame. A returned reference to a drawn frame lasts
    // until the next Draw replaces it.
    return m_last ? *m_last : kNone;
}

}  // namespace engine
