#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the level flow's components under the names content files use.
void RegisterFlowContent(engine::ContentTypes& types);

}  // namespace cubeshot
