#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "framework/ISingleComponent.h"
#include "persistence/ProjectData.h"

namespace cubeshot {

/// Owns the player's five records for the whole process: loads them once at start (or makes
/// defaults), registers each in the service registry, and saves the bundle whenever the app is
/// paused. Registers itself under LocalDb (mode None) when it is created.
class LocalDb : public engine::ComponentOf<LocalDb>, public ISingleComponent {
public:
    /// Loads the records through the save service or, when that fails, makes new ones with
    /// their defaults; then registers them. Called once, by start-up.
    void InitData();
    /// The bundle: the same five records the registry hands out.
    cubeshot::ProjectData& ProjectData() { return projectData; }

    /// Loads `data` as the game does: the stored records, or new default records when the load
    /// fails. True when the stored records were loaded.
    static bool LoadOrCreate(cubeshot::ProjectData& data);

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    void Fields(engine::FieldVisitor& v) { v.Field("projectData", projectData); }

private:
    static void InitDefaultData(cubeshot::ProjectData& data);
    void SendObjectsToMediator();

    cubeshot::ProjectData projectData;
    /// Saving before the records were loaded would replace the player's file with defaults.
    bool initialized_ = false;
};

}  // namespace cubeshot
