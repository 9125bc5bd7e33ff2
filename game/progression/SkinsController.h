#pragma once

#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "framework/ISingleComponent.h"
#include "framework/RegisteredRecord.h"
#include "framework/SerializedDictionary.h"
#include "game/progression/SkinConfig.h"
#include "persistence/PlayerDb.h"

namespace cubeshot {

class GameEventSystem;

/// The skins of each weapon type and the template of the player's current skin (the skin
/// catalogue). Registers itself under SkinsController (mode None) when it is created.
class SkinsController : public engine::ComponentOf<SkinsController>, public ISingleComponent {
public:
    /// Takes the player's record from the registry and listens for completed sessions. Called
    /// once by start-up.
    void Setup();

    /// The template of the skin the player uses for the current weapon type, or none (the
    /// weapon type's default look): the first skin of that type whose id equals the stored
    /// skin id. A stored id that no skin of the type carries gives none and is kept.
    engine::Ref<engine::SceneObject> GetCurrentSkinTemplate() const;

    void Awake() override;
    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) { v.Field("skinConfigsData", skinConfigsData); }

    /// For each weapon type that has skins, its skins in authored order.
    SerializedDictionary<WeaponType, std::vector<std::shared_ptr<SkinConfig>>> skinConfigsData;
    /// Looked up at set-up, and again after the records were loaded anew.
    RegisteredRecord<PlayerDb> playerDb;

private:
    /// After each completed session: the skin offer would come here; until the skin window
    /// exists every session goes straight on to its result.
    void CheckGenerateSkin();

    engine::Ref<GameEventSystem> eventSystem;
};

}  // namespace cubeshot
