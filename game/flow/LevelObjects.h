#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "game/destruction/CubeHole.h"
#include "game/destruction/CubeHoleManager.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponSessionManager.h"

namespace cubeshot {

/// The managers on a level's own object, stored with the level scene.
struct LevelObjects {
    engine::Ref<WeaponManager> weaponManager;
    engine::Ref<WeaponSessionManager> weaponSessionManager;
    engine::Ref<CubeHoleManager> cubeHoleManager;
    /// Authored for reference; the hole manager finds its holes itself.
    std::vector<engine::Ref<CubeHole>> holes;

    void Fields(engine::FieldVisitor& v) {
        v.Field("weaponManager", weaponManager);
        v.Field("weaponSessionManager", weaponSessionManager);
        v.Field("cubeHoleManager", cubeHoleManager);
        v.Field("holes", holes);
    }
};

}  // namespace cubeshot
