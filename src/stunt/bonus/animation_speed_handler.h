#pragma once
// Sets a float parameter of an animation player (a state's speed, say) from scene-bound calls:
// the default when the scene starts, other values from a cut scene's signals.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AnimationPlayer;

class AnimationSpeedHandler : public Component {
public:
    float defaultAnimationSpeed = 1;
    Ref<AnimationPlayer> animator;
    std::string variableName;

    void ChangeAnimationSpeed(float value);
    void Start() override;
};

}  // namespace orin
