/*
 * Adds the listed ui component types to the caller's registry; RichText derives from Text, yet
 * each of the two gets an entry of its own.
 */
#include "platform/ui/UiTypes.h"

#include "platform/assets/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.Add<Button>();
    registry.Add<Canvas>();
    registry.Add<Image>();
    registry.Add<RectTransform>();
    registry.Add<RichText>();
    registry.Add<Text>();
}

}  // namespace engine
