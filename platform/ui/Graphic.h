#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

class Canvas;
class RectTransform;
class TypeInfo;

// Something a canvas draws in its node's rectangle. While live and a raycast target it also
// catches the pointer: pointer events go to the top-most such node under the pointer.
class Graphic : public Component {
public:
    static void Describe(TypeInfo& t);

    Rgba color{1, 1, 1, 1};
    bool raycastTarget = true;

    // The node's rectangle; a graphic without one is neither drawn nor hit.
    RectTransform* Rect() const;
    // The root canvas it draws on, or nullptr.
    Canvas* GetCanvas() const;

    // Drops the graphic from a press in progress; a class deriving from a graphic that
    // overrides this calls it too.
    void OnDeactivate() override;
};

}  // namespace engine
