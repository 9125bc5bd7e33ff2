/*
 * Makes the level flow's components available to content by name; a component left out here could
 * not be created from a content file through this table.
 */
#include "game/flow/FlowContent.h"

#include "engine/content/ContentTypes.h"
#include "game/flow/GameEventSystem.h"
#include "game/flow/GameStart.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsController.h"

namespace cubeshot {

void RegisterFlowContent(engine::ContentTypes& types) {
    types.RegisterComponent<GameEventSystem>("GameEventSystem");
    types.RegisterComponent<GameStart>("GameStart");
    types.RegisterComponent<LevelsController>("LevelsController");
    types.RegisterComponent<Level>("Level");
}

}  // namespace cubeshot
