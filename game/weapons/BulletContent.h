#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the bullet components and assets under the names content files use.
void RegisterBulletContent(engine::ContentTypes& types);

}  // namespace cubeshot
