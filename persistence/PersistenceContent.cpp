/*
 * Ties the content name "LocalDb" to its class; content files depend on that exact spelling.
 */
#include "persistence/PersistenceContent.h"

#include "engine/content/ContentTypes.h"
#include "persistence/LocalDb.h"

namespace cubeshot {

void RegisterPersistenceContent(engine::ContentTypes& types) {
    types.RegisterComponent<LocalDb>("LocalDb");
}

}  // namespace cubeshot
