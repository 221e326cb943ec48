#pragma once
// Shows one of several prepared objects at random each time it is enabled, hiding the rest
// (an empty entry may be drawn, which then shows nothing).
#include <vector>

#include "platform/engine/component.h"

namespace orin {

class RandomActivate : public Component {
public:
    std::vector<Ref<GameObject>> btnsList;

    void OnEnable() override;
};

}  // namespace orin
