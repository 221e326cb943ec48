/*
 * Awake stores the home position DoRestart relies on; yValue is an offset from it with isFrom, a
 * world height without.
 */
#include "stunt/tricks/do_move_y.h"

#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"

namespace orin {

void DoMoveY::Awake() {
    initialPosition = transform().position();
    if (isFrom) transform().SetPosition(initialPosition + Vec3{0, yValue, 0});
}

void DoMoveY::DoRestart() {
    // A slide still running would otherwise move the object against the new one.
    Tweens::Kill(gameObject());
    if (isFrom) {
        Tweens::MoveY(transform(), initialPosition.y, duration);
    } else {
        transform().SetPosition(initialPosition);
        Tweens::MoveY(transform(), yValue, duration);
    }
}

}  // namespace orin
