#pragma once
// What a camera shows: where it stands, where it looks and through which lens. Virtual cameras
// produce it, the brain blends two of them and writes the result onto the real camera.
#include <string>

#include "platform/engine/math.h"

namespace orin {

struct CameraLens {
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

struct CameraState {
    Vec3 position;
    Quat rotation = Quat::Identity();
    CameraLens lens;

    // t = 0 gives a, t = 1 gives b; the rotation takes the short way round.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// How the view moves from one camera to the next: the curve shapes the progress, time is seconds.
enum class BlendCurve {
    Cut,        // jump at once
    EaseInOut,  // slow start, slow end
    EaseIn,     // slow start
    EaseOut,    // slow end
    HardIn,     // very slow start, fast end
    HardOut,    // fast start, very slow end
    Linear,
};

struct CameraBlendDefinition {
    BlendCurve curve = BlendCurve::EaseInOut;
    float time = 2.0f;

    bool IsCut() const { return curve == BlendCurve::Cut || time <= 0.0f; }
    // Progress 0..1 of the elapsed share t (clamped) along the curve; exactly 0 at 0 and 1 at 1.
    float Evaluate(float t) const;
};

// A blend used between two named cameras instead of the default; "*" matches any camera.
struct CustomCameraBlend {
    std::string from = "*";
    std::string to = "*";
    CameraBlendDefinition blend;
};

const char* BlendCurveName(BlendCurve curve);

}  // namespace orin
