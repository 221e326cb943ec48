/*
 * Drives the car's Rigidbody as a Bullet raycast vehicle, whose wheels are rays rather than
 * bodies. Each FixedUpdate turns inputs into a gear, then into drive, brake, grip and steering per
 * wheel, left in the state shared with CarVehicle. The physics world then steps CarVehicle, which
 * works out springs and friction and writes the results into the WheelColliders, where the next
 * FixedUpdate reads ground contact and slip. Update condenses this into sound values and
 * LateUpdate places the visible wheels. The vehicle keeps raw pointers to the body and the wheels,
 * so it is torn down and rebuilt when those change.
 */
#include "platform/vehicle/car_controller.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_input.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/vehicle/wheel_collider.h"

namespace orin {

namespace {

constexpr float kBumpStart = 0.15f;   // bump stop engages below this share of the rest length
constexpr float kBumpFactor = 20.0f;  // bump stop rate relative to the spring
constexpr float kBumpDamping = 3.0f;  // and its damping relative to the damper
constexpr float kMaxWheelLoadG = 150.0f;

// Wheel rays: ignore the car itself, triggers, and whatever its layer passes through.
struct CarRaycaster : btVehicleRaycaster {
    PhysicsWorld::Impl* impl = nullptr;
    const BodyState* self = nullptr;
    int mask = ~0;
    // Collider found by the latest ray, null after a miss. The next wheel's ray overwrites it, so
    // it has to be read straight after each cast.
    ColliderState* lastHit = nullptr;
    // A null return tells Bullet that the wheel is in the air; a non-null one that the result is
    // filled in.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        lastHit = nullptr;
        if (!impl) return nullptr;
        PhysicsWorld::Impl::QueryFilter f{mask, false, self};
        ColliderState* c = nullptr;
        btVector3 p, n;
        float frac = 1;
        if (!impl->RayLean(from, to, f, c, p, n, frac)) return nullptr;
        result.m_hitPointInWorld = p;
        result.m_hitNormalInWorld = n;
        result.m_distFraction = frac;
        lastHit = c;
        return c;
    }
};

}  // namespace

struct CarVehicleState {
    CarRaycaster raycaster;
    // Declared after the raycaster it points to, so it is destroyed first.
    std::unique_ptr<btRaycastVehicle> vehicle;
    BodyState* body = nullptr;
    std::vector<WheelCollider*> wheels;
    // Drive force per wheel as the pedals ask for it. It is kept apart from Bullet's engine force
    // so that each substep limits the original request, not an already limited one.
    std::vector<float> requestedForce;
    std::vector<ColliderState*> ground;
    std::vector<float> slip;
    // Centre of mass the wheel mounts were measured from when the vehicle was built.
    Vec3 builtCom;
    bool tractionHelper = true;
    // Spring rate and dampings are per kilogram of car; the step multiplies by the mass, so a
    // heavier car sits at the same height.
    float k = 35, cComp = 3, cReb = 4.5f;
    float antiRoll = 0.6f;
    float downForce = 0;
    float airAngularDrag = 0;
    float h = 0.005f;
};

namespace {

class CarVehicle : public btRaycastVehicle {
public:
    CarVehicle(const btVehicleTuning& t, btRigidBody* chassis, CarVehicleState* s)
        : btRaycastVehicle(t, chassis, &s->raycaster), st(s) {}

