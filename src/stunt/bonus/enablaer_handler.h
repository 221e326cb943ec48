#pragma once
// Runs its list of scene-bound calls each time its object is enabled.
#include <functional>
#include <vector>

#include "platform/engine/component.h"

namespace orin {

class EnablaerHandler : public Component {
public:
    std::vector<std::function<void()>> enableFunctions;
    void OnEnable() override;
};

}  // namespace orin
