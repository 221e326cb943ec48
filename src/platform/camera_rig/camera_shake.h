#pragma once
// Camera shake: put it on a camera's object and call Shake. Shakes add up (a crash during a
// rumble shakes harder), each one rising quickly and dying away over its duration. The shake moves
// only the picture: it is added just before the camera draws and taken off right after, so
// whatever places the camera (a driving camera, a brain, game code) never sees it.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/camera.h"

namespace orin {

class CameraShake : public Component, public CameraRenderHook {
public:
    // Metres of sideways/up/forward movement per unit of amplitude (camera space).
    Vec3 positionScale{0.12f, 0.10f, 0.04f};
    // Degrees of pitch/heading/roll per unit of amplitude.
    Vec3 rotationScale{0.6f, 0.6f, 1.0f};
    float maxAmplitude = 3.0f;    // the summed amplitude never goes beyond this
    bool ignoreTimeScale = false; // shake on real time (keeps shaking during slow motion)

    // Starts a shake: amplitude (1 = a firm knock), duration in seconds, frequency in Hz.
    void Shake(float amplitude, float duration, float frequency = 12.0f);
    void StopAll();

    int ActiveShakes() const { return static_cast<int>(shakes_.size()); }
    // Summed strength of the running shakes now (their envelopes, before the noise).
    float CurrentAmplitude() const { return amplitude_; }
    // The offset the next picture gets, in camera space: metres and degrees.
    Vec3 CurrentPositionOffset() const { return posOffset_; }
    Vec3 CurrentRotationOffset() const { return rotOffset_; }

    // Moves the shakes on by dt seconds (LateUpdate calls it with the frame's time).
    void Advance(float dt);

    void LateUpdate() override;
    void OnDisable() override;
    void OnPreRender(Camera& camera) override;
    void OnPostRender(Camera& camera) override;

private:
    struct Shake_ {
        float amplitude, duration, frequency, age;
        float phase[6];
    };
    static float Envelope(const Shake_& s);
    void Recompute();

    std::vector<Shake_> shakes_;
    float amplitude_ = 0;
    Vec3 posOffset_, rotOffset_;
    uint32_t seed_ = 0x9e3779b9u;
    // The pose taken off by OnPostRender.
    bool applied_ = false;
    Vec3 savedLocalPos_;
    Quat savedLocalRot_;
};

}  // namespace orin
