#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace cubeshot {

class LevelsDb;

/// The haptics toggle: its icon shows `on` or `off`, and each click flips it and stores the new
/// state in LevelsDb.canVibrations. The icon is the only store of the state on screen.
class VibrationsButton final : public engine::ComponentOf<VibrationsButton> {
public:
    bool IsOn() const;
    void IsOn(bool isOn);

    void Start() override;
    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("button", button);
        v.Field("icon", icon);
        v.Field("on", on);
        v.Field("off", off);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> icon;
    std::shared_ptr<engine::Texture2D> on;
    std::shared_ptr<engine::Texture2D> off;

private:
    void OnClick();

    std::shared_ptr<LevelsDb> levelsDb_;
    bool listening_ = false;
};

}  // namespace cubeshot
