#include "game/presentation/DiscoBallController.h"

#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"

namespace game {

void DiscoBallController::Describe(engine::TypeInfo& t) {
    t.Field("allSprites", &DiscoBallController::allSprites);
    t.Field("animTime", &DiscoBallController::animTime);
}

void DiscoBallController::OnCreate() {
    render = GetNode().GetComponent<engine::Image>();
}

void DiscoBallController::OnActivate() {
    timer = 0;
    Show(0);
    index = 1;
}

// The time left over at a switch is dropped.
void DiscoBallController::OnFrame() {
    timer += GetEngine().Clock().FrameTime();
    if (timer < animTime) return;
    timer = 0;
    Show(index);
    index = index + 1 > kLastFrame ? 0 : index + 1;
}

// A frame the set does not hold leaves the picture as it is.
void DiscoBallController::Show(int32_t frame) {
    if (render && frame >= 0 && static_cast<size_t>(frame) < allSprites.size())
        render->sprite = allSprites[static_cast<size_t>(frame)];
}

}  // namespace game
