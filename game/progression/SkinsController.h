#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "framework/ISingleComponent.h"
#include "framework/RegisteredRecord.h"
#include "framework/SerializedDictionary.h"
#include "game/progression/SkinConfig.h"
#include "game/progression/SkinWindow.h"
#include "persistence/PlayerDb.h"

namespace cubeshot {

class GameEventSystem;

/// The skins of each weapon type, the template of the player's current skin (the skin
/// catalogue), and the skin offer that interrupts the way to the result screen every few
/// completed sessions. Registers itself under SkinsController (mode None) when it is created.
///
/// The offer: after each completed session (won or lost) the count rises; a first game (the
/// tutorial not completed at set-up) offers at its `completeSessionAmountForSkinFirstGame`th
/// session, then every `completeSessionAmountForSkin`th; the count is not saved. The level
/// flow shows the result only when this controller raises MoveToResultCallback: at once when
/// no offer is due or no skin is left, else after the window's take or lose. A skin skipped
/// `skipAmountToLoseSkin` times is withdrawn for good (its id joins `usedWeaponSkinsIds`).
class SkinsController : public engine::ComponentOf<SkinsController>, public ISingleComponent {
public:
    /// Takes the records from the registry, reads whether this is a first game and listens for
    /// completed sessions. Called once by start-up; a second call listens once.
    void Setup();

    /// The template of the skin the player uses for the current weapon type, or none (the
    /// weapon type's default look): the first skin of that type whose id equals the stored
    /// skin id. A stored id that no skin of the type carries gives none and is kept.
    engine::Ref<engine::SceneObject> GetCurrentSkinTemplate() const;

    void Awake() override;
    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("skinConfigsData", skinConfigsData);
        v.Field("skinWindowTemplate", skinWindowTemplate);
        v.Field("skipAmountToLoseSkin", skipAmountToLoseSkin);
        v.Field("completeSessionAmountForSkinFirstGame", completeSessionAmountForSkinFirstGame);
        v.Field("completeSessionAmountForSkin", completeSessionAmountForSkin);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    /// For each weapon type that has skins, its skins in authored order.
    SerializedDictionary<WeaponType, std::vector<std::shared_ptr<SkinConfig>>> skinConfigsData;
    engine::Ref<SkinWindow> skinWindowTemplate;
    std::int32_t skipAmountToLoseSkin = 2;
    std::int32_t completeSessionAmountForSkinFirstGame = 3;
    std::int32_t completeSessionAmountForSkin = 7;
    bool isFirstGame = false;
    /// Sessions completed since the last offer, this run only.
    std::int32_t currentSessionCompleteAmount = 0;
    /// Candidates for the next offer: built once per weapon type, then it only shrinks.
    std::vector<std::shared_ptr<SkinConfig>> availableSkinsToGenerate;
    /// The open window, if any.
    engine::Ref<SkinWindow> skinWindow;
    /// The skin on offer, if any.
    std::shared_ptr<SkinConfig> currentSkinConfig;
    /// Looked up at set-up, and again after the records were loaded anew.
    RegisteredRecord<PlayerDb> playerDb;

private:
    void CheckGenerateSkin();
    void GenerateSkin();
    void SetupSkinWindow();
    void UseSkin();
    void LoseSkin();
    void CloseSkinWindow();
    void ActualizeAvailableSkinsBySkipped(const std::string& currentSkippedSkinId);
    static void RemoveAllMatchFromList(const std::string& targetMatch, std::vector<std::string>& targetList);
    void ActualizeAvailableSkinsToGenerate();
    void RemoveAvailableSkinConfigById(const std::string& targetId);
    /// Closes the offer turn: NewSkinCallback (skin id, "Take" or "Lose"), then the result.
    void FinishOffer(const std::string& skinId, const char* result);

    engine::Ref<GameEventSystem> eventSystem;
};

}  // namespace cubeshot
