/*
 * Lists a hint's authored fields by name for the type system; the quoted names are separate from
 * the members and don't follow a rename.
 */
#include "game/presentation/Tutorial.h"

#include "platform/assets/TypeInfo.h"

namespace game {

void Tutorial::Describe(engine::TypeInfo& t) {
    t.Field("TutorialName", &Tutorial::TutorialName);
    t.Field("TutorialType", &Tutorial::TutorialType);
    t.Field("handStartPos", &Tutorial::handStartPos);
    t.Field("handEndPos", &Tutorial::handEndPos);
    t.Field("handMoveSpeed", &Tutorial::handMoveSpeed);
    t.Field("handAnchor", &Tutorial::handAnchor);
}

}  // namespace game
