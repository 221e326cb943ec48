/*
 * Awake stores the home position that DoRestart later slides to or from, so it has to run before
 * the first restart.
 */
#include "stunt/tricks/do_move.h"

#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"

namespace orin {

namespace {
TweenPtr MoveAlong(Transform& t, Axis axis, float to, float duration) {
    switch (axis) {
        case Axis::X: return Tweens::MoveX(t, to, duration);
        case Axis::Y: return Tweens::MoveY(t, to, duration);
        // Z leaves the switch so that the return below also covers a value outside the enum.
        case Axis::Z: break;
    }
    return Tweens::MoveZ(t, to, duration);
}
}  // namespace

void DoMove::Awake() {
    initialPosition = transform().position();
    if (isFrom) {
        Vec3 p = initialPosition;
        // With home x = 5 and value = 3 the object waits at x = 8.
        p[static_cast<int>(axis)] += value;
        transform().SetPosition(p);
    }
}

void DoMove::DoRestart() {
    Tweens::Kill(gameObject());  // a restart replaces a slide still running
    const int a = static_cast<int>(axis);
    if (isFrom) {
        MoveAlong(transform(), axis, initialPosition[a], duration);
    } else {
        transform().SetPosition(initialPosition);
        MoveAlong(transform(), axis, value, duration);
    }
}

}  // namespace orin
