#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

/// Tweens a material's colour (alpha included) to `color`. The tween keeps the material alive.
Tween TweenColor(TweenSystem& tweens, std::shared_ptr<Material> material, const Color& color, float duration);
/// Tweens only the alpha of a material's colour to `alpha`; red, green and blue stay.
Tween TweenFade(TweenSystem& tweens, std::shared_ptr<Material> material, float alpha, float duration);

}  // namespace engine
