#pragma once

#include "engine/content/Fields.h"
#include "framework/ISingleComponent.h"

namespace cubeshot {

/// Whether the tutorial is done.
class TutorialDb : public ISingleComponent {
public:
    bool isTutorialCompleted = false;

    void Fields(engine::FieldVisitor& v) { v.Field("isTutorialCompleted", isTutorialCompleted); }
};

}  // namespace cubeshot
