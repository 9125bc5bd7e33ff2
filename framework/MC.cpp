/*
 * Holds the one shared registry, built on first request, and lets a component drop it on
 * destruction.
 */
#include "framework/MC.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/MediatorSystem.h"

namespace cubeshot {

std::shared_ptr<IMediator> MC::instance;

IMediator& MC::Instance() {
    // Ownership by a shared_ptr lets asynchronous searches hold the registry weakly and notice
    // when it is dropped.
    if (!instance) instance = std::make_shared<MediatorSystem>();
    return *instance;
}

void MC::ResetInstance() {
    instance.reset();
}

bool MC::HasInstance() {
    return instance != nullptr;
}

void MC::OnEnable() {
    if (keepAcrossScenesOnEnable) GetWorld().DontDestroyOnLoad(&GetSceneObject());
}

void MC::OnDestroy() {
    if (removeMediatorOnDestroy) ResetInstance();
}

}  // namespace cubeshot
