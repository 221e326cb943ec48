#pragma once
// The bay detector on the player's parking car. Touching the bay's sensor (tagged "Parking")
// stops the car where it is and shows the parking bar; every physics step inside fills the bar a
// little (a full bar takes 200 steps, 4 s) and a full bar parks the car once. Each new contact
// with an obstacle ("Hurdle") or a parked car ("Vehicle") uses up one of the allowed hits; with
// none left the level fails and the car stops. Only in parking mode.
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;
class Image;

class ParkingDetectionScript : public Component {
public:
    bool isParked = false;
    Ref<GameObject> fillImg;
    Ref<Image> fillBar;

    static constexpr float kFillPerStep = 0.005f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    // The shared rule of a hit on an obstacle or parked car (tag "Hurdle" or "Vehicle").
    void RegisterHit(const std::string& tag);

private:
    static bool InParkingMode();
    void ShowBarBox(bool on);
    void Freeze();
    float fill_ = 0;  // the progress when the bar has no image
    // The last hit counted: one obstacle touched by several of the car's colliders in one step
    // is one hit.
    Ref<GameObject> lastHitObject_;
    int64_t lastHitStep_ = -1;
};

}  // namespace orin
