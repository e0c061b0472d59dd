/*
 * Looks up the rectangle and canvas through the node tree on each call, caching neither, and
 * reports deactivation to the pointer router.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Graphic::Describe(TypeInfo& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::Rect() const {
    return GetNode().GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    Canvas* found = nullptr;
    // Goes on past a match, so among nested canvases the one nearest the root wins.
    for (Node* n = &GetNode(); n; n = n->Parent())
        if (Canvas* c = n->GetComponent<Canvas>()) found = c;
    return found;
}

void Graphic::OnDeactivate() {
    if (PointerRouter* router = GetEngine().FindService<PointerRouter>()) router->Forget(this);
}

}  // namespace engine