    // Replaces Bullet's own step and runs once per physics substep. The order matters: rays give
    // the spring lengths, springs give the wheel loads, and the loads limit both drive and tyre
    // friction.
    void updateVehicle(btScalar h) override {
        BodyState* bs = st->body;
        int n = getNumWheels();
        // A body that is out of the world or kinematic is not simulated; its wheels are reported
        // as airborne instead of keeping their last contact.
        if (!bs || !bs->inWorld || bs->builtKinematic) {
            for (int i = 0; i < n; ++i) {
                m_wheelInfo[i].m_raycastInfo.m_isInContact = false;
                WriteWheel(i, h);
            }
            return;
        }
        btRigidBody* ch = getRigidBody();
        float mass = ch->getInvMass() > 0 ? 1.0f / ch->getInvMass() : 0.0f;
        for (int i = 0; i < n; ++i) updateWheelTransform(i, false);
        for (int i = 0; i < n; ++i) {
            rayCast(m_wheelInfo[i]);
            st->ground[static_cast<size_t>(i)] = m_wheelInfo[i].m_raycastInfo.m_isInContact ? st->raycaster.lastHit : nullptr;
        }
        // Springs with a progressive bump stop, so hard landings and loops do not bottom out.
        for (int i = 0; i < n; ++i) {
            btWheelInfo& w = m_wheelInfo[i];
            if (!w.m_raycastInfo.m_isInContact) {
                w.m_wheelsSuspensionForce = 0;
                continue;
            }
            float rest = w.getSuspensionRestLength();
            float len = w.m_raycastInfo.m_suspensionLength;
            // Spring force per kilogram. At stiffness 35, four wheels carry a resting car at about
            // 7 cm of compression each, as 35 * 0.07 * 4 is roughly gravity. The factor corrects
            // for a road not square to the suspension; its cap of 2 keeps a steep surface from
            // multiplying the force.
            float f = st->k * (rest - len) * std::min(w.m_clippedInvContactDotSuspension, 2.0f);
            // With a rest length of 0.26 m the stop begins at 3.9 cm. At 1.9 cm it adds 35 * 20 *
            // 0.02 = 14 N per kilogram to the spring.
            float bump = rest * kBumpStart;
            float v = w.m_suspensionRelativeVelocity;
            // Negative velocity means the spring is being compressed, which has its own damping
            // rate.
            float damping = v < 0 ? st->cComp : st->cReb;
            if (len < bump) {
                // The bump stop soaks up a hard hit rather than springing the car back off it.
                f += st->k * kBumpFactor * (bump - len);
                damping *= kBumpDamping;
            }
            f -= damping * v;
            // Never below zero: a wheel can push the car off the road but not pull it down. The
            // upper cap bounds the impulse of an extreme hit.
            w.m_wheelsSuspensionForce = std::min(std::max(0.0f, f) * mass, w.m_maxSuspensionForce);
        }
        for (int i = 0; i < n; ++i) {
            btWheelInfo& w = m_wheelInfo[i];
            if (!w.m_raycastInfo.m_isInContact) continue;
            btVector3 impulse = w.m_raycastInfo.m_contactNormalWS * w.m_wheelsSuspensionForce * h;
            ch->applyImpulse(impulse, w.m_raycastInfo.m_contactPointWS - ch->getCenterOfMassPosition());
        }
        // Anti-roll bars on each axle (wheels 0-1 and 2-3).
        btVector3 up = ch->getWorldTransform().getBasis().getColumn(1);
        // The pairing relies on the order RefreshWheels sorts the wheels into. A remaining odd
        // wheel gets no bar.
        for (int a = 0; a + 1 < n; a += 2) {
            btWheelInfo& l = m_wheelInfo[a];
            btWheelInfo& r = m_wheelInfo[a + 1];
            float rest = std::max(0.01f, l.getSuspensionRestLength());
            float tl = l.m_raycastInfo.m_isInContact ? l.m_raycastInfo.m_suspensionLength / rest : 1.0f;
            float tr = r.m_raycastInfo.m_isInContact ? r.m_raycastInfo.m_suspensionLength / rest : 1.0f;
            // Positive when the left spring is the longer one, meaning the car leans right; the
            // left side is then pushed down and the right side up. With lengths of 1.0 and 0.6,
            // antiRoll 0.6, stiffness 35, 1400 kg and a 0.26 m rest length, that is about 3060 N.
            float f = (tl - tr) * st->antiRoll * st->k * mass * rest;
            btVector3 com = ch->getCenterOfMassPosition();
            if (l.m_raycastInfo.m_isInContact) ch->applyImpulse(up * (-f * h), l.m_raycastInfo.m_hardPointWS - com);
            if (r.m_raycastInfo.m_isInContact) ch->applyImpulse(up * (f * h), r.m_raycastInfo.m_hardPointWS - com);
        }
        // Traction helper: no more drive than the tyre can put down.
        for (int i = 0; i < n; ++i) {
            btWheelInfo& w = m_wheelInfo[i];
            float req = st->requestedForce[static_cast<size_t>(i)];
            if (st->tractionHelper && w.m_raycastInfo.m_isInContact) {
                // The limit grows with grip and with the load the springs have just computed. An
                // airborne wheel has no limit, and its request serves just to spin it up below.
                float lim = 1.8f * w.m_frictionSlip * w.m_wheelsSuspensionForce;
                req = std::clamp(req, -lim, lim);
            }
            w.m_engineForce = req;
        }
        // Needs the suspension and engine forces set above, and leaves in m_skidInfo how much grip
        // each tyre kept, which the spin and slip values below use.
        updateFriction(h);
        // Wheel spin.
        const btTransform& ct = ch->getCenterOfMassTransform();
        btVector3 fwdCar = ct.getBasis().getColumn(2);
        bool anyGround = false;
        for (int i = 0; i < n; ++i) {
            btWheelInfo& w = m_wheelInfo[i];
            btVector3 rel = w.m_raycastInfo.m_hardPointWS - ch->getCenterOfMassPosition();
            btVector3 vel = ch->getVelocityInLocalPoint(rel);
            if (w.m_raycastInfo.m_isInContact) {
                anyGround = true;
                // The car's forward direction laid flat on the road, so the wheel turns by the
                // distance covered along the surface.
                btVector3 fwd = fwdCar - w.m_raycastInfo.m_contactNormalWS * fwdCar.dot(w.m_raycastInfo.m_contactNormalWS);
                w.m_deltaRotation = fwd.dot(vel) * h / w.m_wheelsRadius;
                // A braked wheel that slides turns slower than the road passes: with m_skidInfo at
                // 0.2 it makes a fifth of the rolling motion.
                if (w.m_brake > 0 && w.m_skidInfo < 0.5f) w.m_deltaRotation *= w.m_skidInfo;  // locked
            } else if (w.m_engineForce != 0) {
                // m_deltaRotation is an angle per step, so an acceleration of 40 rad/s² enters
                // with h squared.
                w.m_deltaRotation += (w.m_engineForce > 0 ? 1.0f : -1.0f) * 40.0f * h * h;  // revving in the air
            }
            w.m_rotation += w.m_deltaRotation;
            if (!w.m_raycastInfo.m_isInContact) w.m_deltaRotation *= 0.99f;
            WriteWheel(i, h);
        }
        if (anyGround && st->downForce > 0) {
            // Grows with forward speed and acts along the car's own down axis, so it presses the
            // car onto a loop even upside down. At downForce 50 and 60 m/s it is 3000 N.
            float vf = std::fabs(fwdCar.dot(ch->getLinearVelocity()));
            ch->applyCentralImpulse(-up * (st->downForce * vf * h));
        }
        // Dividing by 1 + drag * h slows the spin without ever reversing it, however large the
        // drag.
        if (!anyGround && st->airAngularDrag > 0)
            ch->setAngularVelocity(ch->getAngularVelocity() * (1.0f / (1.0f + st->airAngularDrag * h)));
    }

