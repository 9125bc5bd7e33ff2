#pragma once

#include "ui/ResultScreen.h"

namespace cubeshot {

/// The result of a lost level.
class LoseScreen final : public engine::ComponentOf<LoseScreen, ResultScreen> {
public:
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }
};

}  // namespace cubeshot
