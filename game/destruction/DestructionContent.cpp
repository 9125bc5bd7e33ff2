/*
 * Ties each destruction type to the name by which content refers to it, so a name changed here
 * must also change in the content that uses it.
 */
#include "game/destruction/DestructionContent.h"

#include "engine/content/ContentTypes.h"
#include "game/destruction/Cube.h"
#include "game/destruction/CubeConfig.h"
#include "game/destruction/CubeHole.h"
#include "game/destruction/CubeHoleManager.h"
#include "game/destruction/DestructionController.h"
#include "game/destruction/IncomeView.h"
#include "game/destruction/Money.h"
#include "game/destruction/SculptureAuthoring.h"
#include "game/destruction/SignalBox.h"

namespace cubeshot {

void RegisterDestructionContent(engine::ContentTypes& types) {
    // The cube settings are registered as an asset because controllers hold them through a shared
    // pointer, while the others are components that sit on scene objects.
    types.RegisterAsset<CubeConfig>("CubeConfig");
    types.RegisterComponent<Cube>("Cube");
    types.RegisterComponent<DestructionController>("DestructionController");
    types.RegisterComponent<SculptureAuthoring>("SculptureAuthoring");
    types.RegisterComponent<SignalBox>("SignalBox");
    types.RegisterComponent<CubeHole>("CubeHole");
    types.RegisterComponent<CubeHoleManager>("CubeHoleManager");
    types.RegisterComponent<Money>("Money");
    types.RegisterComponent<IncomeView>("IncomeView");
}

}  // namespace cubeshot
