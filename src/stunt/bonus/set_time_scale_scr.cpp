/*
 * Sets the global time scale on waking, then activates an optional object.
 */
#include "stunt/bonus/set_time_scale_scr.h"

#include "platform/engine/engine.h"

namespace orin {

void SetTimeScaleScr::Awake() {
    Time::SetTimeScale(timescaleValue);
    if (ObjectToEnable) ObjectToEnable->SetActive(true);
}

}  // namespace orin
