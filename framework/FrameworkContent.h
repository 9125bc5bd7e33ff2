#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the registry, pool and pooled-object types under the names content files use.
void RegisterFrameworkContent(engine::ContentTypes& types);

}  // namespace cubeshot
