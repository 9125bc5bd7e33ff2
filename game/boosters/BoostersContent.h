#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the booster components and assets under their content names.
void RegisterBoostersContent(engine::ContentTypes& types);

}  // namespace cubeshot
