#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the destruction components and assets under the names content files use.
void RegisterDestructionContent(engine::ContentTypes& types);

}  // namespace cubeshot
