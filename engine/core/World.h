#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/OwnedEvent.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

class Collider;

/// A subsystem that the world steps at fixed points of its frame (physics, tweens, rendering,
/// scene loading). Systems run in the order they were added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// One fixed physics step of `dt` seconds, after the components' `FixedUpdate`.
    virtual void FixedStep(float /*dt*/) {}
    /// After the routines of the frame (tweens step here).
    virtual void AfterRoutines(float /*deltaTime*/) {}
    virtual void Render() {}
    /// After deferred destruction.
    virtual void EndOfFrame() {}
};

struct Scene {
    int handle = 0;
    std::string name;
    bool IsValid() const { return handle != 0; }
    bool operator==(const Scene& other) const { return handle == other.handle; }
};

/// Owns every scene object (and through them every component) and runs the frame loop.
///
/// One `Step(dt)` is one frame, in this order:
///   1. pending `Start`s;
///   2. fixed steps (accumulated, 1/50 s by default): `FixedUpdate`, then systems' `FixedStep`
///      (physics, whose trigger notifications are delivered at the end of its step);
///   3. `Update`;
///   4. routines;
///   5. systems' `AfterRoutines` (tweens);
///   6. `LateUpdate`;
///   7. systems' `Render`;
///   8. deferred destruction, then end-of-frame actions (scene switches), then systems'
///      `EndOfFrame`.
/// Everything runs on the calling (main) thread.
class World {
public:
    explicit World(std::uint32_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Random& GetRandom() { return random_; }

    /// Runs one frame of `dt` real seconds. Never from inside a frame (an assert; with a handler
    /// that returns, the inner call does nothing).
    void Step(float dt);
    /// True while `Step` runs.
    bool InFrame() const { return inFrame_; }

    // Objects.
    /// A new, active, empty object in the active scene (or under `parent`).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Hands a detached tree to the world under `parent` (local placement kept) or at the top of
    /// `scene` (the active scene when invalid), and runs its creation calls.
    SceneObject* Attach(std::shared_ptr<SceneObject> root, Transform* parent = nullptr, Scene scene = {});
    /// A deep copy of `original`'s tree with fresh ids; references inside the tree point at the
    /// copies. The copy keeps its local placement under `parent`.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                             Transform* parent = nullptr);
    /// The deep copy without attaching it (also usable off the main thread on a tree nobody edits).
    static std::shared_ptr<SceneObject> CloneDetached(const SceneObject& original);

    /// Destroys a scene object (with its subtree) or a component at the end of the frame, or
    /// after `delay` seconds of game time.
    void Destroy(Object* object, float delay = 0.0f);
    /// Destroys at once: `OnDisable` and `OnDestroy` run now. For authoring steps and loading.
    void DestroyImmediate(Object* object);

    SceneObject* FindObjectByInstanceId(int instanceId) const;
    std::size_t ObjectCount() const { return objects_.size(); }

    /// All components of kind T in the loaded scenes, in hierarchy order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const Scene& scene : scenes_)
            for (SceneObject* root : roots_)
                if (root->SceneHandle() == scene.handle) {
                    auto found = root->GetComponentsInChildren<T>(includeInactive);
                    out.insert(out.end(), found.begin(), found.end());
                }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const Scene& scene : scenes_)
            for (SceneObject* root : roots_)
                if (root->SceneHandle() == scene.handle)
                    if (auto* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    // Scenes.
    Scene CreateScene(const std::string& name);
    Scene ActiveScene() const { return activeScene_; }
    /// Makes `scene` active and raises `ActiveSceneChanged(previous, scene)`. A scene loader
    /// passes `raiseEvent` false to activate first and announce once the new objects exist.
    bool SetActiveScene(const Scene& scene, bool raiseEvent = true);
    /// Destroys the scene's objects at once and forgets the scene. The persistent scene stays.
    void UnloadScene(const Scene& scene);
    const std::vector<Scene>& LoadedScenes() const { return scenes_; }
    Scene FindScene(const std::string& name) const;
    /// The scene of objects that survive scene changes ("DontDestroyOnLoad").
    Scene PersistentScene();
    /// Marks the object's root (and so the object) to survive scene changes.
    void DontDestroyOnLoad(SceneObject* object);
    std::vector<SceneObject*> RootObjects(const Scene& scene) const;
    /// Raises `ActiveSceneChanged(previous, active scene)`: for a scene loader that activated its
    /// scene with `raiseEvent` false, once the new objects exist.
    void AnnounceActiveScene(const Scene& previous);
    /// Raised with (previous, new) when the active scene changes; only the world raises it.
    OwnedEvent<World, Scene, Scene> ActiveSceneChanged;

    // Routines and delayed work.
    /// A routine without an owner; it runs until it ends or is stopped.
    RoutineHandle StartRoutine(Routine routine) { return routines_->Start(std::move(routine), nullptr); }
    RoutineHandle InvokeDelayed(std::function<void()> action, float delay);
    RoutineScheduler& Routines() { return *routines_; }
    /// Runs `action` at the end of the current frame (after deferred destruction), or at the
    /// end of the next frame when called outside a frame.
    void PostEndOfFrame(std::function<void()> action);

    // Systems.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Notifications to components.
    /// `OnApplicationPause` to every enabled component of every active object.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    /// Delivers a trigger contact to the components of `target` (while its object is active).
    void SendTriggerEnter(SceneObject& target, Collider& other);
    void SendTriggerExit(SceneObject& target, Collider& other);

    /// Frees the memory of destroyed objects; the frame does this itself at its end.
    void CollectGarbage();

private:
    friend class SceneObject;
    friend class Component;

    void Register(const std::shared_ptr<SceneObject>& object, int sceneHandle);
    void ComponentEnabled(Component& component);
    void AddToFrameLists(const std::shared_ptr<Component>& component);
    void RunPendingStarts();
    template <class Fn>
    void RunFrameList(std::vector<std::shared_ptr<Component>>& list, std::uint8_t flag, Fn call);
    void CompactFrameLists();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void ProcessPendingDestroys();
    void AddRoot(SceneObject* object);
    void RemoveRoot(SceneObject* object);
    template <class Fn>
    void ForEachActiveComponent(Fn fn);

    Time time_;
    Random random_;
    double fixedAccumulator_ = 0.0;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    bool inFrame_ = false;

    std::unordered_map<int, std::shared_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;  ///< top-level objects, in creation order
    std::vector<std::shared_ptr<Object>> graveyard_;

    std::vector<std::shared_ptr<Component>> pendingStarts_;
    std::vector<std::shared_ptr<Component>> fixedList_;
    std::vector<std::shared_ptr<Component>> updateList_;
    std::vector<std::shared_ptr<Component>> lateList_;
    bool listsDirty_ = false;

    std::vector<std::weak_ptr<Object>> pendingDestroys_;
    std::vector<std::function<void()>> endOfFrame_;

    std::vector<Scene> scenes_;
    Scene activeScene_;
    Scene persistentScene_;
    int nextSceneHandle_ = 1;

    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
};

/// Shortcut for `component.GetWorld()` style code that holds a scene object.
inline World& WorldOf(const Component& component) {
    return component.GetWorld();
}

}  // namespace engine
