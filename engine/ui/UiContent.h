#pragma once

namespace engine {

class ContentTypes;

/// Registers the UI's component types so that scenes and templates can author them:
/// RectTransform, Canvas, CanvasGroup, Image, Label, Button, Toggle.
void RegisterUiContent(ContentTypes& types);

}  // namespace engine
