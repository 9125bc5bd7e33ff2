/*
 * Keeps each object's effective active state in step with its own flag, its parents and the world,
 * and runs the component lifecycle calls that follow from it. SetActive and OnParentChanged both
 * end in RefreshActiveInHierarchy, which acts only on a change and then visits the children. An
 * object without a world counts as inactive, so a detached tree stays silent until it is attached.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// The transform is components_[0] and is owned there; transform_ is only a shortcut to it. The
// plain constructor leaves transform_ null.
std::shared_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
    auto object = std::make_shared<SceneObject>(std::move(name));
    auto transform = std::make_shared<Transform>();
    object->transform_ = transform.get();
    transform->sceneObject_ = object.get();
    object->components_.push_back(std::move(transform));
    return object;
}

Component* SceneObject::AddComponentInstance(std::shared_ptr<Component> component) {
    if (!component || component->sceneObject_ != nullptr || IsDestroyed()) return nullptr;
    Component* raw = component.get();
    raw->sceneObject_ = this;
    components_.push_back(component);
    if (world_ != nullptr && activeInHierarchy_) {
        // Marked before the call, so that a refresh set off by Awake itself cannot run Awake
        // twice.
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_ && !raw->IsDestroyed() && activeInHierarchy_) world_->ComponentEnabled(*raw);
    }
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31 || layer == layer_) return;
    layer_ = layer;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // The copied pointer keeps the component alive through its callback.
        auto component = components_[i];
        if (!component->IsDestroyed()) component->OnLayerChanged();
    }
}

void SceneObject::OnParentChanged() {
    if (world_ == nullptr) {
        RefreshActiveInHierarchy();
        return;
    }
    if (transform_->parent() == nullptr) {
        world_->AddRoot(this);
    } else {
        world_->RemoveRoot(this);
        const int scene = transform_->root()->GetSceneObject().sceneHandle_;
        // The whole subtree takes the new root's scene before the refresh below runs lifecycle
        // calls that may read it.
        std::vector<Transform*> stack{transform_};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->GetSceneObject().sceneHandle_ = scene;
            stack.insert(stack.end(), t->children().begin(), t->children().end());
        }
    }
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    const bool parentActive =
        parent == nullptr ? world_ != nullptr : parent->GetSceneObject().activeInHierarchy_;
    const bool now = activeSelf_ && parentActive && !IsDestroyed();
    if (now == activeInHierarchy_) {
        // Children may still differ (e.g. a child attached while inactive); only recurse on change.
        return;
    }
    // Stored before the callbacks, which may change the state again; the enabling loop therefore
    // tests it anew for each component.
    activeInHierarchy_ = now;
    // Index loops: lifecycle calls may add components or children.
    if (now) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            auto component = components_[i];
            if (component->IsDestroyed() || !activeInHierarchy_) continue;
            if (!component->awoken_) {
                component->awoken_ = true;
                component->Awake();
            }
            if (component->enabled_ && !component->IsDestroyed() && activeInHierarchy_)
                world_->ComponentEnabled(*component);
        }
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            auto component = components_[i];
            // Only a component with enabledCalled_ set gets OnDisable, and clearing the flag first
            // prevents a second call; its routines are stopped either way.
            if (component->enabledCalled_) {
                component->enabledCalled_ = false;
                component->OnDisable();
            }
            if (world_ != nullptr) world_->Routines().StopAllOwnedBy(component.get());
        }
    }
    const auto children = transform_->children();  // a copy: callbacks may reparent
    for (Transform* child : children)
        if (child->parent() == transform_) child->GetSceneObject().RefreshActiveInHierarchy();
}

}  // namespace engine
