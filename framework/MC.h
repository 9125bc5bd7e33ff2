#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "framework/IMediator.h"

namespace cubeshot {

/// The registry's static access point, and a scene component that can tie the registry's life
/// to a scene object.
///
/// `MC::Instance()` is one of the game's few static access points: it returns the current
/// registry, creating an empty MediatorSystem on first use (no scene object is needed). Call
/// it where you use it; do not keep the reference across frames, since destroying an MC with
/// `removeMediatorOnDestroy` (or `ResetInstance`) drops the registry.
class MC final : public engine::ComponentOf<MC> {
public:
    static IMediator& Instance();
    /// Drops the current registry, as destroying an MC with `removeMediatorOnDestroy` does; the
    /// next `Instance()` creates an empty one. For tests (between cases) and shutdown.
    static void ResetInstance();
    /// True while a registry exists.
    static bool HasInstance();

    /// Marks the object to survive scene changes each time it is enabled.
    bool keepAcrossScenesOnEnable = false;
    /// Destroying the object drops the registry.
    bool removeMediatorOnDestroy = false;

    void OnEnable() override;
    void OnDestroy() override;

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("keepAcrossScenesOnEnable", keepAcrossScenesOnEnable);
        v.Field("removeMediatorOnDestroy", removeMediatorOnDestroy);
    }

private:
    static std::shared_ptr<IMediator> instance;
};

}  // namespace cubeshot
