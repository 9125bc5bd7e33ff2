/*
 * Shared base of the physics tests: a world with its physics system, and builders that place
 * boxes, a floor and trigger zones in it with one call each. Objects belong to the world, and the
 * builders return plain pointers to them. Trigger zones write what they notice into one list kept
 * by the fixture, which a test compares after stepping.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "WorldFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

enum class Kind { Static, Kinematic, Dynamic };

/// Records the trigger notifications its object receives, as "enter:<name>" / "exit:<name>".
class TriggerLog final : public engine::ComponentOf<TriggerLog> {
public:
    // Not owned. While it is null, notifications are dropped.
    std::vector<std::string>* lines = nullptr;
    void Fields(engine::FieldVisitor&) {}
    void OnTriggerEnter(engine::Collider& other) override { Add("enter:", other); }
    void OnTriggerExit(engine::Collider& other) override { Add("exit:", other); }

private:
    // The line begins with the owner's name, as in "Zone enter:Cube", so several triggers can
    // share one list.
    void Add(const char* what, engine::Collider& other) {
        if (lines != nullptr)
            lines->push_back(GetSceneObject().name() + " " + what + other.GetSceneObject().name());
    }
};

/// A headless world with its physics system and small builders of boxes.
class PhysicsFixture : public testing_support::WorldFixture {
protected:
    // The base class is constructed first, so its world already exists when the reference is
    // bound.
    PhysicsFixture() : physics(engine::PhysicsSystem::Of(*world)) {}

    engine::SceneObject* Box(const char* name, const engine::Vector3& position, Kind kind,
                             const engine::Vector3& size = engine::Vector3(1.0f), int layer = 0) {
        engine::SceneObject* object = world->CreateObject(name);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        // A static box gets no Rigidbody at all, so Body() must not be used on it.
        if (kind != Kind::Static)
            object->AddComponent<engine::Rigidbody>()->SetIsKinematic(kind == Kind::Kinematic);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }
    /// A 40 x 1 x 40 floor whose top is at y = 0.
    engine::SceneObject* Floor(int layer = 0) {
        return Box("Floor", {0.0f, -0.5f, 0.0f}, Kind::Static, {40.0f, 1.0f, 40.0f}, layer);
    }
    engine::SceneObject* Trigger(const char* name, const engine::Vector3& position,
                                 const engine::Vector3& size, int layer = 0) {
        engine::SceneObject* object = Box(name, position, Kind::Static, size, layer);
        // Box makes it solid; from here on it reports contacts instead of blocking.
        object->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        object->AddComponent<TriggerLog>()->lines = &triggerLines;
        return object;
    }
    static engine::Rigidbody& Body(engine::SceneObject* object) {
        // There is no null check: the object must have been built as Kinematic or Dynamic.
        return *object->GetComponent<engine::Rigidbody>();
    }
    static engine::Vector3 Position(engine::SceneObject* object) { return object->GetTransform().position(); }

    engine::PhysicsSystem& physics;
    std::vector<std::string> triggerLines;
};

}  // namespace physics_test
