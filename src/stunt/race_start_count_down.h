#pragma once
// The traffic-light start: three camera cuts around the player's car while the lamps go red "3",
// yellow "2", green "1", then "GO!" hands the car to the player, shows the HUD and the driving
// camera. Enabling the component's object starts it (outside multiplayer, where the opponent
// card starts it); StartCountDown runs it on request with an action for "GO!".
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Camera;
class Text;

class RaceStartCountDown : public Component {
public:
    Ref<GameObject> gameCanvas;  // unused
    Ref<GameObject> hud;
    Ref<GameObject> redLight, yellowLight, greenLight;  // the first child of each is its lit lamp
    Ref<Text> countDownText;
    Ref<GameObject> threeImage, twoImage, oneImage, goImage;
    std::string threeSfx = "count_3", twoSfx = "count_2", oneSfx = "count_1", goSfx = "count_go";
    Ref<GameObject> drivingCamera;
    Ref<GameObject> countdownCamsContainer;
    Ref<Camera> cam1, cam2, cam3;
    Ref<GameObject> gameController;

    // The bonus level's player car and its manager's object, when the bonus level runs.
    static std::function<GameObject*()>& BonusPlayerProvider();
    static std::function<GameObject*()>& BonusManagerProvider();

    void StartCountDown(std::function<void()> OnComplete);
    void DisableLights();
    void DisableCountdownImages();
    void DisableAllCountdownCameras();
    // Time from enabling to "GO!" (0.2 s real time, then game time).
    static constexpr float kSecondsToGo = 10.7f;

    void OnEnable() override;

private:
    Routine CountDown(std::function<void()> onComplete);
    GameObject* Player() const;
    void MoveCamerasToPlayer();
    void Light(GameObject* light, bool lit);
    void ShowOnly(GameObject* image);
};

}  // namespace orin
