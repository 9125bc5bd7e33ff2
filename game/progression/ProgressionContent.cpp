#include "game/progression/ProgressionContent.h"

#include "engine/content/ContentTypes.h"
#include "game/progression/SkinConfig.h"
#include "game/progression/SkinsController.h"
#include "game/progression/Tutorial.h"

namespace cubeshot {

void RegisterProgressionContent(engine::ContentTypes& types) {
    types.RegisterAsset<SkinConfig>("SkinConfig");
    types.RegisterComponent<SkinsController>("SkinsController");
    types.RegisterComponent<Tutorial>("Tutorial");
}

}  // namespace cubeshot
