#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "tools/debug/DMTextField.h"

namespace cubeshot {

/// One entry of the debug menu: a caption, an optional input and a button that runs the
/// entry's callback with the input read at the press (see DM for the six forms). It sits on the
/// root of an entry template; the widgets a template lacks read as 0, empty or off.
class DMItem : public engine::ComponentOf<DMItem> {
public:
    /// Sets the caption; the button's caption when `buttonLabel` is not empty; the panel's colour
    /// when `color` is not all zero (otherwise the template's stay). Then each press of the button
    /// reads the input and calls `callback` (nothing when it is empty). A second `Init` replaces
    /// the callback.
    void Init(std::string_view label, std::function<void(engine::Vector3)> callback,
              std::string_view buttonLabel, const engine::Color& color);
    void Init(std::string_view label, std::function<void(float)> callback, std::string_view buttonLabel,
              const engine::Color& color);
    void Init(std::string_view label, std::function<void(int)> callback, std::string_view buttonLabel,
              const engine::Color& color);
    void Init(std::string_view label, std::function<void(std::string)> callback, std::string_view buttonLabel,
              const engine::Color& color);
    void Init(std::string_view label, std::function<void(bool)> callback, std::string_view buttonLabel,
              const engine::Color& color);
    void Init(std::string_view label, std::function<void()> callback, std::string_view buttonLabel,
              const engine::Color& color);

    /// Runs the entry as a press of its button does: reads the input, calls the callback.
    void Press() const;

    /// Destroys the entry's own object (at the end of the frame).
    void Destroy();

    /// The inputs as a press reads them: decimals and whole numbers are 0 where the text does
    /// not parse (the same in every locale, see DMInputParse).
    engine::Vector3 ReadVector() const;
    float ReadFloat() const;
    int ReadInt() const;
    std::string ReadText() const;
    bool ReadToggle() const;

    void Fields(engine::FieldVisitor& v) {
        v.Field("labelText", labelText);
        v.Field("inputField", inputField);
        v.Field("inputFieldX", inputFieldX);
        v.Field("inputFieldY", inputFieldY);
        v.Field("inputFieldZ", inputFieldZ);
        v.Field("toggle", toggle);
        v.Field("button", button);
        v.Field("buttonLabel", buttonLabel);
        v.Field("panelColor", panelColor);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    engine::Ref<engine::Label> labelText;
    engine::Ref<DMTextField> inputField;
    engine::Ref<DMTextField> inputFieldX;
    engine::Ref<DMTextField> inputFieldY;
    engine::Ref<DMTextField> inputFieldZ;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Label> buttonLabel;
    engine::Ref<engine::Image> panelColor;

private:
    /// Shows the captions and colour, and makes each press call `press`.
    void Bind(std::string_view label, std::string_view buttonCaption, const engine::Color& color,
              std::function<void(const DMItem&)> press);

    /// The click subscription on `button`; a copy of the entry has none.
    struct Subscription {
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) { return *this; }
        engine::Ref<engine::Button> button;
        engine::EventToken token;
    };
    Subscription click_;
    std::function<void(const DMItem&)> press_;
};

}  // namespace cubeshot
