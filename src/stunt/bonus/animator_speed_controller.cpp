/*
 * Copies the configured speed once at start; an object without an animation player is left alone.
 */
#include "stunt/bonus/animator_speed_controller.h"

#include "platform/animation/animation_player.h"
#include "platform/engine/game_object.h"

namespace orin {

void AnimatorSpeedController::Start() {
    if (auto* a = GetComponent<AnimationPlayer>()) a->speed = speed;
}

}  // namespace orin
