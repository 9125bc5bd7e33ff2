/*
 * Binds the UI component classes to string names in the given registry, so that authored content
 * can refer to them by name.
 */
#include "engine/ui/UiContent.h"

#include "engine/content/ContentTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WorldLabel.h"

namespace engine {

void RegisterUiContent(ContentTypes& types) {
    // The strings are independent of the C++ class names: renaming a class leaves its registered
    // name as it is.
    types.RegisterComponent<RectTransform>("RectTransform");
    types.RegisterComponent<Canvas>("Canvas");
    types.RegisterComponent<CanvasGroup>("CanvasGroup");
    types.RegisterComponent<Image>("Image");
    types.RegisterComponent<Label>("Label");
    types.RegisterComponent<Button>("Button");
    types.RegisterComponent<Toggle>("Toggle");
    types.RegisterComponent<WorldLabel>("WorldLabel");
}

}  // namespace engine
