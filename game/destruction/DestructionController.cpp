#include "game/destruction/DestructionController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/MC.h"
#include "game/destruction/Cube.h"

namespace cubeshot {

DestructionController::DestructionController() : cubesDataByInstanceId(kCubesCapacity) {}

void DestructionController::Fields(engine::FieldVisitor& v) {
    v.Field("cubeConfig", cubeConfig);
    v.Field("allCubes", allCubes);
    v.Field("cubesTransformData", cubesTransformData);
    v.Field("defaultCubeHealth", defaultCubeHealth);
}

void DestructionController::Awake() {
    MC::Instance().Add<DestructionController>(this, SetMode::Force);
}

void DestructionController::RemapReferences(const engine::CloneMap& map) {
    for (auto& cube : allCubes) cube = engine::Ref<Cube>(map.Remap(cube.Get()));
    SerializedDictionary<engine::Ref<Cube>, TransformData> places;
    for (const auto& [cube, place] : cubesTransformData)
        places[engine::Ref<Cube>(map.Remap(cube.Get()))] = place;
    cubesTransformData = std::move(places);
    cubesDataByInstanceId.clear();  // ids of the original's cubes: a copy is set up anew
}

void DestructionController::SetupCubes() {
    if (!allCubes.empty() && allCubes.front()) {
        engine::Log::Warning("Already setup!", this);
        return;
    }
    allCubes = {};
    auto& root = GetTransform();
    allCubes.reserve(static_cast<std::size_t>(root.childCount()));
    for (engine::Transform* child : root.children()) {
        auto& object = child->GetSceneObject();
        Cube* cube = object.GetComponent<Cube>();
        if (cube == nullptr) cube = object.AddComponent<Cube>();
        cube->Setup(static_cast<float>(defaultCubeHealth), cubeConfig);
        engine::Ref<Cube> ref(cube);
        allCubes.push_back(ref);
        // A cube listed twice would be an authoring fault; the first place stays.
        if (!cubesTransformData.emplace(ref, TransformData{child->position(), child->rotation()}).second)
            engine::Log::Error("Cube " + object.name() + " already has a recorded place.", this);
    }
}

void DestructionController::ResetAllData() {
    for (const auto& cube : allCubes)
        if (Cube* live = cube.Get()) live->GetSceneObject().SetActive(true);
    allCubes = {};
    cubesTransformData = {};
}

void DestructionController::Setup(int targetDestructionPercent,
                                  std::shared_ptr<SerializedObservableData<float>> progress) {
    currentLevelDestructionProgress = progress;
    targetDestructionAmount = targetDestructionPercent * static_cast<int>(allCubes.size()) / 100;
    for (const auto& ref : allCubes) {
        Cube* cube = ref.Get();
        if (cube == nullptr) continue;
        // Set up once per controller: a cube already known is not subscribed again, so that a
        // second call cannot count each knock twice.
        if (!cubesDataByInstanceId.try_emplace(cube->GetSceneObject().GetInstanceID(), ref).second) continue;
        cube->HitCallback.Subscribe(this, &DestructionController::ChangeDestructionProgress);
        // The progress handler comes first, so `CubeDestroyed` listeners see the new count.
        engine::Ref<DestructionController> self(this);
        cube->HitCallback.Subscribe([self, ref] {
            DestructionController* controller = self.Get();
            Cube* knocked = ref.Get();
            if (controller != nullptr && knocked != nullptr) controller->CubeDestroyed.Raise(*knocked);
        });
    }
}

void DestructionController::ChangeDestructionProgress() {
    ++currentDestructionAmount;
    // A target of 0 (a sculpture too small for its percentage) is reached by the first knock;
    // its share is published as 1 rather than infinity, which the save file cannot hold.
    const float progress = targetDestructionAmount > 0 ? static_cast<float>(currentDestructionAmount) /
                                                             static_cast<float>(targetDestructionAmount)
                                                       : 1.0f;
    if (const auto published = currentLevelDestructionProgress.lock()) published->Value(progress);
    if (currentDestructionAmount >= targetDestructionAmount) DestructedCallback.Raise();
}

void DestructionController::ResetCubesTransformToRandomDefault() {
    currentDestructionAmount = 0;
    if (const auto progress = currentLevelDestructionProgress.lock()) progress->Value(0.0f);
    for (const auto& ref : allCubes) {
        Cube* cube = ref.Get();
        if (cube == nullptr) continue;
        const auto place = cubesTransformData.find(ref);
        auto& transform = cube->GetTransform();
        if (place != cubesTransformData.end()) {
            transform.SetRotation(place->second.rotation);
            transform.SetPosition(place->second.position);
        }
        cube->ResetData();
        cube->GetSceneObject().SetActive(true);
    }
}

}  // namespace cubeshot
