#pragma once
// A volume below or beside the course (sea, ground, void). The player's car falling in is put
// back in free mode, hands over to the next character in the career, and otherwise loses the
// level, unless the revive offer opens first (a rewarded ad that puts the car back at the last
// checkpoint). A walking career character falling in is put back on its feet.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Orin_GameController;
class ReviveOfferWall;

class LevelFailTrigger : public Component {
public:
    Ref<ReviveOfferWall> reviveOfferWall;
    Ref<Orin_GameController> gameController;
    bool playerTriggered = false;
    // Offer the revive before losing the level (when a rewarded ad is ready).
    bool offerRevive = true;

    // The free-roam controller's "player fell", while it runs.
    static std::function<void()>& LobbyFailedReceiver();

    void ResetTrigger() { playerTriggered = false; }

    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void FindSceneParts();
};

}  // namespace orin
