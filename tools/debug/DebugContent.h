#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the developer tools' component types (debug menu, log file, hidden toggles) by name.
void RegisterDebugContent(engine::ContentTypes& types);

}  // namespace cubeshot
