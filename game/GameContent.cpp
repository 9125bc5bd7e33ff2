/*
 * Fills one type registry for the whole game: the same `types` goes to the registration function
 * of one game area after another. A new area joins the game's content with its header here and its
 * call in the list below.
 */
#include "game/GameContent.h"

#include "engine/content/ContentTypes.h"
#include "game/boosters/BoostersContent.h"
#include "game/destruction/DestructionContent.h"
#include "game/flow/FlowContent.h"
#include "game/progression/ProgressionContent.h"
#include "game/rewards/RewardsContent.h"
#include "game/weapons/WeaponsContent.h"
#include "services/ServicesContent.h"
#include "tools/debug/DebugContent.h"
#include "ui/ScreensContent.h"

namespace cubeshot {

void RegisterGameContent(engine::ContentTypes& types) {
    RegisterFlowContent(types);
    RegisterDestructionContent(types);
    RegisterWeaponsContent(types);
    RegisterProgressionContent(types);
    RegisterBoostersContent(types);
    RegisterScreensContent(types);
    RegisterRewardsContent(types);
    RegisterServicesContent(types);
    RegisterDebugContent(types);
}

}  // namespace cubeshot
