#include "game/presentation/TutorialCanvasContoller.h"

#include "platform/assets/TypeInfo.h"

namespace game {

void TutorialCanvasContoller::Describe(engine::TypeInfo&) {}

void TutorialCanvasContoller::OnCreate() {
    Instance = this;
}

void TutorialCanvasContoller::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(TutorialCanvasContoller)

}  // namespace game
