/*
 * Fills the engine's type table with the service assets and components, each under a fixed string.
 * Registration has to come before loading any content that names these types.
 */
#include "services/ServicesContent.h"

#include "engine/content/ContentTypes.h"
#include "services/AdController.h"
#include "services/AdUnitIds.h"
#include "services/AdsManager.h"
#include "services/Advertisement.h"
#include "services/Analytics.h"
#include "services/AnalyticsController.h"
#include "services/InternetConnectionChecker.h"
#include "services/InternetConnectionController.h"
#include "services/MobileNotificationsComponent.h"
#include "services/OpenEventScript.h"
#include "services/RemoteConfigComponent.h"
#include "services/SimulatedAdConfig.h"
#include "services/SimulatedAdPanel.h"
#include "services/SimulatedHapticsMarker.h"

namespace cubeshot {

void RegisterServicesContent(engine::ContentTypes& types) {
    // The string is the registered name, independent of the C++ identifier: renaming a class
    // leaves it alone, while editing the string changes the name content must use. Data objects
    // derived from engine::Asset go through RegisterAsset, and types attached to scene objects
    // through RegisterComponent.
    types.RegisterAsset<AdUnitIds>("AdUnitIds");
    types.RegisterAsset<SimulatedAdConfig>("SimulatedAdConfig");
    types.RegisterComponent<AdsManager>("AdsManager");
    types.RegisterComponent<AdController>("AdController");
    types.RegisterComponent<Advertisement>("Advertisement");
    types.RegisterComponent<SimulatedAdPanel>("SimulatedAdPanel");
    types.RegisterComponent<SimulatedHapticsMarker>("SimulatedHapticsMarker");
    types.RegisterComponent<MobileNotificationsComponent>("MobileNotificationsComponent");
    types.RegisterComponent<AnalyticsController>("AnalyticsController");
    types.RegisterComponent<Analytics>("Analytics");
    // Its Fields visits nothing, yet it needs an entry like the others to be known by name.
    types.RegisterComponent<RemoteConfigComponent>("RemoteConfigComponent");
    types.RegisterComponent<OpenEventScript>("OpenEventScript");
    types.RegisterComponent<InternetConnectionChecker>("InternetConnectionChecker");
    types.RegisterComponent<InternetConnectionController>("InternetConnectionController");
}

}  // namespace cubeshot
