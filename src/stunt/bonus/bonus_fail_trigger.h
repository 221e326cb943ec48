#pragma once
// A fall volume of the bonus course: the player's car falling in is put back at the bonus
// level's respawn point; nothing is lost and no panel opens. Re-arms 0.5 s after a catch.
#include "platform/engine/component.h"

namespace orin {

class BonusFailTrigger : public Component {
public:
    bool playerTriggered = false;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
