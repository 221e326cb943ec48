/*
 * Looks up four limb pivots by name once, then poses them each frame after the updates, blending a
 * stride swing driven by the motor with an idle sway driven by its own clock.
 */
#include "stunt/career/character_body.h"

#include <cmath>

#include "platform/character/character_motor.h"
#include "platform/engine/engine.h"

namespace orin {

void CharacterBody::Start() {
    auto find = [this](const char* n) -> GameObject* {
        std::vector<Transform*> stack{&transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->gameObject()->name == n) return t->gameObject();
            for (Transform* c : t->children()) stack.push_back(c);
        }
        return nullptr;
    };
    legL_ = find("LegL");
    legR_ = find("LegR");
    armL_ = find("ArmL");
    armR_ = find("ArmR");
    if (!motor) motor = GetComponent<CharacterMotor>();
}

void CharacterBody::LateUpdate() {
    float speed01 = 0, phase = 0;
    if (motor) {
        // The 0.1 floor prevents a division by zero when walkSpeed is 0; anything above walkSpeed
        // counts as a full swing.
        speed01 = mathf::Clamp01(motor->speed() / std::max(0.1f, motor->walkSpeed));
        phase = motor->stridePhase();
    }
    idle_ += Time::deltaTime();
    float leg = std::sin(phase) * legSwing * speed01;
    float arm = std::sin(phase) * armSwing * speed01;
    // Sway fades as the walk speeds up: its peak is 4 degrees standing, 2 at half speed and 0 at
    // full speed.
    float sway = (1 - speed01) * 4.0f * std::sin(idle_ * 1.7f);
    auto set = [](const Ref<GameObject>& g, float pitch, float roll) {
        if (g) g->transform().SetLocalRotation(Quat::Euler(pitch, 0, roll));
    };
    set(legL_, leg, 0);
    set(legR_, -leg, 0);
    set(armL_, -arm, 6 + sway);
    set(armR_, arm, -6 - sway);
}

}  // namespace orin