    // Publishes the step's outcome to the wheel component. An airborne wheel reports its full rest
    // length, hence zero compression, no collider and no load.
    void WriteWheel(int i, float h) {
        WheelCollider* wc = st->wheels[static_cast<size_t>(i)];
        if (!wc) return;
        btWheelInfo& w = m_wheelInfo[i];
        bool c = w.m_raycastInfo.m_isInContact;
        float rest = w.getSuspensionRestLength();
        wc->isGrounded = c;
        wc->suspensionLength = c ? w.m_raycastInfo.m_suspensionLength : rest;
        wc->compression = rest > 0 ? std::clamp(1.0f - wc->suspensionLength / rest, 0.0f, 1.0f) : 0.0f;
        // Radians per second to turns per minute, 60 / (2 * pi): 0.05 rad in a step of 0.005 s is
        // 10 rad/s, or about 95 rpm.
        wc->rpm = h > 0 ? w.m_deltaRotation / h * 9.549296f : 0;
        wc->spinAngle = mathf::WrapAngle360(w.m_rotation * kRad2Deg);
        wc->hit.point = FromBt(w.m_raycastInfo.m_contactPointWS);
        wc->hit.normal = FromBt(w.m_raycastInfo.m_contactNormalWS);
        ColliderState* g = st->ground[static_cast<size_t>(i)];
        wc->hit.collider = c && g ? g->owner : nullptr;
        wc->hit.force = c ? w.m_wheelsSuspensionForce : 0;
        // m_skidInfo is 1 while the tyre holds and drops as it slides, so slip is its complement.
        float skid = c ? 1.0f - w.m_skidInfo : 0.0f;
        wc->hit.forwardSlip = (c && w.m_brake > 0) ? skid : 0.0f;
        wc->hit.sidewaysSlip = skid;
    }

    CarVehicleState* st;
};

// Pull over the gear's speed range, with x from 0 to 1: 0.7 from standstill, a peak of 0.88 at
// 0.6, and 0.8 at the gear's top speed.
float TorqueCurve(float x) { return std::clamp(0.7f + 0.6f * x - 0.5f * x * x, 0.4f, 1.0f); }

}  // namespace

CarController::CarController() : state_(std::make_unique<CarVehicleState>()) {}
CarController::~CarController() { DestroyVehicle(); }

Rigidbody* CarController::rigid() const { return GetComponent<Rigidbody>(); }

void CarController::Awake() {
    Rigidbody* rb = rigid();
    if (!rb) {
        rb = gameObject()->AddComponent<Rigidbody>();
        // Set just for a Rigidbody created here; one that was already present keeps its own mass.
        rb->mass = 1400;
    }
    rb->maxAngularVelocity = 20;
    rb->angularDrag = 0.05f;
    rb->drag = 0.01f;
    if (runEngineAtAwake) engineRunning = true;
}

void CarController::OnEnable() {}
void CarController::OnDisable() { DestroyVehicle(); }
void CarController::OnDestroy() { DestroyVehicle(); }

void CarController::Start() {
    if (wheels_.empty()) RefreshWheels();
}

void CarController::StartEngine() { engineRunning = true; }

void CarController::KillEngine() {
    engineRunning = false;
    throttleInput = 0;
}

void CarController::MuteAllSounds() { muted_ = true; }
void CarController::UnmuteAllSounds() { muted_ = false; }

// Sorts the wheels by where they sit, overriding any isFront or isLeft set earlier. The old
// vehicle is dropped because its wheel indices may no longer match; the next FixedUpdate builds a
// new one.
void CarController::RefreshWheels() {
    wheels_ = GetComponentsInChildren<WheelCollider>(true);
    if (wheels_.empty()) return;
    float mid = 0;
    for (WheelCollider* w : wheels_) {
        w->car = gameObject();
        mid += w->localPosition().z;
    }
    mid /= static_cast<float>(wheels_.size());
    for (WheelCollider* w : wheels_) {
        Vec3 p = w->localPosition();
        // Front is measured against the mean of the wheel positions, so the car's origin need not
        // lie midway between the axles.
        w->isFront = p.z > mid;
        w->isLeft = p.x < 0;
    }
    // Front left, front right, rear left, rear right.
    std::stable_sort(wheels_.begin(), wheels_.end(), [](WheelCollider* a, WheelCollider* b) {
        if (a->isFront != b->isFront) return a->isFront;
        return a->isLeft && !b->isLeft;
    });
    DestroyVehicle();
}

