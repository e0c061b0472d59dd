/*
 * Registers an image's fields; fillAmount binds the raw member, which FillAmount clamps when read.
 */
#include "platform/ui/Image.h"

#include "platform/assets/TypeInfo.h"

namespace engine {

void Image::Describe(TypeInfo& t) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::m_fillAmount);
}

}  // namespace engine
