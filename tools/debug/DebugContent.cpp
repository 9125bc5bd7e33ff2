/*
 * Ties each debug component class to the string it is registered under, in one function that takes
 * the registry from its caller.
 */
#include "tools/debug/DebugContent.h"

#include "engine/content/ContentTypes.h"
#include "tools/debug/DM.h"
#include "tools/debug/DMItem.h"
#include "tools/debug/DMScrollContent.h"
#include "tools/debug/DMTextField.h"
#include "tools/debug/DSMRuntime.h"
#include "tools/debug/DebuggerComponent.h"
#include "tools/debug/InputControllerTest.h"
#include "tools/debug/RewardsShowcase.h"
#include "tools/debug/ShopShowcase.h"
#include "tools/debug/TestButton.h"
#include "tools/debug/WeaponRange.h"

namespace cubeshot {

// The names are separate literals, so renaming a class leaves its registered name unchanged. A new
// component needs both its header above and a line here; the include alone registers nothing.
void RegisterDebugContent(engine::ContentTypes& types) {
    types.RegisterComponent<DM>("DM");
    types.RegisterComponent<DMItem>("DMItem");
    types.RegisterComponent<DMTextField>("DMTextField");
    types.RegisterComponent<DMScrollContent>("DMScrollContent");
    types.RegisterComponent<DebuggerComponent>("DebuggerComponent");
    types.RegisterComponent<DSMRuntime>("DSMRuntime");
    types.RegisterComponent<TestButton>("TestButton");
    types.RegisterComponent<InputControllerTest>("InputControllerTest");
    types.RegisterComponent<WeaponRange>("WeaponRange");
    types.RegisterComponent<RewardsShowcase>("RewardsShowcase");
    types.RegisterComponent<ShopShowcase>("ShopShowcase");
}

}  // namespace cubeshot
