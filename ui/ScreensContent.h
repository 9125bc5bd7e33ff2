#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the screens, their widgets and the haptics components under their content names.
void RegisterScreensContent(engine::ContentTypes& types);

}  // namespace cubeshot
