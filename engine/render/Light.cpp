/*
 * Bounds a light's intensity, derives its direction from its transform and lists it in the world's
 * `RenderList` from `OnEnable` until `OnDisable`.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderList.h"

namespace engine {

void Light::SetIntensity(float intensity) {
    // The finite test comes first because `std::max(NaN, 0.0f)` would return the NaN; -2 also
    // gives 0.
    intensity_ = std::isfinite(intensity) ? std::max(intensity, 0.0f) : 0.0f;
}

Vector3 Light::direction() const {
    return glm::normalize(GetTransform().forward());
}

Light* Light::Main(World& world) {
    for (Light* light : world.FindObjectsOfType<Light>())
        if (light->Enabled()) return light;
    return nullptr;
}

void Light::OnEnable() {
    RenderList::Of(GetWorld()).lights().Add(*this);
}

void Light::OnDisable() {
    RenderList::Of(GetWorld()).lights().Remove(*this);
}

}  // namespace engine
