/*
 * Gathers the world's holes once and then relays price, activity and restart calls to them. Setup
 * has to run first, since the relays return early until it has filled the list. References that no
 * longer resolve are passed over.
 */
#include "game/destruction/CubeHoleManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/destruction/CubeHole.h"
#include "game/destruction/DestructionController.h"

namespace cubeshot {

void CubeHoleManager::Fields(engine::FieldVisitor& v) {
    v.Field("cubeCost", cubeCost);
    v.Field("destructionController", destructionController);
}

void CubeHoleManager::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

void CubeHoleManager::Awake() {
    MC::Instance().Add<CubeHoleManager>(this, SetMode::Force);
}

void CubeHoleManager::Setup() {
    holes.clear();
    for (CubeHole* hole : GetWorld().FindObjectsOfType<CubeHole>()) {
        engine::Ref<CubeHole> ref(hole);
        // A hole listed twice would take each multiplier twice, so a coefficient of 2 would raise
        // its price fourfold.
        if (std::find(holes.begin(), holes.end(), ref) == holes.end()) holes.push_back(ref);
    }
    // Must be set before the loop below, which would otherwise return early and leave the holes
    // without a price.
    holesFilled = true;
    ForEachHole([this](CubeHole& hole) { hole.Setup(cubeCost); });
}

void CubeHoleManager::SwitchHolesActivity(bool isActive) {
    ForEachHole([isActive](CubeHole& hole) { hole.SwitchActivity(isActive); });
}

void CubeHoleManager::MultiplierCubeCost(int coefficient) {
    ForEachHole([coefficient](CubeHole& hole) { hole.MultiplierCubeCost(coefficient); });
}

void CubeHoleManager::ResetCubeCostToDefault() {
    ForEachHole([](CubeHole& hole) { hole.ResetCubeCostToDefault(); });
}

void CubeHoleManager::Reset() {
    ForEachHole([](CubeHole& hole) { hole.Reset(); });
}

}  // namespace cubeshot
