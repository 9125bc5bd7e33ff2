#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "engine/platform/SimulatedAdNetwork.h"

namespace cubeshot {

/// How the simulated ad network behaves in this build (fill rate, load delay, failures, how long
/// an ad plays): a configuration asset, so that a test build or a play session can be set to a
/// flaky network without code. The ad manager applies it when it is created; whether an ad
/// closes by itself stays the host's choice.
class SimulatedAdConfig : public engine::Asset {
public:
    void Fields(engine::FieldVisitor& v) { settings.Fields(v); }

    engine::SimulatedAdSettings settings;
};

}  // namespace cubeshot
