#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/SerializedObservableData.h"
#include "game/destruction/CubeHoleManager.h"
#include "game/destruction/DestructionController.h"
#include "game/progression/SkinsController.h"
#include "game/weapons/CrosshairController.h"
#include "game/weapons/CubeViewPoint.h"
#include "game/weapons/JoystickListener.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponSessionManager.h"
#include "persistence/LocalDb.h"

namespace cubeshot {

/// A developer scene's stand-in for the level flow: on its second frame (after the sculpture's
/// voxelizer has built the cubes) it loads the records, sets the sculpture, the holes, the
/// weapon and the aiming up in the level's order and switches the game to play, so that the
/// weapons can be tried in the window with the mouse. With `autoFire` it also holds the pointer
/// down and sweeps it across the screen, for screenshots and headless runs.
class WeaponRange final : public engine::ComponentOf<WeaponRange> {
public:
    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("localDb", localDb);
        v.Field("skinsController", skinsController);
        v.Field("sculpture", sculpture);
        v.Field("holeManager", holeManager);
        v.Field("weaponManager", weaponManager);
        v.Field("weaponSessionManager", weaponSessionManager);
        v.Field("joystick", joystick);
        v.Field("crosshair", crosshair);
        v.Field("viewPoint", viewPoint);
        v.Field("autoFire", autoFire);
    }

    engine::Ref<LocalDb> localDb;
    engine::Ref<SkinsController> skinsController;
    engine::Ref<DestructionController> sculpture;
    engine::Ref<CubeHoleManager> holeManager;
    engine::Ref<WeaponManager> weaponManager;
    engine::Ref<WeaponSessionManager> weaponSessionManager;
    engine::Ref<JoystickListener> joystick;
    engine::Ref<CrosshairController> crosshair;
    engine::Ref<CubeViewPoint> viewPoint;
    bool autoFire = false;

private:
    engine::Routine SetUpNextFrame();
    void SetUp();

    std::shared_ptr<SerializedObservableData<float>> progress =
        std::make_shared<SerializedObservableData<float>>();
    bool ready = false;
    float firing = 0.0f;
};

}  // namespace cubeshot