void CarController::DestroyVehicle() {
    if (state_->vehicle) {
        // The physics world holds a plain pointer to the vehicle, so it is taken out before the
        // vehicle is freed.
        if (auto* w = FindPhysicsImpl()) w->RemoveAction(state_->vehicle.get());
        state_->vehicle.reset();
    }
    if (state_->body) state_->body->neverSleep = false;
    state_->body = nullptr;
}

// Leaves no vehicle when the Rigidbody is not yet registered with physics or there are no wheels.
// FixedUpdate then does no driving and tries again on the next step.
void CarController::BuildVehicle() {
    DestroyVehicle();
    Rigidbody* rb = rigid();
    if (!rb || wheels_.empty()) return;
    BodyState* bs = rb->state();
    if (!bs || !bs->registered || !bs->body) return;
    auto& impl = PhysicsImpl();
    // Has to be settled before the wheels are added, since their mounts are measured from the
    // centre of mass.
    if (!(rb->centerOfMass() == centerOfMassOffset)) {
        rb->SetCenterOfMass(centerOfMassOffset);
        impl.Refresh();
    }
    CarVehicleState* st = state_.get();
    st->body = bs;
    st->builtCom = rb->centerOfMass();
    st->raycaster.impl = &impl;
    st->raycaster.self = bs;
    st->wheels = wheels_;
    st->requestedForce.assign(wheels_.size(), 0);
    st->ground.assign(wheels_.size(), nullptr);
    st->slip.assign(wheels_.size(), 0);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionCompressionDamping;
    tuning.m_suspensionDamping = suspensionReboundDamping;
    tuning.m_frictionSlip = frictionSlip;
    float mass = std::max(rb->mass, 1.0f);
    tuning.m_maxSuspensionForce = mass * kMaxWheelLoadG;
    auto v = std::make_unique<CarVehicle>(tuning, bs->body.get(), st);
    // Axis indices for right, up and forward: x, y and z.
    v->setCoordinateSystem(0, 1, 2);
    for (WheelCollider* w : wheels_) {
        Vec3 hp = w->localPosition() - st->builtCom;
        // Bullet takes centimetres here. The extra half radius lets the spring length go below
        // zero, which leaves the bump stop room to work in a hard hit.
        tuning.m_maxSuspensionTravelCm = (w->suspensionDistance + w->radius * 0.5f) * 100.0f;
        btWheelInfo& info = v->addWheel(ToBt(hp), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                        std::max(0.01f, w->suspensionDistance), std::max(0.05f, w->radius), tuning,
                                        w->isFront);
        info.m_rollInfluence = rollInfluence;
    }
    st->vehicle = std::move(v);
    impl.AddAction(st->vehicle.get());
    bs->neverSleep = true;
    // Bullet does not move a sleeping body, so a parked car that dozed off would not answer the
    // throttle.
    bs->body->forceActivationState(DISABLE_DEACTIVATION);
}

// Spaces the gears geometrically, so each step up lowers the ratio by the same factor. Six gears
// span 1 + 0.3 * 5 = 2.5: the first has 2.5, the third 2.5^0.6, about 1.73, and the last 1.
// Reverse shares the first gear's ratio.
float CarController::GearRatio(int gear) const {
    int n = std::max(1, totalGears);
    if (gear < 0) return GearRatio(0);
    if (n == 1) return 1.0f;
    float spread = 1.0f + 0.3f * static_cast<float>(n - 1);  // first gear to top gear
    float t = static_cast<float>(n - 1 - std::min(gear, n - 1)) / static_cast<float>(n - 1);
    return std::pow(spread, t);
}

// At a maxspeed of 250 with six gears, first gear reaches 100 km/h and the last 250; reverse would
// get 87.5 but is held to 70.
float CarController::GearTopSpeed(int gear) const {
    if (gear < 0) return std::clamp(maxspeed * 0.35f, 10.0f, 70.0f);
    return std::max(5.0f, maxspeed / GearRatio(gear));
}

void CarController::ChangeGear(int gear) {
    int g = std::clamp(gear, -1, std::max(0, totalGears - 1));
    // Asking for the present gear, or shifting past either end, returns here and so does not
    // restart the shift pause that cuts the drive.
    if (g == currentGear) return;
    currentGear = g;
    direction = g < 0 ? -1 : 1;
    shiftTimer_ = gearShiftDelay;
    changingGear = shiftTimer_ > 0;
}

void CarController::GearShiftUp() { ChangeGear(currentGear + 1); }
void CarController::GearShiftDown() { ChangeGear(currentGear - 1); }

// In m/s along the car's nose, negative when rolling backwards.
float CarController::forwardSpeed() const {
    Rigidbody* rb = rigid();
    if (!rb) return 0;
    return Vec3::Dot(rb->velocity(), rb->rotation() * Vec3::Forward());
}

bool CarController::IsGrounded() const { return groundedWheelCount() > 0; }
bool CarController::AllWheelsGrounded() const {
    return !wheels_.empty() && groundedWheelCount() == static_cast<int>(wheels_.size());
}
int CarController::groundedWheelCount() const {
    int n = 0;
    for (WheelCollider* w : wheels_) n += w->isGrounded;
    return n;
}

