#pragma once
// The end of the bonus course: the player's car reaching it loses its controls and is carried
// through the air, at `speed` metres per second of game time, onto the landing position of the
// car it wins (entry currentPlayerIndex + 1 of landingPosArr). 0.3 s after it arrives the
// platform's sparkles play and the manager's completion starts. Fires once.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class BonusLevelManager;
class VirtualCamera;

class BonusLandingTrigger : public Component {
public:
    std::vector<Ref<GameObject>> landingPosArr;  // landing position i receives the car when vehicle i is won
    std::vector<Ref<VirtualCamera>> virtualCams;  // follow and look at the car
    Ref<BonusLevelManager> bonusLevelManager;
    float speed = 110;
    Ref<GameObject> target;  // the landing position being approached

    bool flying() const { return static_cast<bool>(target); }
    bool landed() const { return landed_; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Update() override;

private:
    void Arrived(GameObject* landing);
    Vec3 from_;
    Quat fromRot_ = Quat::Identity();
    float total_ = 0;
    bool landed_ = false;
};

}  // namespace orin
