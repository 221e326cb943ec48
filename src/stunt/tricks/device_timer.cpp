/*
 * Schedules onTick under the name "Tick" when enabled and cancels it by that same name when
 * disabled.
 */
#include "stunt/tricks/device_timer.h"

namespace orin {

void DeviceTimer::OnEnable() {
    auto fire = [this] { onTick.Invoke(); };
    if (restartEvery > 0)
        InvokeRepeating("Tick", fire, startDelay, restartEvery);
    else
        Invoke("Tick", fire, startDelay);
}

void DeviceTimer::OnDisable() { CancelInvoke("Tick"); }

}  // namespace orin
