#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class OffscreenImage;
class RenderBackend;

// A picture in memory, top row first.
class Picture {
public:
    enum class Format { Rgb24, Argb32 };  // 3 channels; 4 with alpha

    Picture(int width, int height, Format format);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Format GetFormat() const { return m_format; }
    int Channels() const { return m_format == Format::Rgb24 ? 3 : 4; }
    // Red, green, blue (and alpha) of each pixel, 8 bits each.
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    std::vector<uint8_t>& Pixels() { return m_pixels; }

    // Copies the rectangle (x, y, width, height from the bottom-left) of the image into this
    // picture with its bottom-left corner at (destX, destY); what falls outside is dropped.
    void ReadPixels(RenderBackend& backend, const OffscreenImage& image, int x, int y, int width,
                    int height, int destX, int destY);

    std::vector<uint8_t> EncodeToPng() const;
    // Decodes PNG bytes into RGBA (for tools and tests); nothing for a malformed file.
    static std::optional<Picture> DecodePng(std::span<const uint8_t> png);

private:
    int m_width, m_height;
    Format m_format;
    std::vector<uint8_t> m_pixels;
};

}  // namespace engine
