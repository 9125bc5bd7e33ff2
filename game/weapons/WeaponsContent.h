#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the weapon, bullet and effect components and assets under the names content files use.
void RegisterWeaponsContent(engine::ContentTypes& types);

}  // namespace cubeshot
