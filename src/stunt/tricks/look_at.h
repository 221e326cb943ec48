#pragma once
// The spectator camera of a scripted stunt jump: off until the jump switches it on, it keeps
// turning toward its target. Every frame starts a short turn (0.1 s at the default value)
// toward where the target is at that moment; turns of consecutive frames overlap, which gives
// the camera its slight lag.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/camera.h"

namespace orin {

class LookAt : public Component {
public:
    Ref<Camera> cam;
    Ref<GameObject> lookAtTarget;
    Ref<GameObject> landingPoint;
    float value = 10;

    // Number of turns in progress (each lasts until its factor reaches 1).
    size_t activeTurns() const { return turns_.size(); }

    void Start() override;
    void LateUpdate() override;

private:
    struct Turn {
        Quat goal;
        float s = 0;
    };
    std::vector<Turn> turns_;
};

}  // namespace orin
