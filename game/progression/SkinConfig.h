#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "persistence/RecordEnums.h"

namespace cubeshot {

/// One skin: an alternative look of a weapon type. A configuration asset.
class SkinConfig : public engine::Asset {
public:
    /// The weapon type the skin belongs to.
    cubeshot::WeaponType WeaponType() const { return weaponType; }
    /// The weapon template with the skin's look.
    const engine::Ref<engine::SceneObject>& Template() const { return template_; }
    /// The skin's identifier, unique within the game; stored in PlayerDb.
    const std::string& Id() const { return id; }
    /// The picture shown in the offer window.
    const std::shared_ptr<engine::Texture2D>& Icon() const { return icon; }

    void Fields(engine::FieldVisitor& v) {
        v.Field("weaponType", weaponType);
        v.Field("template", template_);
        v.Field("id", id);
        v.Field("icon", icon);
    }

    cubeshot::WeaponType weaponType = static_cast<cubeshot::WeaponType>(0);
    engine::Ref<engine::SceneObject> template_;  ///< "template" in content files
    std::string id;
    std::shared_ptr<engine::Texture2D> icon;
};

}  // namespace cubeshot
