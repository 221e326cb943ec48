/*
 * Enforces the one-at-a-time rule over a list of raw toggle pointers that the toggles themselves
 * add and remove. Control goes back and forth: a toggle reports that it turned on, the group
 * switches the rest off through their own setters, and those may in turn ask AnyTogglesOn for
 * leave.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace orin {

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (t && std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    auto copy = toggles_;  // callbacks may regroup toggles
    for (Toggle* t : copy)
        if (t != on && t->isOn()) {
            if (sendCallback) t->SetIsOn(false);
            else t->SetIsOnWithoutNotify(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Lifts the rule for the loop; otherwise the last toggle on would refuse to go off.
    allowSwitchOff = true;
    auto copy = toggles_;
    for (Toggle* t : copy) {
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = old;
}

void ToggleGroup::Start() {
    if (allowSwitchOff || toggles_.empty()) return;
    auto on = ActiveToggles();
    // If several start on, the first registered stays and the rest go off silently.
    if (on.empty()) toggles_.front()->SetIsOn(true);
    else
        for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOnWithoutNotify(false);
}

}  // namespace orin
