#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/PingFacility.h"

namespace engine {
class AppEnvironment;
class ContentLibrary;
class ContentTypes;
class SceneManager;
class SimulatedAdNetwork;
class World;
}  // namespace engine

namespace cubeshot {

/// Registers the content types of every library (engine, framework, records, authoring tools,
/// game): the one list that scene and template files can name.
void RegisterAllContent(engine::ContentTypes& types);

struct BootstrapOptions {
    std::uint32_t seed = 1;
    /// The player's data folder; empty: the user's data folder.
    std::string dataDir;
    /// The authored content folder; empty: beside the executable or in the source tree.
    std::string contentDir;
    /// Makes the developer menu available (off in a shipped build).
    bool debugMenu = false;
    /// The platform reports itself as mobile, so analytics events reach the (simulated) SDK.
    bool mobile = false;
    /// The ping facility: simulated unless `Real` is asked for explicitly.
    engine::NetworkMode network = engine::NetworkMode::Online;
};

/// Builds what every host needs before the first frame, in this order: the world with its seeded
/// generator, the application environment (data folder, preference store), the save service
/// pointed at them, the simulated platform services (ad network, haptics, notification tray,
/// analytics and attribution writing "analytics.jsonl" in the data folder, the ping facility),
/// the content library with every type registered, and the scene manager; the debug menu's
/// availability follows `debugMenu`.
/// The headless host, the window host, the bot and the whole-game tests all start here.
///
/// Destroying it tears the world down and then clears the static access points (registry, save
/// service, debug menu) and ends the log file's run, so that a second bootstrap in the same
/// process starts clean.
class GameBootstrap {
public:
    explicit GameBootstrap(const BootstrapOptions& options);
    ~GameBootstrap();
    GameBootstrap(const GameBootstrap&) = delete;
    GameBootstrap& operator=(const GameBootstrap&) = delete;

    engine::World& World() { return *world_; }
    engine::AppEnvironment& Environment() { return *environment_; }
    engine::ContentLibrary& Content() { return *content_; }
    engine::SceneManager& Scenes() { return *scenes_; }
    /// The simulated ad network. A window host turns its `autoClose` off, so that an ad stays on
    /// screen until the player closes its panel.
    engine::SimulatedAdNetwork& Ads() { return *ads_; }

    /// Loads `name` replacing the current scene; false (with the content error logged) when it
    /// cannot be loaded.
    bool LoadScene(const std::string& name);

    static constexpr const char* kStartScene = "Start";

private:
    std::unique_ptr<engine::World> world_;
    // Systems owned by the world; valid while it lives.
    engine::AppEnvironment* environment_ = nullptr;
    engine::ContentLibrary* content_ = nullptr;
    engine::SceneManager* scenes_ = nullptr;
    engine::SimulatedAdNetwork* ads_ = nullptr;
};

}  // namespace cubeshot
