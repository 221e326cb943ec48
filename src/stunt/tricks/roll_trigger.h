#pragma once
// The lip volume of a barrel-roll ramp: a player car crossing it fast enough is rolled by its
// BarrelRoller, more turns' worth of speed making the one turn quicker.
#include "platform/engine/component.h"
#include "stunt/tricks/trick_types.h"

namespace orin {

class AudioSource;

class RollTrigger : public Component {
public:
    RollDirection rollDirection = RollDirection::Left;  // picked at random when the scene starts
    RollAxies rollRotationAxies = RollAxies::Z;
    float minVelocity = 40;  // m/s
    int rollCount = 1;
    bool automaticRollCount = true;
    // The ramp's own sound source, taken when the level starts (the ramp does not play it).
    Ref<AudioSource> audioSource;

    // 1 roll between 40 and 60 m/s, 2 between 60 and 70, 3 otherwise (40, 60 and 70+ give 3).
    static int RollCountFromSpeed(float speed);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
