#pragma once
// The settings window: master volume, music volume, graphics quality (three toggles, or the arrow selector),
// on-screen arrows or steering wheel, and left- or right-hand layout. Each choice takes effect
// at once and is stored; the volumes are stored by Save.
#include <array>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Slider;
class Text;
class Toggle;
class DrivingControls;

class SettingsWindow : public Component {
public:
    Ref<Slider> volumeSlider;
    Ref<Slider> musicSlider;
    Ref<Toggle> low, medium, high;
    // The arrow selector: one label per level, the arrows and the level shown.
    std::array<Ref<GameObject>, 3> GraphicsButton;
    Ref<GameObject> Left, Right;
    int Counter = 0;
    Ref<Toggle> leftHand, rightHand, ArrowsToggle, steeringToggle;
    Ref<Text> messageText;
    Ref<DrivingControls> mobileButton;  // the on-screen driving controls, when the scene has them

    void Awake() override;
    void OnEnable() override;

    void SetVolume();
    void SetMusicVolume();
    void Save();
    void SetGraphicsQuality(int index);
    void SetPlayerControls(int controlsType);
    void SetControlButtonsOrientation(int lefthanded);
    void LeftButton();
    void RightButton();

private:
    void ShowCounterLabel();
    bool listening_ = false;
};

}  // namespace orin
