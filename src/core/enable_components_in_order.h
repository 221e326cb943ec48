#pragma once
// Switches on a list of objects one after another, `delayValue` seconds of real time apart,
// once when its scene starts, then removes its own object.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class EnableComponentsInOrder : public Component {
public:
    float delayValue = 0.02f;
    std::vector<Ref<GameObject>> componentsToEnableWithDelay;

    void Start() override;

private:
    Routine EnableInOrder();
};

}  // namespace orin
