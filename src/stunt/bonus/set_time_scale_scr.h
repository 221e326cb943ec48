#pragma once
// When its object is created (or first activated): sets the time scale and shows an object; cut
// scenes use it for their slow-motion beats.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class SetTimeScaleScr : public Component {
public:
    float timescaleValue = 1;
    Ref<GameObject> ObjectToEnable;  // optional
    void Awake() override;
};

}  // namespace orin
