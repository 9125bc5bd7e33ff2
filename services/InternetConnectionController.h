#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/ISingleComponent.h"
#include "game/flow/GameState.h"
#include "services/InternetConnectionChecker.h"

namespace cubeshot {

class GameEventSystem;

/// Switches the connectivity checker on once per run, at the first start of play that comes
/// `safeTime` seconds or more after `Setup`, and from then on shows the no-internet window
/// while the connection is down: a copy of `noInternetConnectionWindowTemplate` created when
/// the checker reports the loss, destroyed when it reports the return.
///
/// Registers itself under its own type (mode None) when created. Main thread.
class InternetConnectionController final : public engine::ComponentOf<InternetConnectionController>,
                                           public ISingleComponent {
public:
    /// Called once by start-up, after analytics: finds the bus, listens for the start of play
    /// and starts the safe counter. A second call changes nothing.
    void Setup();
    /// On every start of play: once the safe time has passed, activates the checker (once).
    void CheckActivateChecker();

    void Awake() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("safeTime", safeTime);
        v.Field("noInternetConnectionWindowTemplate", noInternetConnectionWindowTemplate);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    /// Seconds after `Setup` before the checker may be switched on.
    float safeTime = 0.0f;
    engine::Ref<engine::SceneObject> noInternetConnectionWindowTemplate;
    engine::Ref<engine::SceneObject> noInternetConnectionWindow;
    bool isActivate = false;
    engine::Ref<GameEventSystem> eventSystem;

private:
    void HandleNoInternetConnection();
    void HandleInternetConnectionRestored();
    /// Where the window is created: the overlay's object (the registered OverlayController's),
    /// else this object, which survives scene changes too.
    engine::Transform* WindowParent();
    /// Screens rebuilt on a change of game state are created under the overlay after the
    /// window: the window is moved back to the overlay's last child, over them.
    void KeepWindowOnTop(GameState state);
    void OnDestroy() override;

    /// The checker this controller listens to, once activated.
    engine::Ref<InternetConnectionChecker> checker_;

    struct Once {
        bool done = false;
        Once() = default;
        Once(const Once&) {}
        Once& operator=(const Once&) { return *this; }
    };
    Once setup_;
};

}  // namespace cubeshot
