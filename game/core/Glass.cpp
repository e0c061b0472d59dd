/*
 * Describes the glass record's one field to the type system.
 */
#include "game/core/Glass.h"

#include "platform/assets/TypeInfo.h"

namespace game {

void Glass::Describe(engine::TypeInfo& t) {
    t.Field("minLiquidMaskerPosY", &Glass::minLiquidMaskerPosY);
}

}  // namespace game
