/*
 * Registers the light's kind, colours, intensity and shadow switch under the names by which
 * TypeInfo knows them.
 */
#include "platform/render/Light.h"

#include "platform/assets/TypeInfo.h"

namespace engine {

void Light::Describe(TypeInfo& t) {
    t.Field("kind", &Light::kind);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("groundColor", &Light::groundColor);
    t.Field("shadows", &Light::shadows);
}

}  // namespace engine
