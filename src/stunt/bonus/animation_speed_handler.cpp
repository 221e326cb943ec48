/*
 * Forwards a speed to one named float of the animator, and does nothing while the animator or the
 * name is unset.
 */
#include "stunt/bonus/animation_speed_handler.h"

#include "platform/animation/animation_player.h"

namespace orin {

void AnimationSpeedHandler::Start() { ChangeAnimationSpeed(defaultAnimationSpeed); }

void AnimationSpeedHandler::ChangeAnimationSpeed(float value) {
    if (animator && !variableName.empty()) animator->SetFloat(variableName, value);
}

}  // namespace orin
