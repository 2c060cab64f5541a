#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress.
namespace ecto {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    OutBounce,
};

float ApplyEase(Ease ease, float t);

}  // namespace ecto
