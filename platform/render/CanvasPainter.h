#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/LiveList.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"

namespace engine {

class Engine;
class Graphic;
class Image;
class Sprite;
class Text;
class UiDrawList;

// Draws the live canvases' images and labels into the frame's interface list, canvases in
// sort order, each in its drawing order. Sprites are resources by name; fonts are the
// resources "Fonts/Regular" and "Fonts/Bold". A sprite's name is looked up once; a label is
// laid out again only when its text, style, box or the fonts' atlases change.
class CanvasPainter {
public:
    explicit CanvasPainter(Engine& engine);
    void Paint(UiDrawList& list);

private:
    // What a label's layout is made from: its text and style, its box, the fonts' atlases.
    struct LayoutKey {
        std::string text;
        Rgba color;
        float fontSize = 0, minFontSize = 0, width = 0, height = 0, scale = 0;
        bool bold = false;
        int alignment = 0;
        uint64_t regularAtlas = 0, boldAtlas = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    // A label's last layout, fitted to its box, and what it was made from.
    struct LaidOut {
        LayoutKey key;
        std::vector<PlacedGlyph> glyphs;
        uint64_t paint = 0;  // the Paint() that last used it
    };

    LayoutKey KeyOf(const Text& text, float width, float height, float scale) const;
    void PaintGraphic(const Graphic& graphic, UiDrawList& list);
    void PaintImage(const Image& image, UiDrawList& list, float width, float height);
    void PaintText(const Text& text, UiDrawList& list, float width, float height, float scale);
    const Sprite* FindSprite(const std::string& name);
    const Font* LoadFont(const char* resource, const char* without);
    void Report(const std::string& message);

    Engine& m_engine;
    FontFaces m_faces;
    bool m_fontsLoaded = false;
    std::set<std::string> m_reported;
    std::vector<Graphic*> m_graphics;
    LiveList<Canvas> m_canvases;
    std::unordered_map<std::string, const Sprite*> m_sprites;  // nullptr: no such sprite
    std::unordered_map<const Text*, LaidOut> m_layouts;
    uint64_t m_paint = 0;
};

}  // namespace engine