void CarController::ReadInputs() {
    // An external controller writes the input fields itself; its values are left alone here apart
    // from the clamping at the end.
    if (!externalController) {
        if (canControl) {
            CarInputState in = CarInput::Read();
            throttleInput = in.throttle;
            brakeInput = in.brake;
            steerInput = in.steer;
            handbrakeInput = in.handbrake;
            boostInput = in.boost;
        } else {
            // Waiting for the start (or finished): held on the handbrake.
            throttleInput = brakeInput = steerInput = boostInput = 0;
            handbrakeInput = 1;
        }
    }
    throttleInput = std::clamp(throttleInput, 0.0f, 1.0f);
    brakeInput = std::clamp(brakeInput, 0.0f, 1.0f);
    steerInput = std::clamp(steerInput, -1.0f, 1.0f);
    handbrakeInput = std::clamp(handbrakeInput, 0.0f, 1.0f);
    boostInput = std::clamp(boostInput, 0.0f, 1.0f);
}

void CarController::UpdateGears(float dt, float fwdKmh) {
    if (shiftTimer_ > 0) shiftTimer_ -= dt;
    changingGear = shiftTimer_ > 0;
    // With both automatic modes off the driver shifts; the shift pause above still has to run
    // down.
    if (!automaticGear && !semiAutomaticGear) return;
    bool autoRev = autoReverse && VehicleKit::settings().autoReverse && !semiAutomaticGear;
    if (autoRev && !NGear) {
        // Brake held at a near standstill for a quarter of a second selects reverse, so a short
        // tap while stopping does not. Throttle leads back to first gear in the same way, once the
        // backward roll has fallen below 3 km/h.
        if (currentGear >= 0 && brakeInput > 0.1f && throttleInput < 0.1f && fwdKmh < 3.0f) {
            reverseHold_ += dt;
            if (reverseHold_ > 0.25f) {
                reverseHold_ = 0;
                ChangeGear(-1);
            }
        } else if (currentGear < 0 && brakeInput > 0.1f && throttleInput < 0.1f && fwdKmh > -3.0f) {
            // In reverse the brake pedal drives backwards: nothing to switch.
            reverseHold_ = 0;
        } else if (currentGear < 0 && throttleInput > 0.1f && fwdKmh > -3.0f) {
            reverseHold_ += dt;
            if (reverseHold_ > 0.25f) {
                reverseHold_ = 0;
                ChangeGear(0);
            }
        } else {
            reverseHold_ = 0;
        }
    }
    if (currentGear < 0 || NGear || changingGear) return;
    float v = std::max(0.0f, fwdKmh);
    // Shifts up at 92% of this gear's top speed and down at 65% of the lower gear's, so the two
    // points lie apart and the box does not hunt. With six gears and a maxspeed of 250, first
    // gives way at 92 km/h and returns below 65.
    if (currentGear < totalGears - 1 && v > GearTopSpeed(currentGear) * 0.92f) ChangeGear(currentGear + 1);
    else if (currentGear > 0 && v < GearTopSpeed(currentGear - 1) * 0.65f) ChangeGear(currentGear - 1);
}

