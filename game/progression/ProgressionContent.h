#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the progression components and assets under their content names.
void RegisterProgressionContent(engine::ContentTypes& types);

}  // namespace cubeshot
