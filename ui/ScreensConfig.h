#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "ui/BaseScreen.h"

namespace cubeshot {

/// The screen templates, one per screen class; the controller takes the first whose class is
/// the wanted one or derives from it.
class ScreensConfig final : public engine::Asset {
public:
    const std::vector<engine::Ref<BaseScreen>>& ScreensTemplates() const { return screensTemplates; }

    void Fields(engine::FieldVisitor& v) { v.Field("screensTemplates", screensTemplates); }

    std::vector<engine::Ref<BaseScreen>> screensTemplates;
};

}  // namespace cubeshot