// Works with the gear UpdateGears has just settled. Drive is the total force for the car, shared
// among the driven wheels, while brakes are split by axle.
void CarController::ApplyDrive(float dt, float fwdKmh) {
    CarVehicleState* st = state_.get();
    btRaycastVehicle* veh = st->vehicle.get();
    if (!veh) return;
    size_t n = wheels_.size();
    bool autoRev = automaticGear && !semiAutomaticGear && autoReverse && VehicleKit::settings().autoReverse;
    float drive = throttleInput, braking = brakeInput;
    if (autoRev && currentGear < 0) std::swap(drive, braking);  // pedals swap while reversing

    float v = std::fabs(fwdKmh);
    float rpmTarget;
    if (!engineRunning) rpmTarget = 0;
    else if (NGear || changingGear) rpmTarget = minEngineRPM + drive * (maxEngineRPM - minEngineRPM) * 0.7f;
    else rpmTarget = minEngineRPM + (maxEngineRPM - minEngineRPM) * std::clamp(v / GearTopSpeed(currentGear), 0.0f, 1.0f);
    // Revs close part of the gap each step, 16% at a step of 0.02 s, so a gear change sweeps them
    // instead of jumping.
    engineRPM += (rpmTarget - engineRPM) * std::clamp(dt * 8.0f, 0.0f, 1.0f);

    float radius = std::max(0.05f, wheels_[0]->radius);
    float total = 0;
    if (engineRunning && !NGear && !changingGear && drive > 0) {
        int g = currentGear;
        float gts = GearTopSpeed(g);
        float x = std::clamp(v / gts, 0.0f, 1.0f);
        // Higher gears pull less, but not in proportion to their ratio: a stunt car keeps pulling.
        total = engineTorque / radius * std::sqrt(GearRatio(g) / GearRatio(0)) * TorqueCurve(x) * drive;
        float along = g >= 0 ? fwdKmh : -fwdKmh;  // speed in the gear's direction
        // Fades the pull out just below the gear's top speed, so the car settles there. In a gear
        // good for 100 km/h the fade covers the last 3.5 km/h, leaving half the force at 98.25.
        // Rolling against the gear keeps the full pull.
        if (along > 0) total *= std::clamp((gts - along) / (gts * 0.03f + 0.5f), 0.0f, 1.0f);
        if (g < 0) total = -total;
        // Anti-wheelie: front wheels up and the nose climbing off the road ground -> ease off, or
        // the drive's moment flips the car over backwards.
        if (antiWheelie && g >= 0) {
            int frontDown = 0, rearDown = 0;
            Vec3 normal;
            for (WheelCollider* w : wheels_) {
                if (!w->isGrounded) continue;
                (w->isFront ? frontDown : rearDown)++;
                if (!w->isFront) normal += w->hit.normal;
            }
            if (frontDown == 0 && rearDown > 0) {
                Vec3 fwdDir = transform().forward();
                // The angle is taken against the road under the rear wheels, not the horizon, so
                // climbing a ramp or loop is no wheelie. Up to 8 degrees the drive is untouched,
                // at 15 it is halved, and from 22 it is gone.
                float noseUp = std::asin(std::clamp(Vec3::Dot(fwdDir, normal.Normalized()), -1.0f, 1.0f)) * kRad2Deg;
                total *= std::clamp(1.0f - (noseUp - 8.0f) / 14.0f, 0.0f, 1.0f);
            }
        }
    }
    int driven = 0;
    for (WheelCollider* w : wheels_) {
        // For rear drive the inner comparison is false == isFront, which picks the rear wheels.
        bool d = driveType == DriveType::AWD || (driveType == DriveType::FWD) == w->isFront;
        driven += d;
    }
    int fronts = 0, rears = 0;
    for (WheelCollider* w : wheels_) (w->isFront ? fronts : rears)++;
    // Length of one physics substep: Bullet takes the brake as an impulse per step, so the force
    // is multiplied by this below.
    float h = Time::fixedDeltaTime() / static_cast<float>(std::max(1, Physics::substeps()));
    float brakeTotal = braking * brakeTorque / radius * 2.0f;
    bool coasting = drive <= 0.01f && braking <= 0.01f;
    // Drag of a car left to roll: a small fixed force in neutral or with the engine off, otherwise
    // engine braking in proportion to the torque.
    float roll = (NGear || !engineRunning) ? 30.0f : 0.015f * engineTorque / radius;
    // The steering lock shrinks as speed rises, so full input at high speed does not throw the car
    // sideways.
    float maxSteer = mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, v / std::max(1.0f, highSpeedSteerAngleAtSpeed));
    float target = steerInput;
    steerValue_ = mathf::MoveTowards(steerValue_, target, steeringSpeed * dt);
    float steerDeg = steerValue_ * maxSteer;
    for (size_t i = 0; i < n; ++i) {
        WheelCollider* w = wheels_[i];
        bool d = driveType == DriveType::AWD || (driveType == DriveType::FWD) == w->isFront;
        float f = d && driven > 0 ? total / static_cast<float>(driven) : 0.0f;
        // Front wheels share 60% of the braking and rear wheels 40%: with two on each axle, 30%
        // and 20% per wheel.
        float b = brakeTotal * (w->isFront ? 0.6f / std::max(1, fronts) : 0.4f / std::max(1, rears));
        float grip = frictionSlip;
        // The handbrake brakes the rear wheels, takes their drive away and lowers their grip,
        // which lets the tail swing out.
        if (!w->isFront && handbrakeInput > 0.01f) {
            b += handbrakeInput * handbrakeTorque / radius;
            grip *= mathf::Lerp(1.0f, rearGripWithHandbrake, handbrakeInput);
            f = 0;
        }
        if (braking > 0.05f) f = 0;  // the brake wins over the throttle
        if (coasting) b += roll;
        st->requestedForce[i] = f;
        veh->applyEngineForce(f, static_cast<int>(i));
        // A driven wheel gets no brake at all, so leftover braking cannot fight the engine.
        veh->setBrake(f != 0 ? 0.0f : b * h, static_cast<int>(i));
        veh->getWheelInfo(static_cast<int>(i)).m_frictionSlip = grip;
        float s = w->isFront ? steerDeg : 0.0f;
        veh->setSteeringValue(s * kDeg2Rad, static_cast<int>(i));
        w->steerAngle = s;
    }
    exhaustFlameActive = useExhaustFlame && engineRunning &&
                         (boostInput > 0.5f || (drive > 0.9f && engineRPM > maxEngineRPM * 0.85f));
}

