#pragma once
// Scenery that flies: a plane (one round in 15 s) or a flock of birds (20 s) following the path
// of nodes under this object, facing along it and starting over at the end. Balloons only drift
// with their own motion.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/tween/tween.h"

namespace orin {

class AnimationManager : public Component {
public:
    enum class AnimType : int { FlyPlane = 0, FlyBirds = 1, FlyBalloon = 2 };

    AnimType animType = AnimType::FlyPlane;
    Ref<GameObject> _Target;
    std::vector<Vec3> _Path;  // node positions, from the children when the scene starts

    static float RoundSeconds(AnimType type);
    const TweenPtr& tween() const { return tween_; }

    void Start() override;
    void OnDestroy() override;

private:
    TweenPtr tween_;
};

}  // namespace orin
