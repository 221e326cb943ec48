#pragma once
// The finish zone of a draw-line level (a trigger). The first time the player's car reaches it
// the milestone flag gives way to the finish flag and the confetti, and 1.5 s of game time later
// the controller's win routine starts.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Collider2D;
class GameObject;

class Finish : public Component {
public:
    Ref<GameObject> particles;
    Ref<GameObject> finishFlag;
    Ref<GameObject> mileStoneFlag;
    bool flag = false;  // already reached
    float winDelay = 1.5f;

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    Routine Reached();
};

}  // namespace orin
