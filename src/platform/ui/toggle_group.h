#pragma once
// Makes its toggles exclusive: turning one on turns the others off. Without allowSwitchOff one
// of them always stays on (a toggle asked to turn off while it is the only one on stays on).
#include <vector>

#include "platform/engine/component.h"

namespace orin {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Called by a toggle that turned on: the others turn off.
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    void Start() override;  // with allowSwitchOff false and none on, the first turns on

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace orin
