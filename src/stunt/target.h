#pragma once
// The finish gate: the player's car driving through ends the run (the controls are taken, the
// car brakes to a stop) and reports the objective; computer-driven cars stop there too. In the
// lobby it reports the portal level as done instead.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class CarController;

class Target : public Component {
public:
    Ref<GameObject> Sparkls;          // finish particles (optional)
    Ref<GameObject> LobbyModePortal;  // shown in the lobby (optional)
    bool applyBraking = false;
    Ref<CarController> playerCar;

    // The free-roam controller's "portal level complete", while it runs.
    static std::function<void()>& LobbyCompleteReceiver();

    void PlayParticles();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
