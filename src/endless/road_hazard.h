#pragma once
// Something fixed on the endless road that a car must steer round (roadworks barriers, cones):
// tagged "Traffic" so a hit costs a hit, and listed here so the autopilot sees it coming.
#include <vector>

#include "platform/engine/component.h"

namespace orin {

class RoadHazard : public Component {
public:
    float halfLength = 2;  // along the road, m
    float halfWidth = 1.5f;
    static const std::vector<RoadHazard*>& Active();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace orin
