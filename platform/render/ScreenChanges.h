#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/UiDrawList.h"
#include "platform/ui/Rect.h"

namespace engine {

// For a screen that keeps its picture from one frame to the next: the part a frame must draw
// again, where its interface or its scene may show differently from the frame before. On a
// software rasteriser the passes at the screen's size (the scene scaled up, the interface)
// are most of a steady frame's work, and a customer idling at the counter changes a small
// part of them.
class ScreenChanges {
public:
    // The picture is lost (a new target, something else drawn onto it): the next frame is
    // drawn whole.
    void Forget() { m_known = false; }
    // The parts of a width x height screen (pixels, y up, whole pixels) to draw again, at most
    // kMostParts: where `ui` draws other triangles than the last frame's did, and the scene's
    // `sceneParts` of this frame and of the last (`sceneWhole`: all of it). None when nothing
    // changed.
    const std::vector<Rect>& Update(int width, int height, const UiDrawList* ui, bool sceneWhole,
                                    const std::vector<Rect>& sceneParts);

    static constexpr size_t kMostParts = 4;

private:
    static constexpr size_t kLookAhead = 64;       // triangles
    static constexpr size_t kMostBoxes = 32;       // left after the first joining, at most
    static constexpr float kSmallWaste = 64 * 64;  // pixels: two parts are drawn as one

    void Hash(const UiDrawList* ui);
    void Match();
    void Join(int width, int height);

    bool m_known = false;
    int m_width = 0, m_height = 0;
    // The interface's triangles in drawing order, a hash of each (its corners and its
    // texture) and the box around it; the last frame's and this one's.
    std::vector<uint64_t> m_triangles, m_nextTriangles;
    std::vector<Rect> m_boxes, m_nextBoxes;
    std::vector<Rect> m_sceneParts;  // the last frame's
    std::vector<Rect> m_changed, m_parts;
};

}  // namespace engine
