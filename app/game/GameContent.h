#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers every component and asset type of the game under its content name; the game's
/// executables call it before loading any content.
void RegisterGameContent(engine::ContentTypes& types);

}  // namespace cubeshot
