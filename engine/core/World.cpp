/*
 * Runs the frame loop and carries each scene object from attachment to release. Attach registers a
 * detached tree in objects_, the owning map, and links it under a parent or into roots_; enabled
 * components then enter the start queue and the frame lists that Step walks. Destroy only queues,
 * and Step carries the queue out after rendering. Destroyed objects move to graveyard_, which
 * keeps their memory until CollectGarbage. Callbacks may create, disable or destroy things at
 * nearly every point, so loops work on moved-out batches, copies or indices, and flags are set
 * before the call they guard.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

World::World(std::uint32_t seed) : random_(seed), routines_(std::make_unique<RoutineScheduler>(time_)) {
    // The first scene takes handle 1, so objects can be created at once without choosing a scene.
    activeScene_ = CreateScene("Untitled");
}

World::~World() {
    // Objects first (their OnDestroy may still use systems), then routines, then systems.
    while (!roots_.empty()) DestroyObjectNow(*roots_.back());
    // DestroyObjectNow stops routines through this scheduler, so it has to outlive the last root.
    // The systems are then removed from the back, in the reverse of the order they were added.
    routines_.reset();
    while (!systems_.empty()) systems_.pop_back();
    pendingStarts_.clear();
    fixedList_.clear();
    updateList_.clear();
    lateList_.clear();
    graveyard_.clear();
    objects_.clear();
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void World::Step(float dt) {
    // A frame inside a frame would run every phase twice over lists the outer frame is walking.
    ENGINE_ASSERT(!inFrame_, "World::Step was called during a frame");
    if (inFrame_) return;
    inFrame_ = true;
    // The cap keeps a long stall from being replayed in full by the fixed loop: with the default
    // limit, a dt of 2 s enters the frame as 1/3 s.
    time_.BeginFrame(std::min(dt, maximumDeltaTime_));

    RunPendingStarts();

    // The remainder carries over between frames. With a fixed step of 0.02, a frame of 0.05 runs
    // two steps and leaves 0.01; the next 0.05 makes 0.06 and runs three.
    fixedAccumulator_ += time_.deltaTime();
    const double fixedDt = time_.fixedDeltaTime();
    // The small tolerance lets a step run when rounding has left the sum a hair below a whole
    // step.
    while (fixedAccumulator_ + 1e-9 >= fixedDt) {
        fixedAccumulator_ -= fixedDt;
        RunFrameList(fixedList_, Component::kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        // Indexing with a fresh size() tolerates a system being added during the loop: growth may
        // move the vector's storage, and the new system is still reached in this pass.
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(static_cast<float>(fixedDt));
    }

    RunFrameList(updateList_, Component::kUpdate, [](Component& c) { c.Update(); });
    routines_->Tick();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterRoutines(time_.deltaTime());
    RunFrameList(lateList_, Component::kLateUpdate, [](Component& c) { c.LateUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

    ProcessPendingDestroys();
    // Taken out before running, so an action that posts another one leaves it for the end of the
    // next frame instead of changing the vector being walked.
    auto actions = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& action : actions) action();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();

    // The frame lists share ownership of their components, so dropped entries must go before the
    // collection for a destroyed component to be freed in this frame. No list is being walked any
    // more at this point.
    CompactFrameLists();
    CollectGarbage();
    inFrame_ = false;
}

void World::RunPendingStarts() {
    // Starts may create components whose Start must also run before their first Update.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& component : batch) {
            // Cleared before the checks: a component skipped because it is inactive can then be
            // queued again by ComponentEnabled, which refuses one that is still marked as queued.
            component->startQueued_ = false;
            if (component->IsDestroyed() || component->started_) continue;
            if (!component->IsActiveAndEnabled()) continue;  // queued again when enabled
            // Set before the call, so that being disabled and enabled again inside Start does not
            // queue a second Start.
            component->started_ = true;
            component->Start();
        }
    }
}

template <class Fn>
void World::RunFrameList(std::vector<std::shared_ptr<Component>>& list, std::uint8_t flag, Fn call) {
    // The list may grow during the calls but does not shrink until CompactFrameLists, so indices
    // below count stay valid and the raw pointer stays alive even if a component destroys itself
    // in its callback.
    const std::size_t count = list.size();  // components listed during the phase wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i].get();
        if ((component->callbacks_ & flag) == 0 || component->IsDestroyed()) {
            listsDirty_ = true;
            continue;
        }
        // A disabled or not yet started component is passed over but keeps its place, so enabling
        // it again needs no new entry.
        if (!component->started_ || !component->IsActiveAndEnabled()) continue;
        call(*component);
        // The callback bit can be cleared during the call itself; the entry then goes at the end
        // of this frame.
        if ((component->callbacks_ & flag) == 0) listsDirty_ = true;
    }
}

void World::CompactFrameLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto compact = [](std::vector<std::shared_ptr<Component>>& list, std::uint8_t flag) {
        std::erase_if(list, [flag](const std::shared_ptr<Component>& c) {
            const bool drop = (c->callbacks_ & flag) == 0 || c->IsDestroyed();
            // Clearing the listed bit together with the entry lets AddToFrameLists add the
            // component again later.
            if (drop) c->listed_ &= static_cast<std::uint8_t>(~flag);
            return drop;
        });
    };
    compact(fixedList_, Component::kFixedUpdate);
    compact(updateList_, Component::kUpdate);
    compact(lateList_, Component::kLateUpdate);
}

void World::ComponentEnabled(Component& component) {
    // This flag pairs OnEnable with OnDisable: the destroy paths call OnDisable only while it is
    // set. It is raised before OnEnable runs, so a nested call returns here.
    if (component.enabledCalled_) return;
    component.enabledCalled_ = true;
    auto shared = std::static_pointer_cast<Component>(component.shared_from_this());
    AddToFrameLists(shared);
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        pendingStarts_.push_back(shared);
    }
    component.OnEnable();
}

void World::AddToFrameLists(const std::shared_ptr<Component>& component) {
    // The bits in listed_ record which lists already hold the component, which prevents double
    // entries, and so double calls per frame, without searching the lists.
    const auto add = [&](std::vector<std::shared_ptr<Component>>& list, std::uint8_t flag) {
        if ((component->callbacks_ & flag) != 0 && (component->listed_ & flag) == 0) {
            component->listed_ |= flag;
            list.push_back(component);
        }
    };
    add(fixedList_, Component::kFixedUpdate);
    add(updateList_, Component::kUpdate);
    add(lateList_, Component::kLateUpdate);
}

// ---------------------------------------------------------------------------------------------
// Objects

void World::Register(const std::shared_ptr<SceneObject>& object, int sceneHandle) {
    // Walks the tree with owning pointers. The children are on the stack before detachedChildren_
    // is cleared, so giving up that ownership cannot free them before objects_ takes over.
    std::vector<std::shared_ptr<SceneObject>> stack{object};
    while (!stack.empty()) {
        auto current = std::move(stack.back());
        stack.pop_back();
        current->world_ = this;
        current->sceneHandle_ = sceneHandle;
        for (Transform* child : current->transform_->children())
            stack.push_back(
                std::static_pointer_cast<SceneObject>(child->GetSceneObject().shared_from_this()));
        current->detachedChildren_.clear();
        // std::move is only a cast here; the pointer is moved inside emplace, after the id has
        // been read.
        objects_.emplace(current->GetInstanceID(), std::move(current));
    }
}

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    return Attach(SceneObject::CreateDetached(std::move(name)), parent);
}

SceneObject* World::Attach(std::shared_ptr<SceneObject> root, Transform* parent, Scene scene) {
    // Only a live tree that belongs to no world is accepted, so one object cannot be registered
    // twice.
    if (!root || root->world_ != nullptr || root->IsDestroyed()) return nullptr;
    // A parent that is destroyed or belongs to another world is dropped, and the tree becomes a
    // root.
    if (parent != nullptr && (parent->GetSceneObject().world_ != this || parent->IsDestroyed()))
        parent = nullptr;
    // The parent's scene wins over the scene argument, which keeps a child in the same scene as
    // its parent; the active scene is the last choice.
    const int sceneHandle = parent != nullptr ? parent->GetSceneObject().sceneHandle_
                            : scene.IsValid() ? scene.handle
                                              : activeScene_.handle;
    SceneObject* raw = root.get();
    Register(root, sceneHandle);
    if (parent != nullptr) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
    } else {
        roots_.push_back(raw);
    }
    // The activity refresh comes last, so whatever it sets off finds the tree registered, linked
    // and with its cached placement marked stale.
    raw->transform_->MarkDirty();
    raw->RefreshActiveInHierarchy();
    return raw;
}

std::shared_ptr<SceneObject> World::CloneDetached(const SceneObject& original) {
    // Copying takes two passes: the first builds the whole tree and records each original with its
    // copy, the second redirects references. A component may point at a later sibling, which has
    // no copy until the first pass is over.
    CloneMap map;
    std::vector<Component*> copies;
    struct Builder {
        CloneMap& map;
        std::vector<Component*>& copies;
        std::shared_ptr<SceneObject> Copy(const SceneObject& source) {
            auto copy = SceneObject::CreateDetached(source.name());
            copy->activeSelf_ = source.activeSelf_;
            copy->layer_ = source.layer_;
            map.Add(&source, copy.get());
            const Transform& t = source.GetTransform();
            copy->transform_->localPosition_ = t.localPosition_;
            copy->transform_->localRotation_ = t.localRotation_;
            copy->transform_->localScale_ = t.localScale_;
            map.Add(&t, copy->transform_);
            for (const auto& component : source.Components()) {
                // CreateDetached has already given the copy its transform, whose values are copied
                // above, so cloning it here would add a second one.
                if (component.get() == &t || component->IsDestroyed()) continue;
                auto clone = component->Clone();
                map.Add(component.get(), clone.get());
                copies.push_back(clone.get());
                clone->sceneObject_ = copy.get();
                copy->components_.push_back(std::move(clone));
            }
            for (Transform* child : t.children()) {
                if (child->IsDestroyed()) continue;
                auto childCopy = Copy(child->GetSceneObject());
                childCopy->transform_->parent_ = copy->transform_;
                copy->transform_->children_.push_back(childCopy->transform_);
                // The child is owned by the world once attached; keep it alive until then.
                copy->detachedChildren_.push_back(std::move(childCopy));
            }
            return copy;
        }
    } builder{map, copies};
    auto root = builder.Copy(original);
    for (Component* copy : copies) copy->RemapReferences(map);
    return root;
}

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
    auto copy = CloneDetached(original);
    copy->SetName(original.name() + "(Clone)");
    return Attach(std::move(copy), parent);
}

SceneObject* World::Instantiate(const SceneObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    auto copy = CloneDetached(original);
    copy->SetName(original.name() + "(Clone)");
    // Placed before attaching, so Awake and OnEnable see the final placement.
    if (parent != nullptr) {
        // Converts the wanted world placement into the parent's space. With an unrotated, unscaled
        // parent at (10, 0, 0), a position of (12, 0, 0) becomes local (2, 0, 0). Normalizing
        // removes rounding drift from the rotation product.
        const Quaternion parentRotation = parent->rotation();
        copy->transform_->localPosition_ =
            Vector3(glm::inverse(parent->localToWorldMatrix()) * Vector4(position, 1.0f));
        copy->transform_->localRotation_ = glm::normalize(glm::inverse(parentRotation) * rotation);
    } else {
        copy->transform_->localPosition_ = position;
        copy->transform_->localRotation_ = rotation;
    }
    return Attach(std::move(copy), parent);
}

void World::Destroy(Object* object, float delay) {
    if (object == nullptr || object->IsDestroyed()) return;
    if (delay > 0.0f) {
        // The weak pointer lets the object die earlier by other means; the delayed call then does
        // nothing. Otherwise it calls Destroy without a delay, which queues the object for the end
        // of that frame.
        std::weak_ptr<Object> weak = object->weak_from_this();
        InvokeDelayed(
            [this, weak] {
                if (auto target = weak.lock()) Destroy(target.get());
            },
            delay);
        return;
    }
    // Queueing the same object twice is harmless: the second entry finds it expired or already
    // destroyed.
    pendingDestroys_.push_back(object->weak_from_this());
}

void World::ProcessPendingDestroys() {
    // Repeats until the queue stays empty, so objects that an OnDestroy handler passes to Destroy
    // go in the same frame.
    while (!pendingDestroys_.empty()) {
        auto batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& weak : batch)
            if (auto target = weak.lock()) DestroyImmediate(target.get());
    }
}

void World::DestroyImmediate(Object* object) {
    if (object == nullptr || object->IsDestroyed()) return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
        if (sceneObject->world_ != this) return;
        DestroyObjectNow(*sceneObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        // Other code dereferences transform_ without a check, so a scene object must keep its
        // transform for as long as it exists.
        if (dynamic_cast<Transform*>(component) != nullptr) {
            Log::Warning("A transform cannot be destroyed; destroy its scene object instead.", component);
            return;
        }
        DestroyComponentNow(*component);
    }
}

void World::DestroyObjectNow(SceneObject& root) {
    // Makes nested calls harmless. The whole subtree is marked before the first callback, so a
    // handler that destroys its own object or a descendant returns here.
    if (root.destroying_) return;
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* current = stack.back();
        stack.pop_back();
        if (current->destroying_) continue;
        current->destroying_ = true;
        subtree.push_back(current);
        for (Transform* child : current->transform_->children()) stack.push_back(&child->GetSceneObject());
    }
    // OnDisable runs over the whole subtree before any OnDestroy, so OnDestroy handlers find the
    // other components of the tree already disabled.
    for (SceneObject* current : subtree) {
        for (std::size_t i = 0; i < current->components_.size(); ++i) {
            // The copied pointer keeps the component alive if its handler changes components_, and
            // the index is checked against the current size each time.
            auto component = current->components_[i];
            if (component->enabledCalled_) {
                component->enabledCalled_ = false;
                component->OnDisable();
            }
            routines_->StopAllOwnedBy(component.get());
        }
    }
    for (SceneObject* current : subtree) {
        for (std::size_t i = 0; i < current->components_.size(); ++i) {
            auto component = current->components_[i];
            // A component that was never awoken gets no OnDestroy.
            if (component->awoken_ && !component->IsDestroyed()) component->OnDestroy();
        }
    }
    // Only the top of the subtree is unlinked; the links inside it stay as they were.
    if (Transform* parent = root.transform_->parent_) {
        std::erase(parent->children_, root.transform_);
        root.transform_->parent_ = nullptr;
    } else {
        RemoveRoot(&root);
    }
    for (SceneObject* current : subtree) {
        current->activeInHierarchy_ = false;
        current->destroyed_ = true;
        for (auto& component : current->components_) component->destroyed_ = true;
        // Ownership moves to the graveyard instead of ending here, so raw pointers to these
        // objects, such as the list UnloadScene walks, stay valid until the next collection.
        const auto it = objects_.find(current->GetInstanceID());
        if (it != objects_.end()) {
            graveyard_.push_back(std::move(it->second));  // freed at the end of the frame
            objects_.erase(it);
        }
    }
    listsDirty_ = true;
}

void World::DestroyComponentNow(Component& component) {
    // Removing the component from its object below may drop the last other owner while the
    // reference is still in use.
    auto keep = component.shared_from_this();
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        component.OnDisable();
    }
    routines_->StopAllOwnedBy(&component);
    if (component.awoken_ && !component.IsDestroyed()) component.OnDestroy();
    component.destroyed_ = true;
    if (component.sceneObject_ != nullptr) {
        std::erase_if(component.sceneObject_->components_,
                      [&](const std::shared_ptr<Component>& c) { return c.get() == &component; });
    }
    graveyard_.push_back(std::move(keep));
    listsDirty_ = true;
}

void World::CollectGarbage() {
    // Freed objects may free others in their destructors: swap out first.
    auto dead = std::move(graveyard_);
    // Whatever the destructors below add goes into this emptied vector and waits for the next
    // collection.
    graveyard_.clear();
    dead.clear();
}

SceneObject* World::FindObjectByInstanceId(int instanceId) const {
    // Destroyed objects have left the map, so their ids give null even while the graveyard still
    // holds their memory.
    const auto it = objects_.find(instanceId);
    return it == objects_.end() ? nullptr : it->second.get();
}

void World::AddRoot(SceneObject* object) {
    if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void World::RemoveRoot(SceneObject* object) {
    // From the back: the world's teardown removes the last root each time, and a whole scan per
    // root made tearing down a large scene grow with the square of its roots.
    const auto it = std::find(roots_.rbegin(), roots_.rend(), object);
    // A reverse iterator's base() is one element further on. With roots A, B, C and a match on B,
    // it.base() points at C and std::next(it).base() at B, the element to erase.
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene World::CreateScene(const std::string& name) {
    // Handles count up from 1, since 0 marks an invalid scene. Names need not be unique; FindScene
    // returns the first match.
    Scene scene{nextSceneHandle_++, name};
    scenes_.push_back(scene);
    return scene;
}

bool World::SetActiveScene(const Scene& scene, bool raiseEvent) {
    const auto it = std::find(scenes_.begin(), scenes_.end(), scene);
    // Only a loaded scene can become active, and the persistent one is refused. Scenes compare by
    // handle, so the stored entry is used below and supplies the name.
    if (it == scenes_.end() || scene == persistentScene_) return false;
    const Scene previous = activeScene_;
    activeScene_ = *it;
    if (raiseEvent) ActiveSceneChanged.Raise(previous, activeScene_);
    return true;
}

void World::AnnounceActiveScene(const Scene& previous) {
    ActiveSceneChanged.Raise(previous, activeScene_);
}

void World::UnloadScene(const Scene& scene) {
    if (!scene.IsValid() || scene == persistentScene_) return;
    // RootObjects returns its own list, which is needed because each destruction removes an entry
    // from roots_.
    for (SceneObject* root : RootObjects(scene)) DestroyObjectNow(*root);
    std::erase(scenes_, scene);
    // No scene is active after this, and no event is raised, until SetActiveScene is called.
    if (activeScene_ == scene) activeScene_ = Scene{};
}

Scene World::FindScene(const std::string& name) const {
    for (const Scene& scene : scenes_)
        if (scene.name == name) return scene;
    return {};
}

Scene World::PersistentScene() {
    if (!persistentScene_.IsValid()) persistentScene_ = CreateScene("DontDestroyOnLoad");
    return persistentScene_;
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (object == nullptr || object->IsDestroyed() || object->world_ != this) return;
    // The whole tree moves, even when a child was passed in. UnloadScene selects by the root's
    // handle, and Attach copies the parent's handle to new children, so every node has to carry
    // the new one.
    SceneObject& root = object->GetTransform().root()->GetSceneObject();
    const int handle = PersistentScene().handle;
    std::vector<Transform*> stack{root.transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->GetSceneObject().sceneHandle_ = handle;
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
}

std::vector<SceneObject*> World::RootObjects(const Scene& scene) const {
    std::vector<SceneObject*> out;
    for (SceneObject* root : roots_)
        if (root->sceneHandle_ == scene.handle) out.push_back(root);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Delayed work and notifications

RoutineHandle World::InvokeDelayed(std::function<void()> action, float delay) {
    return StartRoutine(DelayedCall(std::move(action), delay));
}

void World::PostEndOfFrame(std::function<void()> action) {
    // Empty functions are dropped here, because calling one at the end of the frame would throw.
    if (action) endOfFrame_.push_back(std::move(action));
}

template <class Fn>
void World::ForEachActiveComponent(Fn fn) {
    std::vector<std::shared_ptr<Component>> targets;
    // Roots and children are pushed in reverse, so the stack pops them in hierarchy order.
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* current = stack.back();
        stack.pop_back();
        // Skips the whole subtree, as nothing below an inactive object can be active.
        if (!current->activeInHierarchy_) continue;
        for (const auto& c : current->components_)
            if (c->IsActiveAndEnabled()) targets.push_back(c);
        const auto& children = current->transform_->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->GetSceneObject());
    }
    // Calls start only after the walk is complete, so handlers may change the hierarchy freely.
    // The shared pointers keep the targets alive, and those destroyed by an earlier handler are
    // left out.
    for (auto& c : targets)
        if (!c->IsDestroyed()) fn(*c);
}

void World::SendApplicationPause(bool paused) {
    ForEachActiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

void World::SendTriggerEnter(SceneObject& target, Collider& other) {
    if (!target.ActiveInHierarchy()) return;
    auto components = target.components_;  // a copy: handlers may add or remove components
    // Checked again before each call, since an earlier handler may have destroyed this component
    // or deactivated the target, which ends the delivery.
    for (auto& c : components)
        if (!c->IsDestroyed() && target.ActiveInHierarchy()) c->OnTriggerEnter(other);
}

void World::SendTriggerExit(SceneObject& target, Collider& other) {
    if (!target.ActiveInHierarchy()) return;
    // Copied for the same reason as on entry: a handler may add or remove components while the
    // list is walked.
    auto components = target.components_;
    for (auto& c : components)
        if (!c->IsDestroyed() && target.ActiveInHierarchy()) c->OnTriggerExit(other);
}

}  // namespace engine
