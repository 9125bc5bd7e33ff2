#include "game/weapons/WeaponsContent.h"

#include "engine/content/ContentTypes.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletCollider.h"
#include "game/weapons/BulletConfig.h"
#include "game/weapons/BulletCubeHitRegistrator.h"
#include "game/weapons/ExplosionParticles.h"

namespace cubeshot {

void RegisterWeaponsContent(engine::ContentTypes& types) {
    types.RegisterAsset<BulletConfig>("BulletConfig");
    types.RegisterComponent<Bullet>("Bullet");
    types.RegisterComponent<BulletCollider>("BulletCollider");
    types.RegisterComponent<BulletCubeHitRegistrator>("BulletCubeHitRegistrator");
    types.RegisterComponent<ExplosionParticles>("ExplosionParticles");
}

}  // namespace cubeshot
