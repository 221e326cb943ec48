#pragma once
// Shows the prepared object of the chosen vehicle: its children are one object per vehicle in
// vehicle-number order, and enabling it activates the child of GameManager.CurrentPlayer.
#include "platform/engine/component.h"

namespace orin {

class ActivatePlayer : public Component {
public:
    void OnEnable() override;
};

}  // namespace orin