// Helps the car go where it points: turns the velocity along with part of the body's rotation, and
// damps the yaw once the steering is let go.
void CarController::ApplySteeringHelper() {
    Rigidbody* rb = rigid();
    if (!rb || !steeringHelper) return;
    Quat rot = rb->rotation();
    float heading = rot.EulerAngles().y;
    // Needs three of four wheels on the ground. Forgetting the heading otherwise keeps a turn made
    // in the air from bending the velocity on landing.
    if (groundedWheelCount() * 4 < static_cast<int>(wheels_.size()) * 3) {
        haveHeading_ = false;
        return;
    }
    Vec3 up = rot * Vec3::Up();
    if (haveHeading_) {
        float turn = mathf::DeltaAngle(oldHeading_, heading);
        // A turn of 2 degrees in a step at strength 0.2 rotates the velocity by 0.4 degrees. Jumps
        // of 10 degrees or more are left out.
        if (std::fabs(turn) < 10.0f && steerHelperLinearVelStrength > 0) {
            Vec3 vel = rb->velocity();
            rb->SetVelocity(Quat::AngleAxis(turn * steerHelperLinearVelStrength, up) * vel);
        }
    }
    oldHeading_ = heading;
    haveHeading_ = true;
    if (std::fabs(steerInput) < 0.1f && steerHelperAngularVelStrength > 0) {
        Vec3 w = rb->angularVelocity();
        float yaw = Vec3::Dot(w, up);
        // Share of the yaw removed per step: 3% at strength 0.3 and a step of 0.02 s. Pitch and
        // roll are untouched.
        float k = std::clamp(steerHelperAngularVelStrength * Time::fixedDeltaTime() * 5.0f, 0.0f, 1.0f);
        rb->SetAngularVelocity(w - up * (yaw * k));
    }
}

// Slip is stored for each wheel even when no marks are drawn, because Update takes the skid volume
// from it. The slip array is sized in BuildVehicle, so a vehicle must exist by now.
void CarController::EmitSkids() {
    Rigidbody* rb = rigid();
    if (!rb) return;
    bool emit = useSkidmarks && VehicleKit::settings().useSkidmarks && onSkid;
    Vec3 vel = rb->velocity();
    float sp = vel.Length();
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider* w = wheels_[i];
        float slip = 0;
        if (w->isGrounded && sp > 3.0f) {
            Vec3 axle = rb->rotation() * Quat::AngleAxis(w->steerAngle, Vec3::Up()) * Vec3::Right();
            float lateral = std::fabs(Vec3::Dot(rb->GetPointVelocity(w->hit.point), axle));
            // Takes the larger of the tyre's lost grip and its sideways speed over the ground,
            // where 1.5 m/s counts as none, 4.5 as half and 7.5 as full slip.
            slip = std::max(w->hit.sidewaysSlip, std::clamp((lateral - 1.5f) / 6.0f, 0.0f, 1.0f));
        }
        state_->slip[i] = slip;
        if (emit && slip > 0.15f) onSkid(SkidEvent{static_cast<int>(i), w->hit.point, w->hit.normal, vel, slip, w->hit.collider});
    }
}

void CarController::FixedUpdate() {
    Rigidbody* rb = rigid();
    if (!rb || !rb->state() || !rb->state()->registered) return;
    if (wheels_.empty()) RefreshWheels();
    CarVehicleState* st = state_.get();
    // The vehicle is bound to one body, one centre of mass and one set of wheels, so a change in
    // any of these calls for a new one.
    if (!st->vehicle || st->vehicle->getRigidBody() != rb->state()->body.get() ||
        !(rb->centerOfMass() == centerOfMassOffset) || st->wheels.size() != wheels_.size())
        BuildVehicle();
    if (!st->vehicle) return;
    float dt = Time::fixedDeltaTime();
    ReadInputs();
    // The tuning fields may change at any time (garage, game scripts).
    st->k = suspensionStiffness;
    st->cComp = suspensionCompressionDamping;
    st->cReb = suspensionReboundDamping;
    st->antiRoll = antiRoll;
    st->downForce = downForce;
    st->airAngularDrag = airAngularDrag;
    st->tractionHelper = tractionHelper;
    int layer = 0;
    // The rays use the collision layer of the car's collider, which may sit on a child with a
    // layer of its own.
    if (auto* col = GetComponentInChildren<Collider>()) layer = col->gameObject()->layer;
    st->raycaster.mask = Physics::GetLayerCollisionMask(layer);
    for (int i = 0; i < st->vehicle->getNumWheels(); ++i) st->vehicle->getWheelInfo(i).m_rollInfluence = rollInfluence;

    float fwd = forwardSpeed() * 3.6f;
    speed = rb->velocity().Length() * 3.6f;
    // Gears come before the drive, so a shift started in this step cuts the engine force in the
    // same step.
    UpdateGears(dt, fwd);
    direction = currentGear < 0 ? -1 : 1;
    ApplyDrive(dt, fwd);
    ApplySteeringHelper();
    EmitSkids();
    RumbleOnImpacts(dt);
}

