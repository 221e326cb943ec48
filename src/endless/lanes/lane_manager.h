#pragma once
// The lanes of the endless road, left to right, and the lane the player's car keeps to.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;

class LaneManager : public Component {
public:
    static LaneManager* Instance();

    std::vector<Ref<GameObject>> totalLanes;  // lane markers, index 0 = leftmost
    int currentLane = 2;

    GameObject* CurrentLane() const;
    int lastIndex() const { return static_cast<int>(totalLanes.size()) - 1; }
    // One lane over where there is one; returns the marker of the lane after the move.
    GameObject* SwitchToLeftLane();
    GameObject* SwitchToRightLane();
    // Centre line (x) of a lane; 0 for a lane that does not exist.
    float LaneX(int lane) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace orin
