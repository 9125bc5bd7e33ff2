/*
 * Binds framework types to the string names used in content, `PooledObjectsInfo` as an asset and
 * the others as components; renaming a string breaks content that still uses the old one.
 */
#include "framework/FrameworkContent.h"

#include "engine/content/ContentTypes.h"
#include "framework/IPooledObject.h"
#include "framework/MC.h"
#include "framework/ObjectPooler.h"
#include "framework/PooledObjectsInfo.h"

namespace cubeshot {

void RegisterFrameworkContent(engine::ContentTypes& types) {
    types.RegisterComponent<MC>("MC");
    types.RegisterComponent<ObjectPooler>("ObjectPooler");
    types.RegisterComponent<IPooledObject>("IPooledObject");
    types.RegisterAsset<PooledObjectsInfo>("PooledObjectsInfo");
}

}  // namespace cubeshot
