#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// The classic easing curves. `OutQuad` is the default of every tween; sequences default to
/// `Linear` so that their children keep their own timing.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased value of `t` in [0, 1] (clamped). Every curve gives exactly 0 at 0 and 1 at 1;
/// Back and Elastic overshoot in between.
float EvaluateEase(Ease ease, float t);

/// The ease's name as written in content ("OutQuad"); `ParseEase` reads it back.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
