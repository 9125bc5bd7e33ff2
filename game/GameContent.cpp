#include "game/GameContent.h"

#include "engine/content/ContentTypes.h"
#include "game/destruction/DestructionContent.h"
#include "game/flow/GameEventSystem.h"
#include "game/progression/ProgressionContent.h"
#include "game/weapons/WeaponsContent.h"
#include "services/ServicesContent.h"
#include "tools/debug/DebugContent.h"
#include "tools/debug/WeaponRange.h"

namespace cubeshot {

void RegisterGameContent(engine::ContentTypes& types) {
    types.RegisterComponent<GameEventSystem>("GameEventSystem");
    RegisterDestructionContent(types);
    RegisterWeaponsContent(types);
    RegisterProgressionContent(types);
    RegisterServicesContent(types);
    RegisterDebugContent(types);
    types.RegisterComponent<WeaponRange>("WeaponRange");
}

}  // namespace cubeshot
