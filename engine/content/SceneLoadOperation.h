#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

namespace engine {

class SceneManager;

/// A scene loading in the background (SceneManager::LoadSceneAsync).
///
/// The file is read, parsed and its objects built on a worker thread; `Progress()` follows
/// that work from 0 to 0.9 and stays there until activation is allowed; the activation (on the
/// main thread, at the end of a frame) brings it to 1. Read and change it on the main thread.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    ~SceneLoadOperation();
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    const std::string& SceneName() const { return sceneName_; }
    /// 0 to 1; below 1 until the scene is active.
    float Progress() const { return progress_.load(); }
    /// True once the scene is active, or the load failed.
    bool IsDone() const { return done_; }
    bool Failed() const { return !error_.empty(); }
    /// The fault that stopped the load (names the file, the JSON path and what was expected).
    const std::string& Error() const { return error_; }

    bool AllowSceneActivation() const { return allowSceneActivation_; }
    /// While false the built scene waits; set it true to let it replace the current scene.
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

    /// Raised on the main thread when the load is done (activated or failed).
    Event<> Completed;

private:
    friend class SceneManager;

    std::string sceneName_;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> built_{false};
    bool allowSceneActivation_ = true;
    bool done_ = false;
    std::string error_;
    std::mutex mutex_;  ///< guards the worker's result until `built_` is set
    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::string buildError_;
    std::thread worker_;
};

}  // namespace engine