// Compares the velocity with that of the previous fixed step. The events are counted rather than
// flagged, so a listener that runs once a frame can tell that something happened since its last
// look.
void CarController::RumbleOnImpacts(float dt) {
    Rigidbody* rb = rigid();
    Vec3 v = rb ? rb->velocity() : Vec3{};
    bool player = canControl && !externalController;
    bool grounded = IsGrounded();
    if (velocityKnown_) {
        // A landing after a real jump: stronger the longer the flight and the faster the fall.
        if (grounded && airTime_ > 0.35f) {
            // The fall speed comes from the step before, as the ground has already stopped the car
            // in this one. Falling at 10 m/s after 1 s in the air gives 0.25 + 0.4 + 0.1 = 0.75.
            float fall = std::max(0.0f, -lastVelocity_.y);
            float k = std::clamp(0.25f + fall / 25.0f + airTime_ * 0.1f, 0.0f, 1.0f);
            ++sounds_.landings;
            sounds_.landingStrength = k;
            if (player) Input::Rumble(k, k * 0.6f, 0.12f + 0.15f * k);
        } else {
            // A hit: the speed changes far faster than braking or steering can change it.
            float jolt = (v - lastVelocity_).Length();
            // More than 4 m/s of change within a single step, in any direction; 7 m/s gives half
            // strength.
            if (jolt > 4.0f) {
                float k = std::clamp(jolt / 14.0f, 0.2f, 1.0f);
                ++sounds_.impacts;
                sounds_.impactStrength = k;
                if (player) Input::Rumble(k * 0.7f, k, 0.1f + 0.2f * k);
            }
        }
    }
    // Cleared after the landing check above, which needs the length of the flight that has just
    // ended.
    airTime_ = grounded ? 0.0f : airTime_ + dt;
    lastVelocity_ = v;
    velocityKnown_ = rb != nullptr;
}

void CarController::Update() {
    float span = std::max(1.0f, maxEngineRPM - minEngineRPM);
    float rpmNorm = std::clamp((engineRPM - minEngineRPM) / span, 0.0f, 1.0f);
    sounds_.engineOn = engineRunning;
    sounds_.enginePitch = 0.8f + 1.2f * rpmNorm;
    // Idle plays at 0.35 and full throttle at 1. Off the throttle at top revs it still reaches
    // about 0.55, so the engine does not fall silent when the driver lifts.
    sounds_.engineVolume = engineRunning ? mathf::Lerp(0.35f, 1.0f, std::max(throttleInput, 0.3f * rpmNorm)) : 0.0f;
    float slip = 0;
    for (float s : state_->slip) slip = std::max(slip, s);
    sounds_.skidVolume = slip;
    sounds_.windVolume = std::clamp(speed / 250.0f, 0.0f, 1.0f);
    sounds_.muted = muted_;
    if (muted_) sounds_.engineVolume = sounds_.skidVolume = sounds_.windVolume = 0;
    // Called last, so a listener sees the values with muting already applied.
    if (onSoundUpdate) onSoundUpdate(sounds_);
}

void CarController::LateUpdate() {
    // Visual wheels follow the car as drawn (its interpolated pose).
    Transform& car = transform();
    Quat rot = car.rotation();
    for (WheelCollider* w : wheels_) {
        GameObject* model = w->wheelModel.get();
        if (!model) continue;
        // The wheel may be drawn up to 0.3 of its radius above its mount when the spring is
        // pressed past its end, but no further.
        float len = std::clamp(w->suspensionLength, -w->radius * 0.3f, w->suspensionDistance);
        Vec3 p = car.TransformPoint(w->localPosition() + Vec3{0, -len, 0});
        // Steering is applied outside the spin, so the wheel rolls about its steered axle instead
        // of wobbling.
        Quat q = rot * Quat::AngleAxis(w->steerAngle, Vec3::Up()) * Quat::AngleAxis(w->spinAngle, Vec3::Right());
        model->transform().SetPositionAndRotation(p, q);
    }
}

void CarController::Reposition(const Vec3& position, const Quat& rotation) {
    Rigidbody* rb = rigid();
    if (!rb) {
        transform().SetPositionAndRotation(position, rotation);
        return;
    }
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
    rb->SetRotation(rotation);
    rb->SetPosition(position);
    // Clears the spring lengths and velocities of the old place, which would otherwise act on the
    // car at the new one.
    if (state_->vehicle) state_->vehicle->resetSuspension();
    steerValue_ = 0;
    reverseHold_ = 0;
    haveHeading_ = false;
    // A respawn is no landing and no hit.
    velocityKnown_ = false;
    airTime_ = 0;
}

// Changes tuning fields and nothing else; FixedUpdate passes them on at its next step, so the
// vehicle need not be rebuilt.
void CarController::ApplyGarageStats(float s, float handling, float accel, float grip) {
    // Accepts shares as well as percentages: 0.5 and 50 both mean half. Exactly 1 is read as a
    // full share, not as one percent.
    auto norm = [](float x) { return std::clamp(x > 1.0f ? x / 100.0f : x, 0.0f, 1.0f); };
    s = norm(s);
    handling = norm(handling);
    accel = norm(accel);
    grip = norm(grip);
    maxspeed = mathf::Lerp(180, 330, s);
    engineTorque = mathf::Lerp(3000, 6500, accel);
    maxSteerAngle = mathf::Lerp(30, 40, handling);
    highSpeedSteerAngle = mathf::Lerp(4, 9, handling);
    steerHelperLinearVelStrength = mathf::Lerp(0.05f, 0.25f, handling);
    steerHelperAngularVelStrength = mathf::Lerp(0.05f, 0.3f, handling);
    antiRoll = mathf::Lerp(0.4f, 0.9f, handling);
    frictionSlip = mathf::Lerp(1.4f, 2.2f, grip);
    downForce = mathf::Lerp(20, 70, grip);
}

}  // namespace orin
