#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentTypes.h"
#include "engine/core/Result.h"
#include "engine/core/SceneObject.h"

namespace engine {

class ContentLibrary;

struct SceneWriteOptions {
    int indent = 2;
    /// Names references to loaded templates ({"template": path}); without it they are lost.
    const ContentLibrary* templates = nullptr;
};

/// A scene file's text and what could not be written faithfully (references to objects
/// outside the written trees, assets made in code, values without a JSON form).
struct SceneText {
    std::string text;
    std::vector<std::string> warnings;
};

/// Writes object trees as a scene file ({"objects": [...]}) that ContentLibrary reads back to
/// the same trees: names, placement, active flags, layers, components (by their registered
/// names) with every described field, and local ids for the objects and components that
/// references point at. Fails when a component's type has no registered name.
Result<SceneText> WriteSceneJson(const std::vector<const SceneObject*>& roots, const ContentTypes& types,
                                 const SceneWriteOptions& options = {});

}  // namespace engine
