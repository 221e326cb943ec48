#pragma once
// The launch point of an endless-road jump ramp: the gliding car is thrown forward and rolls
// one to three times (more at higher speed), about an axis the car picks.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "stunt/tricks/trick_types.h"

namespace orin {

class AudioSource;
class JumpStartTrigger;

class CarStuntTrigger : public Component {
public:
    Ref<JumpStartTrigger> jumpRef;
    float forceMul = 30;
    RollDirection rollDirection = RollDirection::Left;
    float minVelocity = 40;
    int rollCount = 1;
    bool automaticRollCount = true;
    std::vector<std::string> voiceOvers;
    Ref<AudioSource> audioSource;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
