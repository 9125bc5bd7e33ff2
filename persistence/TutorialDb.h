#pragma once

#include "engine/content/Fields.h"

namespace cubeshot {

/// Whether the tutorial is done.
class TutorialDb {
public:
    bool isTutorialCompleted = false;

    void Fields(engine::FieldVisitor& v) { v.Field("isTutorialCompleted", isTutorialCompleted); }
};

}  // namespace cubeshot
