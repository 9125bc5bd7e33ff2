#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneLoadOperation.h"
#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace engine {

/// Scenes by name from the content folder's scenes/.
///
/// A load replaces every loaded scene except the persistent one ("DontDestroyOnLoad"): the old
/// scenes' objects are destroyed, the new scene becomes active, its objects are attached (their
/// `Awake` and `OnEnable` run), then `World::ActiveSceneChanged` is raised, all before the new
/// objects' first frame (`Start`). Switches happen at the end of a frame.
class SceneManager final : public WorldSystem {
public:
    SceneManager(World& world, ContentLibrary& content) : world_(world), content_(content) {}
    ~SceneManager() override;

    /// Reads and builds scene `name` now; it replaces the current scene at the end of this frame
    /// (at once when called outside a frame). A fault is logged as an error and returned.
    Status LoadScene(const std::string& name);
    /// Starts a background load; see SceneLoadOperation. Loads activate in the order started.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

    /// Activates the pending loads that are ready (the world calls this at the end of a frame).
    void EndOfFrame() override;

    /// When on, the end of a frame waits for the background loads started so far, so a load
    /// is always ready at the end of the frame that started it: the game then runs the same
    /// frames whatever the machine's speed (seeded runs, the bot, tests). Off by default.
    void SetWaitForLoads(bool wait) { waitForLoads_ = wait; }

private:
    void Activate(const std::string& name, std::vector<std::shared_ptr<SceneObject>> roots);

    World& world_;
    ContentLibrary& content_;
    std::deque<std::shared_ptr<SceneLoadOperation>> pending_;
    bool waitForLoads_ = false;
};

}  // namespace engine
