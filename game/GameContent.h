#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers every component and asset type of the game library (flow, destruction, weapons,
/// progression, screens, services, developer tools) under its content name.
void RegisterGameContent(engine::ContentTypes& types);

}  // namespace cubeshot
