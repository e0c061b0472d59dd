#include "game/presentation/LogoController.h"

#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace game {

void LogoController::Describe(engine::TypeInfo& t) {
    t.Field("bottomLeft", &LogoController::bottomLeft);
    t.Field("topRight", &LogoController::topRight);
    t.Field("moveSpeed", &LogoController::moveSpeed);
}

void LogoController::OnCreate() {
    m_rect = GetNode().GetComponent<engine::RectTransform>();
    dirs = {engine::Vec2{1, 1}, engine::Vec2{-1, 1}, engine::Vec2{-1, -1}, engine::Vec2{1, -1}};
}

// The logo starts from wherever it stands.
void LogoController::OnActivate() {
    dir = {1, 1};
    index = 1;
}

// Not normalised: the logo travels at moveSpeed times the square root of 2. In a corner both
// tests hold and it turns twice.
void LogoController::OnFrame() {
    if (!m_rect) return;
    const engine::Vec2 at =
        m_rect->AnchoredPosition() + dir * (GetEngine().Clock().FrameTime() * moveSpeed);
    m_rect->SetAnchoredPosition(at);
    if (at.x <= bottomLeft.x || at.x >= topRight.x) SetDirection();
    if (at.y <= bottomLeft.y || at.y >= topRight.y) SetDirection();
}

void LogoController::SetDirection() {
    dir = dirs[static_cast<size_t>(index)];
    index = index + 1 > 3 ? 0 : index + 1;
}

}  // namespace game
