/*
 * Fills the type registry in one pass, calling each library's own registration function and naming
 * the framework's types and the event bus directly.
 */
#include "app/game/GameContent.h"

#include "engine/content/ContentTypes.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "framework/IPooledObject.h"
#include "framework/MC.h"
#include "framework/ObjectPooler.h"
#include "framework/PooledObjectsInfo.h"
#include "game/destruction/DestructionContent.h"
#include "game/flow/GameEventSystem.h"
#include "game/progression/ProgressionContent.h"
#include "game/weapons/BulletContent.h"
#include "persistence/PersistenceContent.h"
#include "tools/ToolsContent.h"

namespace cubeshot {

void RegisterGameContent(engine::ContentTypes& types) {
    engine::RegisterPhysicsContent(types);
    engine::RegisterRenderContent(types);
    // The quoted strings are the names content files look types up by, separate from the C++
    // identifiers: renaming a class leaves content readable, but changing its string breaks the
    // files that use it.
    types.RegisterComponent<MC>("MC");
    types.RegisterComponent<ObjectPooler>("ObjectPooler");
    types.RegisterComponent<IPooledObject>("IPooledObject");
    types.RegisterAsset<PooledObjectsInfo>("PooledObjectsInfo");
    RegisterPersistenceContent(types);
    types.RegisterComponent<GameEventSystem>("GameEventSystem");
    RegisterDestructionContent(types);
    RegisterBulletContent(types);
    RegisterProgressionContent(types);
    RegisterToolsContent(types);
}

}  // namespace cubeshot
