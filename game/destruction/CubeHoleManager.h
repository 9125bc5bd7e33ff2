#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/ISingleComponent.h"

namespace cubeshot {

class CubeHole;
class DestructionController;

/// The level's holes as one: finds them, sets their price, switches them with the play session,
/// applies a booster's money multiplier and clears their money on a restart. Registers itself in
/// the registry (mode `Force`) when created.
class CubeHoleManager final : public engine::ComponentOf<CubeHoleManager>, public ISingleComponent {
public:
    /// Collects every active hole of the loaded scenes and sets each up with `cubeCost`.
    void Setup();
    void SwitchHolesActivity(bool isActive);
    void MultiplierCubeCost(int coefficient);
    void ResetCubeCostToDefault();
    /// Nothing happens before `Setup` has found the holes.
    void Reset();

    int CubeCost() const { return cubeCost; }
    void SetCubeCost(int cost) { cubeCost = cost; }
    const std::vector<engine::Ref<CubeHole>>& Holes() const { return holes; }

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor& v);

private:
    template <class Fn>
    void ForEachHole(Fn fn) {
        if (!holesFilled) return;
        for (const auto& ref : holes)
            if (CubeHole* hole = ref.Get()) fn(*hole);
    }

    std::int32_t cubeCost = 1;
    /// Filled when the level is authored; the flows here do not use it.
    engine::Ref<DestructionController> destructionController;
    /// A set: each hole once, in the order found.
    std::vector<engine::Ref<CubeHole>> holes;
    bool holesFilled = false;
};

}  // namespace cubeshot
