#include "game/GameContent.h"

#include "engine/content/ContentTypes.h"
#include "game/boosters/BoostersContent.h"
#include "game/destruction/DestructionContent.h"
#include "game/flow/GameEventSystem.h"
#include "game/flow/GameStart.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsController.h"
#include "game/progression/ProgressionContent.h"
#include "game/weapons/WeaponsContent.h"
#include "services/ServicesContent.h"
#include "tools/debug/DebugContent.h"
#include "tools/debug/ShopShowcase.h"
#include "tools/debug/WeaponRange.h"

namespace cubeshot {

void RegisterGameContent(engine::ContentTypes& types) {
    types.RegisterComponent<GameEventSystem>("GameEventSystem");
    types.RegisterComponent<GameStart>("GameStart");
    types.RegisterComponent<LevelsController>("LevelsController");
    types.RegisterComponent<Level>("Level");
    RegisterDestructionContent(types);
    RegisterWeaponsContent(types);
    RegisterProgressionContent(types);
    RegisterBoostersContent(types);
    RegisterServicesContent(types);
    RegisterDebugContent(types);
    types.RegisterComponent<WeaponRange>("WeaponRange");
    types.RegisterComponent<ShopShowcase>("ShopShowcase");
}

}  // namespace cubeshot
