#pragma once
// The car's sounds, played from what its CarController reports each frame: an engine loop whose
// pitch and volume follow the revs and the throttle, a tyre squeal while it slides, a thump on
// hard landings and a crash on hard hits. The player's car is heard in full from everywhere;
// the other cars quieter, from where they are, so a race sounds like a race. Everything plays
// through the "Vehicles" mixer group under the master volume, holds while the game's audio is
// paused, and stops while the car's sounds are muted (the level's end) or the car is off.
// BuildCar gives every car one.
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AudioClip;
class AudioSource;
class CarController;

class CarAudio : public Component {
public:
    // Clips by name, looked up when the car is made; an empty crashClip (set at any time) leaves
    // hits to a game that plays its own collision sound.
    std::string engineClip = "EngineLoop", skidClip = "TyreSqueal", landingClip = "Thump", crashClip = "Crash";
    float engineVolume = 0.55f;   // at full throttle, the player's car
    float skidVolume = 0.45f;     // at full slide
    float impactVolume = 0.9f;    // at the hardest landing or hit
    float othersShare = 0.5f;     // other cars' volume against the player's
    float skidThreshold = 0.35f;  // tyre slip (0..1) below which the tyres are quiet
    float pitchScale = 1.1f;      // on the controller's engine pitch (each car a shade apart)

    // Who is heard in full: by default the car the driving camera follows (else a car without
    // an AI driver).
    enum class Presence { Auto, Player, Other };
    Presence presence = Presence::Auto;
    bool isPlayerCar() const { return player_; }

    AudioSource* engineSource() const { return engine_.get(); }
    AudioSource* skidSource() const { return skid_.get(); }
    AudioSource* impactSource() const { return impact_.get(); }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void ApplyPresence();
    void StopAll();
    Ref<CarController> car_;
    Ref<AudioSource> engine_, skid_, impact_;
    std::shared_ptr<AudioClip> landingSound_, crashSound_;
    int landingsSeen_ = 0, impactsSeen_ = 0;
    bool seen_ = false;       // the counters above are the controller's
    bool player_ = true;
    float presenceCheck_ = 0;  // real seconds to the next look at who the player drives
    float skidLevel_ = 0, engineLevel_ = 0, variation_ = 1;
};

}  // namespace orin
