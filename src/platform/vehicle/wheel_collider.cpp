/*
 * Expresses the suspension top in the owning car's frame, or in the hierarchy root's while no car
 * is set.
 */
#include "platform/vehicle/wheel_collider.h"

#include "platform/engine/game_object.h"

namespace orin {

Vec3 WheelCollider::localPosition() const {
    const Transform& t = transform();
    Transform* frame = car ? &car->transform() : const_cast<Transform&>(t).root();
    return frame->InverseTransformPoint(t.TransformPoint(center));
}

}  // namespace orin
