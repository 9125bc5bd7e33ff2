/*
 * Wires up the owned wrapper on creation; the platform flag is set first, so whoever obtains the
 * wrapper from the registry finds it already configured.
 */
#include "services/Analytics.h"

#include "engine/core/World.h"
#include "engine/platform/AppEnvironment.h"
#include "framework/MC.h"

namespace cubeshot {

void Analytics::Awake() {
    // A world without AppEnvironment counts as not mobile.
    const auto* environment = GetWorld().GetSystem<engine::AppEnvironment>();
    analyticsWrapper_->SetMobilePlatform(environment != nullptr && environment->Info().isMobilePlatform);
    MC::Instance().Add<AnalyticsWrapper>(analyticsWrapper_, SetMode::None);
    MC::Instance().Add<IAnalyticsReporter>(std::static_pointer_cast<IAnalyticsReporter>(analyticsWrapper_),
                                           SetMode::Force);
    analyticsWrapper_->Init();
}

}  // namespace cubeshot
