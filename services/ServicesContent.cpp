#include "services/ServicesContent.h"

#include "engine/content/ContentTypes.h"
#include "services/AdController.h"
#include "services/AdUnitIds.h"
#include "services/AdsManager.h"
#include "services/MobileNotificationsComponent.h"

namespace cubeshot {

void RegisterServicesContent(engine::ContentTypes& types) {
    types.RegisterAsset<AdUnitIds>("AdUnitIds");
    types.RegisterComponent<AdsManager>("AdsManager");
    types.RegisterComponent<AdController>("AdController");
    types.RegisterComponent<MobileNotificationsComponent>("MobileNotificationsComponent");
}

}  // namespace cubeshot
