/*
 * Loads scenes by name, at once or on a worker thread, and swaps them in on the main thread. Both
 * routes build detached objects through the content library and meet in Activate, which replaces
 * the loaded scenes. Background loads queue in pending_ and EndOfFrame takes them strictly from
 * the front, so a slow or held load also delays those behind it.
 */
#include "engine/content/SceneManager.h"

#include "engine/core/Log.h"

namespace engine {

SceneLoadOperation::~SceneLoadOperation() {
    // The worker uses a raw pointer to this object, so it has to finish before the members are
    // destroyed.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

SceneManager::~SceneManager() {
    // Every load is told to cancel before the first join, so they wind down together instead of
    // one after another.
    for (auto& operation : pending_) operation->cancel_ = true;
    for (auto& operation : pending_)
        if (operation->worker_.joinable()) operation->worker_.join();
}

Status SceneManager::LoadScene(const std::string& name) {
    auto built = content_.BuildScene(name);
    if (!built) {
        Log::Error(built.Error());
        return Status::Fail(built.Error());
    }
    if (world_.InFrame()) {
        // The callback's captures are const; going through a shared vector still lets it move the
        // roots out.
        auto roots = std::make_shared<std::vector<std::shared_ptr<SceneObject>>>(std::move(built.Value()));
        world_.PostEndOfFrame([this, name, roots] { Activate(name, std::move(*roots)); });
    } else {
        Activate(name, std::move(built.Value()));
    }
    return Status::Ok();
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<SceneLoadOperation>(name);
    SceneLoadOperation* raw = operation.get();
    ContentLibrary* content = &content_;
    // The worker only builds detached objects; the main thread attaches them.
    operation->worker_ = std::thread([raw, content] {
        auto built = content->BuildScene(
            raw->sceneName_,
            [raw](float value) {
                // Never report 1 (or go back) before the main thread has activated the scene.
                if (value > raw->progress_.load()) raw->progress_ = std::min(value, 0.9f);
            },
            &raw->cancel_);
        {
            std::lock_guard lock(raw->mutex_);
            if (built) {
                raw->roots_ = std::move(built.Value());
                raw->progress_ = 0.9f;
            } else {
                raw->buildError_ = built.Error();
            }
        }
        raw->built_ = true;
    });
    pending_.push_back(operation);
    return operation;
}

void SceneManager::EndOfFrame() {
    while (!pending_.empty()) {
        auto operation = pending_.front();
        if (!operation->built_ && !waitForLoads_) return;
        if (operation->worker_.joinable()) operation->worker_.join();
        std::vector<std::shared_ptr<SceneObject>> roots;
        {
            std::lock_guard lock(operation->mutex_);
            operation->error_ = operation->buildError_;
            // The operation stays at the front with its roots and is looked at again at the next
            // end of frame. A failed load is not held, as it has nothing to activate.
            if (operation->error_.empty() && !operation->allowSceneActivation_) return;  // held back
            roots = std::move(operation->roots_);
        }
        // Removed before Activate and Completed run other code, which may start further loads and
        // so change the queue.
        pending_.pop_front();
        if (operation->Failed()) {
            Log::Error(operation->error_);
        } else {
            Activate(operation->sceneName_, std::move(roots));
            operation->progress_ = 1.0f;
        }
        operation->done_ = true;
        operation->Completed.Raise();
    }
}

void SceneManager::Activate(const std::string& name, std::vector<std::shared_ptr<SceneObject>> roots) {
    const Scene previous = world_.ActiveScene();
    const Scene persistent = world_.PersistentScene();
    const auto loaded = world_.LoadedScenes();  // a copy: unloading changes the list
    for (const Scene& scene : loaded)
        if (!(scene == persistent)) world_.UnloadScene(scene);
    const Scene next = world_.CreateScene(name);
    // Made active before the objects are attached, so their Awake already finds the new scene
    // active; the announcement waits until all are in.
    world_.SetActiveScene(next, false);
    for (auto& root : roots) world_.Attach(std::move(root), nullptr, next);
    world_.AnnounceActiveScene(previous);
}

}  // namespace engine
