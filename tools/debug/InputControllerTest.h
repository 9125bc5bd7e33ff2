#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace cubeshot {

/// An inert test component: its per-frame step does nothing.
class InputControllerTest : public engine::ComponentOf<InputControllerTest> {
public:
    void Update() override {}

    void Fields(engine::FieldVisitor&) {}
};

}  // namespace cubeshot
