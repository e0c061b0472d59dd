#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/render/TextLayout.h"

namespace engine {

class Engine;
class Graphic;
class Image;
class Sprite;
class Text;
class UiDrawList;

// Draws the live canvases' images and labels into the frame's interface list, canvases in
// sort order, each in its drawing order. Sprites are resources by name; fonts are the
// resources "Fonts/Regular" and "Fonts/Bold".
class CanvasPainter {
public:
    explicit CanvasPainter(Engine& engine);
    void Paint(UiDrawList& list);

private:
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
};

}  // namespace engine
