/*
 * Wires up one world for a host. The constructor adds systems to it step by step, and later steps
 * read what earlier ones made: the environment supplies the save configuration and the analytics
 * path, and the content library is handed to the scene manager. The world owns the systems, while
 * the raw pointers kept here only serve the accessors and LoadScene. The destructor must also undo
 * state that is held outside the world.
 */
#include "app/bootstrap/GameBootstrap.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/platform/AppEnvironment.h"
#include "engine/platform/IcmpPingFacility.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SimulatedAnalytics.h"
#include "engine/platform/SimulatedHaptics.h"
#include "engine/platform/SimulatedNotificationTray.h"
#include "engine/platform/SimulatedPingFacility.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UiContent.h"
#include "framework/FrameworkContent.h"
#include "framework/MC.h"
#include "game/GameContent.h"
#include "persistence/PersistenceContent.h"
#include "persistence/SLComponent.h"
#include "services/BackendInitializer.h"
#include "tools/ToolsContent.h"
#include "tools/debug/DM.h"
#include "tools/debug/DebuggerComponent.h"

namespace cubeshot {

void RegisterAllContent(engine::ContentTypes& types) {
    engine::RegisterPhysicsContent(types);
    engine::RegisterRenderContent(types);
    engine::RegisterUiContent(types);
    RegisterFrameworkContent(types);
    RegisterPersistenceContent(types);
    RegisterToolsContent(types);
    RegisterGameContent(types);
}

GameBootstrap::GameBootstrap(const BootstrapOptions& options)
    : world_(std::make_unique<engine::World>(options.seed)) {
    engine::AppInfo info = engine::AppInfo::Current();
    info.isMobilePlatform = options.mobile;
    environment_ = &world_->AddSystem<engine::AppEnvironment>(
        options.dataDir.empty() ? engine::DataFolder::Default() : engine::DataFolder(options.dataDir), info);
    SLComponent::Configure({environment_->SharedDataFolder(), environment_->SharedPreferences()});
    ads_ = &world_->AddSystem<engine::SimulatedAdNetwork>(*world_);
    world_->AddSystem<engine::SimulatedHaptics>();
    world_->AddSystem<engine::SimulatedNotificationTray>();
    // Both SDKs below share this one file object, so their records go to the same file. When the
    // data folder yields no path it stays null, and the two systems are added all the same.
    std::shared_ptr<engine::JsonLinesFile> analyticsFile;
    if (const auto path = environment_->GetDataFolder().PathOf(engine::SimulatedAnalyticsSdk::kFileName))
        analyticsFile = std::make_shared<engine::JsonLinesFile>(path.Value());
    world_->AddSystem<engine::SimulatedAnalyticsSdk>(analyticsFile);
    world_->AddSystem<engine::SimulatedAttributionSdk>(analyticsFile);
    if (options.network == engine::NetworkMode::Real)
        world_->AddSystem<engine::IcmpPingFacility>();
    else
        world_->AddSystem<engine::SimulatedPingFacility>(world_->GetTime(), options.network, options.seed);
    DM::SetEnabledByHost(options.debugMenu);
    content_ = &world_->AddSystem<engine::ContentLibrary>(options.contentDir.empty()
                                                              ? engine::ContentLibrary::DefaultRoot()
                                                              : std::filesystem::path(options.contentDir));
    // Has to come before any scene load, since content files name their types by these
    // registrations.
    RegisterAllContent(content_->Types());
    scenes_ = &world_->AddSystem<engine::SceneManager>(*world_, *content_);
}

GameBootstrap::~GameBootstrap() {
    // Reset by hand because members are destroyed only after this body ends: otherwise the world's
    // components would still be alive while the statics below are cleared, and could reach them
    // during teardown. The system pointers dangle from here on.
    world_.reset();
    MC::ResetInstance();
    DM::SetEnabledByHost(false);
    DebuggerComponent::ResetShared();
    SLComponent::Replace(nullptr);
    BackendInitializer::Reset();
}

bool GameBootstrap::LoadScene(const std::string& name) {
    return static_cast<bool>(scenes_->LoadScene(name));
}

}  // namespace cubeshot
