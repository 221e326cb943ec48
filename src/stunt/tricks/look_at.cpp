#include "stunt/tricks/look_at.h"

#include "platform/engine/engine.h"

namespace orin {

void LookAt::Start() {
    cam = GetComponent<Camera>();
    if (cam) cam->SetEnabled(false);
}

void LookAt::LateUpdate() {
    // Turns started on earlier frames advance first, as a turn does its first step the frame
    // after it was started.
    float dt = Time::deltaTime();
    for (size_t i = 0; i < turns_.size();) {
        Turn& turn = turns_[i];
        turn.s += dt * value;
        transform().SetRotation(Quat::Slerp(transform().rotation(), turn.goal, mathf::Clamp01(turn.s)));
        if (turn.s >= 1)
            turns_.erase(turns_.begin() + static_cast<long>(i));
        else
            ++i;
    }
    if (!lookAtTarget) return;
    Vec3 to = lookAtTarget->transform().position() - transform().position();
    if (to.SqrLength() < 1e-8f) return;
    turns_.push_back({Quat::LookRotation(to, Vec3::Up()), 0});
}

}  // namespace orin
