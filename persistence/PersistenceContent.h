#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the persistence components content files may name: "LocalDb".
void RegisterPersistenceContent(engine::ContentTypes& types);

}  // namespace cubeshot
