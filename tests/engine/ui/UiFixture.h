#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/WorldFixture.h"

namespace ui_test {

/// A headless world with a screen of a chosen size and helpers that build canvases and
/// rectangles.
class UiFixture : public testing_support::WorldFixture {
protected:
    /// A root canvas for a screen of `screen` pixels whose reference resolution is the same, so
    /// that canvas units are pixels unless a test says otherwise.
    engine::SceneObject* MakeCanvas(engine::Vector2 screen = {540.0f, 960.0f}) {
        engine::Screen::Of(*world).SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        engine::SceneObject* object = world->CreateObject("Canvas");
        object->AddComponent<engine::RectTransform>();
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->referenceResolution = screen;
        return object;
    }

    /// A rectangle anchored and pivoted at its parent's bottom-left: its rectangle in the
    /// parent is exactly (x, y, width, height).
    engine::SceneObject* MakeRect(const std::string& name, engine::SceneObject* parent,
                                  const engine::Vector4& rect) {
        engine::SceneObject* object = world->CreateObject(name, &parent->GetTransform());
        auto* transform = object->AddComponent<engine::RectTransform>();
        transform->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        transform->SetPivot({0.0f, 0.0f});
        transform->SetSizeDelta({rect.z, rect.w});
        transform->SetAnchoredPosition({rect.x, rect.y});
        return object;
    }
};

/// Writes every pointer event it receives as "<object>:<event>" into a shared journal.
class PointerRecorder final : public engine::ComponentOf<PointerRecorder>,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IPointerClickHandler,
                              public engine::IDragHandler,
                              public engine::IBeginDragHandler,
                              public engine::IEndDragHandler {
public:
    explicit PointerRecorder(std::vector<std::string>* journal = nullptr) : journal_(journal) {}

    void OnPointerDown(const engine::PointerEventData&) override { Write("down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Write("up"); }
    void OnPointerClick(const engine::PointerEventData&) override { Write("click"); }
    void OnBeginDrag(const engine::PointerEventData&) override { Write("begin"); }
    void OnEndDrag(const engine::PointerEventData&) override { Write("end"); }
    void OnDrag(const engine::PointerEventData& data) override {
        drags.push_back(data.delta);
        Write("drag");
    }

    std::vector<engine::Vector2> drags;

private:
    void Write(const char* event) {
        if (journal_ != nullptr) journal_->push_back(GetSceneObject().name() + ":" + event);
    }
    std::vector<std::string>* journal_;
};

}  // namespace ui_test
