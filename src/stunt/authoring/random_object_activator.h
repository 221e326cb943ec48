#pragma once
// Activates one of its objects, picked at random, whenever it is enabled (the others are left
// as they are), and hides them all when it is disabled.
#include <vector>

#include "platform/engine/component.h"

namespace orin {

class RandomObjectActivator : public Component {
public:
    std::vector<Ref<GameObject>> objects;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace orin
