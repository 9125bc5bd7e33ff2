/*
 * Draws a text label at its object's projected world position. Enabling registers the label with
 * the world's `UiSystem` and disabling removes it. `ScreenPoint` supplies the pixel and says
 * whether to draw there, and `Populate` lays out the text and emits it around that pixel, sized by
 * `PixelScale`.
 */
#include "engine/ui/WorldLabel.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool WorldLabel::ScreenPoint(const Camera& camera, Vector3& screen) const {
    screen = camera.WorldToScreenPoint(GetTransform().position());
    // A NaN depth fails the comparison too, so it also counts as not visible.
    return screen.z >= camera.nearClipPlane() && std::isfinite(screen.x) && std::isfinite(screen.y);
}

float WorldLabel::PixelScale() const {
    const Screen& screen = Screen::Of(GetWorld());
    const float canvasScale = ScaleWithScreenSize(
        {static_cast<float>(screen.width()), static_cast<float>(screen.height())}, referenceResolution, 0.5f);
    // With a 1080x1920 screen, the default reference gives 2; an object scale of 1.5 makes it 3.
    // `abs` keeps mirrored objects from giving a negative scale.
    const float scale = canvasScale * std::abs(GetTransform().lossyScale().x);
    return std::isfinite(scale) ? scale : 0.0f;
}

void WorldLabel::Populate(UiDrawList& list, const Vector2& screen) {
    const float scale = PixelScale();
    if (!(scale > 0.0f)) return;
    // No rectangle and no wrapping: the block is centred on the origin, which goes to `screen`.
    block_.Update(GetWorld(), text_, font,
                  TextStyle{fontSize, TextAlignment::MiddleCenter, false, lineSpacing}, false, fontSize,
                  Vector4{0.0f});
    Matrix4 toScreen = glm::translate(Matrix4{1.0f}, Vector3(screen, 0.0f));
    // Scaling applies before the translation: at scale 2 and `screen` (100, 50), block point (10,
    // 0) lands on (120, 50).
    toScreen = glm::scale(toScreen, Vector3(scale, scale, 1.0f));
    UiMesh mesh(list, toScreen, Color::White(), Vector4{0.0f});
    block_.AddTo(mesh, color,
                 TextEffects{shadow, shadowColor, shadowOffset, outline, outlineColor, outlineWidth});
}

void WorldLabel::OnEnable() {
    UiSystem::Of(GetWorld()).AddWorldLabel(*this);
}

void WorldLabel::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveWorldLabel(*this);
}

}  // namespace engine
