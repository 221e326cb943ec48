/*
 * Start settles the target, then Update turns it by rate times frame time: 60 degrees per second
 * over 0.02 s is 1.2 degrees.
 */
#include "stunt/tricks/spin.h"

#include "platform/engine/engine.h"

namespace orin {

void Spin::Start() {
    if (!target) {
        Transform* arm = transform().Find("Arm");
        target = arm ? arm->gameObject() : gameObject();
    }
}

void Spin::Update() {
    if (!target) return;
    Vec3 e;
    e[static_cast<int>(axis)] = degreesPerSecond * Time::deltaTime();
    target->transform().Rotate(e, Space::Self);
}

}  // namespace orin
