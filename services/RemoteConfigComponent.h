#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "framework/ISingleComponent.h"

namespace cubeshot {

/// The remote-config client of the analytics backend. No backend ships with the game, so it
/// has no operations; it only declares the client's log texts.
class RemoteConfigComponent final : public engine::ComponentOf<RemoteConfigComponent>,
                                    public ISingleComponent {
public:
    static constexpr const char* kTestModeNotice = "Remote config: test mode, the default values are used";
    static constexpr const char* kValuesFetched = "Remote config: values fetched from the backend";
    static constexpr const char* kSafeToFetch = "Remote config: the backend is ready, values may be fetched";
    static constexpr const char* kMissingDefaults = "Remote config: the default parameters are missing";

    void Fields(engine::FieldVisitor&) {}
};

}  // namespace cubeshot
