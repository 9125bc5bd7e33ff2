#include "game/flow/FlowContent.h"

#include "engine/content/ContentTypes.h"
#include "game/flow/GameEventSystem.h"

namespace cubeshot {

void RegisterFlowContent(engine::ContentTypes& types) {
    types.RegisterComponent<GameEventSystem>("GameEventSystem");
}

}  // namespace cubeshot
