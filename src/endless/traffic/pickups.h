#pragma once
// A pickup lying on the endless road: a coin (coins, kept at once in the save), a bolt (three
// build a booster), a magnet (pulls nearby pickups to the car for a while) or a health kit (one
// hit back, up to the three a run starts with). It belongs to a road patch; the patch lays it
// out again each time the road moves it ahead. The pickup kinds are those of the stunt
// pickups (PickupType); a coin also carries the "Coin" tag, so the car's coin-collect effect
// (PickupHandler) plays its chime and sparkle on it as in the stunt levels.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "stunt/pickup.h"

namespace orin {

class AudioSource;
class GameObject;
class PlayerControl;

class Pickups : public Component {
public:
    PickupType pickupType = PickupType::Coin;
    float pickupValue = 1;
    bool destroyUponUse = true;
    bool respawn = false;
    float respawnAfter = 0;
    bool attractableWithMagnet = false;
    float attractableRadius = 5;
    std::string pickupEffect;  // template in the "Effects" pool
    Vec3 effectSpawnOffset;
    std::string clip;
    float pitch = 1;

    // What a pickup of this kind and value does to the run (coins also go into the save).
    static void Apply(PickupType type, float value);

    // Lays the pickup on a patch at a local position, ready to be picked up.
    void PlaceOn(GameObject* patch, const Vec3& localPosition);
    void Respawn();
    bool consumed() const { return consumed_; }
    bool isMoving() const { return isMoving_; }

    // Pickups lying on the road now (the autopilot reads them).
    static const std::vector<Pickups*>& Active();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine Pull();
    Ref<AudioSource> audioPlayer;
    Vec3 initialLocalPos;
    Ref<GameObject> thisParent;
    Ref<PlayerControl> player;
    bool consumed_ = false;
    bool isMoving_ = false;
};

}  // namespace orin
