#include "app/game/GameContent.h"

#include "engine/content/ContentTypes.h"
#include "engine/render/RenderContent.h"
#include "framework/MC.h"
#include "framework/ObjectPooler.h"
#include "framework/PooledObjectsInfo.h"
#include "game/progression/ProgressionContent.h"
#include "persistence/PersistenceContent.h"
#include "tools/ToolsContent.h"

namespace cubeshot {

void RegisterGameContent(engine::ContentTypes& types) {
    engine::RegisterRenderContent(types);
    types.RegisterComponent<MC>("MC");
    types.RegisterComponent<ObjectPooler>("ObjectPooler");
    types.RegisterAsset<PooledObjectsInfo>("PooledObjectsInfo");
    RegisterPersistenceContent(types);
    RegisterProgressionContent(types);
    RegisterToolsContent(types);
}

}  // namespace cubeshot
