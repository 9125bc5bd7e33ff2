#pragma once

#include <string_view>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "persistence/LocalDb.h"

namespace cubeshot {

class GameEventSystem;

/// Brings the game up. Sits directly below the start scene's persistent parent, which it keeps
/// alive across scene changes. On its first frame, after every start-scene component has
/// registered itself: the records load, then the subsystems are set up in a fixed order (level
/// flow, shop entries, screens, ads, analytics, connectivity, boosters, skins), each only when
/// the registry finds it; a missing one is logged by the lookup and skipped. The only place these
/// set-ups run at start. Not registered in the registry.
class GameStart final : public engine::ComponentOf<GameStart> {
public:
    void SetLocalDb(LocalDb* db);

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor& v) { v.Field("localDb", localDb); }

    /// The debug menu's action: adds `coins` to the player's money now (saved at the next pause).
    void AddCoinsDebug(int coins);

private:
    void InitData();
    void InitLevelsController();
    void InitUI();
    void InitServices();
    void InitBoostersController();
    void InitSkinsController();
    template <class T>
    void SetupIfFound();
    /// The lookup's own warning for a service this build does not contain yet.
    static void ReportNotFound(std::string_view typeName);

    engine::Ref<LocalDb> localDb;
    engine::Ref<GameEventSystem> eventSystem;
};

}  // namespace cubeshot
