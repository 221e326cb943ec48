#pragma once
// Easing curves: each maps progress 0..1 to eased progress, exactly 0 at 0 and 1 at 1
// (Back and Elastic overshoot in between).
#include <string>
#include <string_view>

namespace orin {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Count
};

// The curve tweens use when none is set: a gentle slow-down at the end.
constexpr Ease kDefaultEase = Ease::OutQuad;

float EvaluateEase(Ease ease, float t);
const char* EaseName(Ease ease);
// Parses a name written by EaseName (scene data); false for an unknown name.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace orin
