#pragma once
// A pickup of the stunt levels and free roam: a coin (coins for the level), a star (the level's
// reward multiplier) or a nitro can (fuel for the tank). The player's car touching it plays its
// sound, applies it once, hides it and removes it shortly after.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class MySoundManager;
class Orin_GameController;

// Coin=0, BOLT=1, MAGNET=2, Star=3, Nitro=4, Health=5 (the endless road's pickups share it).
enum class PickupType : int { Coin = 0, BOLT = 1, MAGNET = 2, Star = 3, Nitro = 4, Health = 5 };

class Pickup : public Component {
public:
    PickupType pickupType = PickupType::Coin;
    std::string tagToCompare = "Player";
    float pickupValue = 1;
    bool destroyAfterUse = true;
    bool respawnAfterTime = true;  // kept with the piece; stunt pickups do not come back
    float respawnDuration = 5;
    std::string pickupEffectToSpawn;  // template name of the burst shown on collection
    std::string impactFx;             // sound
    std::vector<std::string> voiceOverFxClips;

    // The free-roam controller takes lobby coins through this while it runs.
    static std::function<void(int)>& LobbyCoinReceiver();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<Orin_GameController> gameController;
    Ref<MySoundManager> soundmanager;
    bool isfirsttime = false;
};

}  // namespace orin
