#pragma once
// Fires its scene event on a period (after a first delay): keeps sliding blocks, rising gates and
// other devices cycling without a car having to trigger them. Game time.
#include "platform/engine/component.h"
#include "platform/ui/ui_event.h"

namespace orin {

class DeviceTimer : public Component {
public:
    float startDelay = 0;    // s before the first event
    float restartEvery = 4;  // s between events; 0 or less: fire once
    UiEvent<> onTick;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace orin
