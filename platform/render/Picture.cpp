/*
 * Keeps 8-bit pixels in memory, fills them from a backend's image and converts them to and from
 * PNG. The constructor sizes the buffer to width * height * channels bytes, and the other methods
 * index or copy on the strength of that size.
 */
#include "platform/render/Picture.h"

#include <algorithm>
#include <climits>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/render/RenderBackend.h"

namespace engine {

// Negative sizes become 0, which gives an empty buffer. The pixels start as zeros: black, and
// transparent where there is alpha.
Picture::Picture(int width, int height, Format format)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_format(format) {
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * Channels(), 0);
}

void Picture::ReadPixels(RenderBackend& backend, const OffscreenImage& image, int x, int y,
                         int width, int height, int destX, int destY) {
    std::vector<uint8_t> rgba = backend.ReadPixels(&image, x, y, width, height);
    int channels = Channels();
    for (int row = 0; row < height; ++row) {
        // Source rows are top first; row r is (height - 1 - r) up from the rectangle's bottom.
        int py = destY + (height - 1 - row);
        // Flips from bottom-up to top-first rows: with height 2, destY 0 and a picture 10 high,
        // row 0 has py 1 and lands in row 8, row 1 in row 9, the last.
        int destRow = m_height - 1 - py;
        if (destRow < 0 || destRow >= m_height) continue;
        for (int col = 0; col < width; ++col) {
            int px = destX + col;
            if (px < 0 || px >= m_width) continue;
            // The source has 4 bytes a pixel whatever this picture's format, so the two strides
            // differ; for Rgb24 the copy leaves out alpha.
            const uint8_t* src = &rgba[(static_cast<size_t>(row) * width + col) * 4];
            uint8_t* dst = &m_pixels[(static_cast<size_t>(destRow) * m_width + px) * channels];
            std::copy(src, src + channels, dst);
        }
    }
}

std::vector<uint8_t> Picture::EncodeToPng() const {
    std::vector<uint8_t> png;
    if (m_width == 0 || m_height == 0) return png;
    // Captures nothing, so that it converts to the plain function pointer stb expects; the output
    // vector travels through `context`. It appends because stb may deliver the data in several
    // pieces.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    stbi_write_png_to_func(append, &png, m_width, m_height, Channels(), m_pixels.data(),
                           m_width * Channels());
    return png;
}

std::optional<Picture> Picture::DecodePng(std::span<const uint8_t> png) {
    if (png.empty() || png.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb return 4 channels whatever the file holds, which matches Argb32
    // and the size copied below; `channels` only receives the file's own count.
    stbi_uc* data =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    Picture picture(w, h, Format::Argb32);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, picture.m_pixels.begin());
    stbi_image_free(data);
    return picture;
}

}  // namespace engine
