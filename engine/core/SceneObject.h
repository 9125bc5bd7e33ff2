#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

/// An object of a scene: a name, a transform, an active flag, a physics layer and components.
///
/// Created by the world (`World::CreateObject`, `World::Instantiate`) or, for building a tree
/// off the main thread, detached (`SceneObject::CreateDetached`) and handed to the world with
/// `World::Attach`. A detached object runs no lifecycle calls until it is attached.
class SceneObject final : public Object {
public:
    /// Use `World::CreateObject` or `CreateDetached`.
    explicit SceneObject(std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    static std::shared_ptr<SceneObject> CreateDetached(std::string name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string LogName() const override { return name_; }

    Transform& GetTransform() const { return *transform_; }
    World& GetWorld() const { return *world_; }
    World* WorldPtr() const { return world_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs `Awake` (first time) and `OnEnable` down the subtree; deactivating runs
    /// `OnDisable` and stops the subtree's routines.
    void SetActive(bool active);

    /// Physics layer, 0 to 31; other values are ignored.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    /// The scene the object belongs to (its root's); 0 while detached.
    int SceneHandle() const { return sceneHandle_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AddComponentInstance(std::move(component));
        return raw;
    }

    /// Adds an existing, unowned component (a copy or a loaded one).
    Component* AddComponentInstance(std::shared_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    /// Depth-first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t != nullptr; t = t->parent())
            if (auto* found = t->GetSceneObject().GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children())
            child->GetSceneObject().CollectInChildren(out, includeInactive);
    }

    void OnParentChanged();
    void RefreshActiveInHierarchy();

    std::string name_;
    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  ///< false while detached
    int layer_ = 0;
    int sceneHandle_ = 0;
    bool destroying_ = false;
    /// Children of a detached tree; the world owns them once the tree is attached.
    std::vector<std::shared_ptr<SceneObject>> detachedChildren_;
};

}  // namespace engine
