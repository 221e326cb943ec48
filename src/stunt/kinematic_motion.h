#pragma once
// Keeps a kinematic hazard moving: a steady spin (a rotating arm) or a swing to and fro (a
// pendulum) about a local axis, applied in the physics step so cars are pushed, not passed
// through.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class KinematicMotion : public Component {
public:
    enum class Kind { Spin, Swing };
    Kind kind = Kind::Spin;
    Vec3 axis = Vec3::Up();      // local
    float degreesPerSecond = 60; // spin
    float amplitude = 45;        // swing: degrees either side
    float period = 3;            // swing: seconds for a full swing there and back
    float phase = 0;             // seconds

    // The angle about the axis after `t` seconds.
    float AngleAt(float t) const;

    void Start() override;
    void FixedUpdate() override;

private:
    Quat home_;
    float t_ = 0;
};

}  // namespace orin
