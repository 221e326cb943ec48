/*
 * Ties the component to a joint in the 2D world: enabling adds its state record, and disabling or
 * destroying removes it. The read-outs ask the joint in that record and give zero while there is
 * none.
 */
#include "platform/physics2d/wheel_joint_2d.h"

#include "platform/physics2d/physics2d_internal.h"

namespace orin {

WheelJoint2D::WheelJoint2D() : state_(std::make_unique<WheelJoint2DState>()) { state_->owner = this; }
WheelJoint2D::~WheelJoint2D() {
    if (state_->registered)
        if (auto* w = FindPhysics2DImpl()) w->RemoveJoint(state_.get());
}
void WheelJoint2D::OnEnable() { Physics2DImpl().AddJoint(state_.get()); }
void WheelJoint2D::OnDisable() {
    if (auto* w = FindPhysics2DImpl()) w->RemoveJoint(state_.get());
}
float WheelJoint2D::jointSpeed() const { return state_->joint ? state_->joint->GetJointAngularSpeed() * kRad2Deg : 0.0f; }
float WheelJoint2D::jointTranslation() const { return state_->joint ? state_->joint->GetJointTranslation() : 0.0f; }
float WheelJoint2D::GetMotorTorque(float dt) const {
    // Box2D takes the inverse step: 0.02 s is passed as 50.
    return state_->joint && dt > 0 ? state_->joint->GetMotorTorque(1.0f / dt) : 0.0f;
}

}  // namespace orin
