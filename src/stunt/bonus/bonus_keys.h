#pragma once
// The bonus run's keys: Escape (the phone's back key) or the pause action opens and closes the
// pause menu while the car is being driven; the reset action puts the car back at the respawn
// point. The pause menu also opens when the window loses the focus mid-run.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class BonusLevelManager;

class BonusKeys : public Component {
public:
    Ref<BonusLevelManager> manager;
    Ref<GameObject> pauseMenu;

    // Whether the player is driving now (the HUD is up and the run not over).
    bool Driving() const;
    void Pause();
    void Resume();

    void Update() override;
    void OnApplicationFocus(bool focused) override;
};

}  // namespace orin
