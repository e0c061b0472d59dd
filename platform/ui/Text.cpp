/*
 * Binds the names used in authored label data to the members, on top of what Graphic describes.
 */
#include "platform/ui/Text.h"

#include "platform/assets/TypeInfo.h"

namespace engine {

void Text::Describe(TypeInfo& t) {
    t.Base<Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("minFontSize", &Text::minFontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("bold", &Text::bold);
}

}  // namespace engine
