#pragma once
// Keeps a part swinging to and fro about one of its own axes (a wrecking ball under its frame):
// angle = amplitude x sin(2 pi (t / period + phase)). Game time; a kinematic body on the part
// pushes what it meets.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "stunt/tricks/trick_types.h"

namespace orin {

class Swing : public Component {
public:
    Ref<GameObject> target;  // the swinging part; default: the child "Pivot", else this object
    Axis axis = Axis::X;
    float amplitude = 50;  // degrees either side
    float period = 3.4f;   // s for a full swing there and back
    float phase = 0;       // share of a period to start at

    float AngleAt(double t) const;

    void Start() override;
    void Update() override;

private:
    Quat rest_;
    double t_ = 0;
};

}  // namespace orin
