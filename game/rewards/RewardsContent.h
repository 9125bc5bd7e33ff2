#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the result rewards' component and asset types under their class names.
void RegisterRewardsContent(engine::ContentTypes& types);

}  // namespace cubeshot
