#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace cubeshot {

/// A label that reads "LVL {0}" with the level about to be played, counted from 1, when it
/// starts: the main menu's level badge.
class LevelNumberText final : public engine::ComponentOf<LevelNumberText> {
public:
    void Start() override;

    void Fields(engine::FieldVisitor& v) { v.Field("label", label); }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    engine::Ref<engine::Label> label;
};

}  // namespace cubeshot
