#pragma once
// The nitro tank of the level and its HUD: holding the "NOS" button (or the key) burns fuel,
// releasing it or slowing below 10 m/s stops, the tank refills while unused, and the bar, its
// flare and the button show the state. While burning the driving camera's view is held wide.
#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/object.h"

namespace orin {

class CarCamera;
class GameObject;
class Image;
class RectTransform;
class Rigidbody;
class Selectable;
class VehicleNitro;

class NitroManager : public Component {
public:
    static NitroManager* Instance();

    Key key = Key::None;  // an extra key besides the ones bound to the nitro action
    float maxNitroAmount = 100;
    float currentNitroAmount = 100;
    float decreaseSpeed = 5;  // per second while burning
    bool autoRefill = true;
    bool unlimited = true;    // the tank never empties and the bar is left alone
    float refillSpeed = 2;    // per second while not burning
    Ref<CarCamera> drivingCamera;
    float minFov = 50, maxFov = 70;
    Ref<Image> nitroFillBar;
    Ref<RectTransform> nitroFillBarFlare;
    Ref<Selectable> nitroTriggerBtn;
    bool usingNitro = false;
    Ref<GameObject> player;
    Ref<Rigidbody> playerRb;
    Ref<VehicleNitro> playerNitro;
    Ref<GameObject> myPlayer;  // unused

    // Attaches to the vehicle kit's active player car (career car changes call it).
    void SetPlayer();
    void UseNitro();
    void DisableNitro();
    void AddNitroAmount(float amount);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    float PlayerSpeed() const;
    bool LevelOver() const;
    void UpdateBar();
};

}  // namespace orin
