#pragma once
// The bonus run's keys: during the cut scene, Escape (the phone's back key), Enter or the pad's
// A, B or Start press its SKIP; while the car is being driven, Escape or the pause action opens
// and closes the pause menu and the reset action puts the car back at the respawn point. The
// pause menu also opens when the window loses the focus mid-run.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class BonusLevelManager;
class Button;

class BonusKeys : public Component {
public:
    Ref<BonusLevelManager> manager;
    Ref<GameObject> pauseMenu;
    Ref<Button> skipButton;  // the cut scene's SKIP (optional)

    // Whether the player is driving now (the HUD is up and the run not over).
    bool Driving() const;
    void Pause();
    void Resume();

    void Update() override;
    void OnApplicationFocus(bool focused) override;
};

}  // namespace orin
