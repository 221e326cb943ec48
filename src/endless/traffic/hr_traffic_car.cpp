/*
 * Drives one traffic car by physics forces. OnTriggerStay stores the distance to what is ahead,
 * and FixedUpdate turns it into speed, brake lamps and the choice to change lanes. Lane changes,
 * merges and side hits just rewrite currentLine; the steering force in FixedUpdate then carries
 * the car across. Crashes either shove the car or start DestroyThisVehicle, which sets destroyed
 * for three seconds and ends in OnReAligned, the same reset the pool uses after moving a car.
 * Awake must run first, since it finds the body and builds the look-ahead volume.
 */
#include "endless/traffic/hr_traffic_car.h"

#include <algorithm>
#include <cmath>

#include "endless/gameplay_controller.h"
#include "endless/road_hazard.h"
#include "endless/stunts/jump_start_trigger.h"
#include "endless/traffic/hr_traffic_pooling.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace orin {

using EndlessMode::CollisionDirection;

namespace {
bool RunOver() {
    GameplayController* gc = GameplayController::Instance();
    return gc && gc->currentGameState == GameState::END;
}
// Turns a one-layer mask into its layer index by counting shifts: 8 goes to 4, 2, 1 and gives 3.
// Zero and one both give 0.
int Log2(int mask) {
    int i = 0;
    while (mask > 1) {
        mask >>= 1;
        ++i;
    }
    return i;
}
}  // namespace

float HR_TrafficCar::LaneX(int lane) const {
    HR_TrafficPooling* pool = HR_TrafficPooling::instance();
    if (!pool || lane < 0 || lane >= static_cast<int>(pool->lines.size()) || !pool->lines[static_cast<size_t>(lane)])
        return transform().position().x;
    return pool->lines[static_cast<size_t>(lane)]->transform().position().x;
}

void HR_TrafficCar::ApplyConstraints() {
    if (rigid) rigid->constraints = FreezePositionY | FreezeRotationX | FreezeRotationZ;
}

void HR_TrafficCar::Awake() {
    defaultPositionY = transform().position().y;
    rigid = GetComponent<Rigidbody>();
    if (rigid) {
        rigid->drag = 1;
        rigid->angularDrag = 4;
        rigid->maxAngularVelocity = 2.5f;
    }
    distance = 50;
    if (!bodyCollider) bodyCollider = GetComponentInChildren<BoxCollider>(true);
    if (bodyCollider) {
        // The look-ahead volume: as wide as 1.5 bodies, reaching three body lengths + 1 m ahead.
        Transform& bt = bodyCollider->transform();
        GameObject* vol = GameObject::Create("TriggerVolume", gameObject());
        vol->transform().SetLocalPosition(bt.gameObject() == gameObject() ? Vec3{} : bt.localPosition());
        vol->transform().SetLocalRotation(bt.gameObject() == gameObject() ? Quat::Identity() : bt.localRotation());
        Vec3 b = bodyCollider->size, c = bodyCollider->center;
        // For a body 4 m long centred on 0, the box is 16 m long around z 7, so it runs from -1 to
        // 15: 13 m past the front bumper at 2.
        auto* box = vol->AddComponent<BoxCollider>(Vec3{1.5f * b.x, b.y, 4 * b.z}, Vec3{c.x, 0, c.z + 1.5f * b.z + 1});
        box->isTrigger = true;
        triggerCollider = box;
    }
    if (engineSoundSource) engineSoundSource->pitch = 1.5f;
    ApplyConstraints();
    // Kept as the base speed, because OnReAligned draws a new maximumSpeed each time and would
    // otherwise build on its own last draw.
    _maximumSpeed = maximumSpeed;
    backupSideAcc = sideAcc;
    int own = Log2(layer);
    for (Transform* t : transform().children()) t->gameObject()->layer = own;
    gameObject()->layer = own;
    // The volume is a child by now and has just received the car's own layer, so its special layer
    // has to be set after the loop.
    int volumeLayer = LayerMask::NameToLayer("TrafficCarVolume");
    if (triggerCollider && volumeLayer >= 0) triggerCollider->gameObject()->layer = volumeLayer;
}

void HR_TrafficCar::Start() {
    // OnTriggerStay writes distance while something is in the volume, and nothing there resets it
    // on leaving. This timer puts back 50 every 4 s, so a car that braked picks up speed again.
    InvokeRepeating("SpeedUp", [this] { distance = 50; }, 4, 4);
    if (canChangeLanes) {
        float first = static_cast<float>(Random::Range(15, 45));
        float every = static_cast<float>(Random::Range(15, 45));
        InvokeRepeating("ChangeLines", [this] { ChangeLines(); }, first, every);
    }
}

// A lamp's glowing lens shows while its light is bright enough to see.
void HR_TrafficCar::ShowLamp(Light& l) {
    if (auto* lens = l.GetComponent<MeshRenderer>()) {
        bool on = l.intensity > 0.3f;
        if (lens->enabled() != on) lens->SetEnabled(on);
    }
}

void HR_TrafficCar::Update() {
    float dt = Time::deltaTime();
    spawnProtection += dt;
    signalTimer += dt;
    if (signalTimer >= 1) signalTimer -= 1;
    bool blinkOn = signalTimer < 0.5f;
    for (auto& l : signalLights) {
        if (!l) continue;
        float side = transform().InverseTransformPoint(l->transform().position()).x;
        bool lit = signalsOn == SignalsOn::All || (signalsOn == SignalsOn::Left && side < 0) ||
                   (signalsOn == SignalsOn::Right && side > 0);
        l->intensity = lit && blinkOn ? 1.0f : 0.0f;
        ShowLamp(*l);
    }
    auto approach = [dt](float v, float target) { return v < target ? std::min(target, v + 10 * dt) : std::max(target, v - 10 * dt); };
    for (auto& l : headLights)
        if (l) {
            l->intensity = approach(l->intensity, headlightsOn ? 1.0f : 0.0f);
            ShowLamp(*l);
        }
    for (auto& l : brakeLights)
        if (l) {
            l->intensity = approach(l->intensity, brakingOn ? 1.0f : 0.0f);
            ShowLamp(*l);
        }
    for (auto& w : wheelModels)
        if (w) w->transform().Rotate(Vec3::Right(), desiredSpeed * dt * 20.0f);
}

void HR_TrafficCar::FixedUpdate() {
    if (destroyed || !rigid) return;
    float dt = Time::deltaTime();
    // Once the run is over the world comes to rest, the traffic with it.
    if (immobilized || RunOver()) desiredSpeed += (0 - desiredSpeed) * std::clamp(dt, 0.0f, 1.0f);
    else desiredSpeed = maximumSpeed * std::clamp((distance - 10) / 50.0f, 0.0f, 1.0f);
    // Speed follows distance: 50 gives 0.8 of maximumSpeed, 35 gives half and 10 or less gives
    // zero. The lamps come on below 50, the value used for a clear road.
    brakingOn = distance < 50;
    // Roadworks in the lane ahead: merge early, as drivers do before a closure.
    if (!RunOver() && changeLaneTime <= 0 && (hazardAhead_ || ClosureAhead(90))) MergeAround();
    hazardAhead_ = false;
    // Stuck behind something that does not move (a wreck): look for a way round.
    if (canChangeLanes && distance < 12 && !immobilized && !RunOver()) {
        stuckTime_ += dt;
        if (stuckTime_ > 1.0f) {
            stuckTime_ = 0;
            ChangeLines();
        }
    } else {
        stuckTime_ = 0;
    }
    Vec3 v = rigid->velocity();
    // Runs on for as long as the car stands close behind something, unlike stuckTime_, which
    // starts over after each attempt to change lanes. The pool reads it through stuck().
    stuckFor_ = std::fabs(v.z) < 2 && distance < 15 ? stuckFor_ + dt : 0;
    // The lane is held in bands: more than 0.5 m off gets the strong push, 0.1 to 0.5 m the weak
    // one, and nothing closer in, which keeps the car from twitching about the centre.
    float dx = LaneX(currentLine) - rigid->position().x;
    float s = 0;
    if (dx > laneDelta) s = sideAcc;
    else if (dx < -laneDelta) s = -sideAcc;
    else if (dx > laneDelta2) s = sideAcc2;
    else if (dx < -laneDelta2) s = -sideAcc2;
    float f = std::fabs(v.z) <= maximumSpeed * VehicleUtils::ToMetersPerSecs
                  ? dt * desiredSpeed * static_cast<float>(forwardDirectionOnLane)
                  : 0;
    // The grip term damps sideways speed so the car settles instead of swinging past its lane.
    // With sideAcc 180 and grip 16 the two balance at 180 / 16 = 11.25 m/s, leaving drag aside.
    rigid->AddForce({s * dt - dt * v.x * grip, 0, f}, ForceMode::VelocityChange);
    Vec3 facing{v.x * rotCoeff, 0, static_cast<float>(forwardDirectionOnLane)};
    rigid->MoveRotation(Quat::LookRotation(facing.Normalized(), Vec3::Up()));
    // After a rear-end hit sideAcc is down to 20, so the shove shows before full lane steering
    // returns at the end of this countdown.
    if (backCollisionTime > 0) {
        backCollisionTime -= dt;
        if (backCollisionTime < 0) sideAcc = backupSideAcc;
    }
    if (changeLaneTime > 0) {
        changeLaneTime -= dt;
        if (changeLaneTime < 0) sideAcc = backupSideAcc;
    }
}

void HR_TrafficCar::OnTriggerStay(Collider& other) {
    // layer is a mask and the other object's layer an index, hence the shift. The test is for
    // equality, so a mask naming several layers would match nothing.
    if (other.isTrigger || (1 << other.gameObject()->layer) != layer) return;
    distance = Vec3::Distance(transform().position(), other.transform().position());
    if (other.GetComponent<RoadHazard>()) hazardAhead_ = true;
}

// Looks for anything blocking the current lane, within 1 m of its centre. With the car at z 100
// and a reach of 90, roadworks count between 100 and 190, but a ramp counts from 75, so a car up
// to 25 m past its trigger still leaves the lane.
bool HR_TrafficCar::ClosureAhead(float within) const {
    float z = transform().position().z, x = LaneX(currentLine);
    for (RoadHazard* h : RoadHazard::Active()) {
        Vec3 p = h->transform().position();
        if (std::fabs(p.x - x) < 1.0f && p.z > z && p.z - z < within) return true;
    }
    // A jump ramp is the player's: traffic keeps out of its lane too.
    for (JumpStartTrigger* r : JumpStartTrigger::Active()) {
        Vec3 p = r->transform().position();
        if (std::fabs(p.x - x) < 1.0f && p.z + 25 > z && p.z - z < within) return true;
    }
    return false;
}

bool HR_TrafficCar::MergeAround() {
    // Roadworks ahead: into a neighbouring lane with room, as drivers merge before a closure.
    HR_TrafficPooling* pool = HR_TrafficPooling::instance();
    int last = pool ? static_cast<int>(pool->lines.size()) - 1 : 0;
    float z = transform().position().z;
    for (int step : {Random::Range(0, 2) ? 1 : -1, 0}) {
        for (int target : {currentLine + step, currentLine - step}) {
            if (step == 0 || target < 0 || target > last) continue;
            bool room = !PlayerNear(target);
            // Room is needed from 12 m behind to 25 m ahead, far less than the 70 m each way that
            // LaneClear asks: a merge before a closure has to fit into tighter gaps.
            for (HR_TrafficCar* o : pool->GetCarsOnLane(target))
                if (o != this && o->gameObject()->activeInHierarchy() && o->transform().position().z > z - 12 &&
                    o->transform().position().z < z + 25)
                    room = false;
            for (RoadHazard* h : RoadHazard::Active())
                if (std::fabs(h->transform().position().x - LaneX(target)) < 1.0f &&
                    std::fabs(h->transform().position().z - z) < 60)
                    room = false;
            for (JumpStartTrigger* r : JumpStartTrigger::Active())
                if (std::fabs(r->transform().position().x - LaneX(target)) < 1.0f &&
                    r->transform().position().z - z < 60 && r->transform().position().z + 25 > z)
                    room = false;
            if (!room) continue;
            changingLines = target > currentLine ? ChangingLines::Right : ChangingLines::Left;
            signalsOn = target > currentLine ? SignalsOn::Right : SignalsOn::Left;
            currentLine = target;
            changeLaneTime = 2;
            return true;
        }
    }
    changeLaneTime = 0.5f;  // no room yet: look again shortly
    return false;
}

bool HR_TrafficCar::PlayerNear(int lane) const {
    // Drivers look in the mirror: no pulling out in front of the player's car coming up fast.
    GameplayController* gc = GameplayController::Instance();
    if (!gc || !gc->player || !gc->player->activeInHierarchy()) return false;
    Vec3 p = gc->player->transform().position();
    // Positive when the player is behind. The lane is refused with the player up to 120 m behind
    // or 15 m ahead.
    float dz = transform().position().z - p.z;
    return std::fabs(p.x - LaneX(lane)) < 2.6f && dz > -15 && dz < 120;
}

bool HR_TrafficCar::LaneClear(int lane) const {
    HR_TrafficPooling* pool = HR_TrafficPooling::instance();
    if (!pool) return true;
    if (PlayerNear(lane)) return false;
    float z = transform().position().z;
    for (HR_TrafficCar* other : pool->GetCarsOnLane(lane))
        if (other != this && other->gameObject()->activeInHierarchy() && std::fabs(other->transform().position().z - z) < 70)
            return false;
    return true;
}

void HR_TrafficCar::ChangeLines() {
    // An edge-lane change, a merge or a side hit leaves this set, and it blocks further random
    // changes until OnReAligned puts back Straight. A change from a middle lane does not set it.
    if (changingLines == ChangingLines::Right || changingLines == ChangingLines::Left) return;
    HR_TrafficPooling* pool = HR_TrafficPooling::instance();
    int last = pool ? static_cast<int>(pool->lines.size()) - 1 : 0;
    if (last <= 0) return;
    if (currentLine == 0) {
        if (LaneClear(1)) {
            changingLines = ChangingLines::Right;
            currentLine = 1;
        }
    } else if (currentLine == last) {
        if (LaneClear(last - 1)) {
            changingLines = ChangingLines::Left;
            currentLine = last - 1;
        }
    } else {
        int target = Random::Range(0, 2) == 1 ? currentLine + 1 : currentLine - 1;
        if (LaneClear(target)) currentLine = target;
    }
}

// Gives the car a fresh start at its present x and z. The pool calls it after placing the car, and
// ResetDestroyed after a throw; a car still flying is refused.
void HR_TrafficCar::OnReAligned() {
    if (destroyed) return;
    immobilized = false;
    spawnProtection = 0;
    ApplyConstraints();
    if (rigid) {
        rigid->SetVelocity({});
        rigid->SetAngularVelocity({});
    }
    signalsOn = SignalsOn::Off;
    changingLines = ChangingLines::Straight;
    maximumSpeed = Random::Range(_maximumSpeed, 1.5f * _maximumSpeed);
    distance = 50;
    Vec3 p = transform().position();
    p.y = defaultPositionY;
    if (rigid) {
        rigid->SetPosition(p);
        rigid->SetRotation(Quat::Identity());
    } else {
        transform().SetPositionAndRotation(p, Quat::Identity());
    }
}

void HR_TrafficCar::OnCollisionEnter(const Collision& collision) {
    // Contacts in the first half second after a realignment are ignored, so a car put down against
    // something does not react.
    if (immobilized || spawnProtection < 0.5f) return;
    signalsOn = SignalsOn::All;
    if (!collision.collider) return;
    GameObject* root = collision.collider->rootObject();
    // This car does not move itself here: it hands the hit to the other car, which reacts
    // according to the direction found from this contact's normal.
    if (root && root->CompareTag("Traffic") && !RunOver()) {
        Vec3 n = collision.contactCount() > 0 ? collision.GetContact(0).normal : Vec3{};
        if (auto* other = collision.collider->GetComponentInParent<HR_TrafficCar>(true))
            other->OnCollisionWithTraffic(EndlessMode::Helper::FindCollisionDirection(n));
    }
}

// Moves the car one lane away from the side that was hit. At the road's edge no lane is left to
// move into, so it is thrown off instead.
void HR_TrafficCar::SideHit(CollisionDirection colDir) {
    HR_TrafficPooling* pool = HR_TrafficPooling::instance();
    int last = pool ? static_cast<int>(pool->lines.size()) - 1 : 0;
    if (colDir == CollisionDirection::RIGHT) {
        if (currentLine == 0) {
            DestroyThisVehicle();
            return;
        }
        isChangingLaneCollision = true;
        changingLines = ChangingLines::Left;
        currentLine -= 1;
    } else if (colDir == CollisionDirection::LEFT) {
        if (currentLine == last) {
            DestroyThisVehicle();
            return;
        }
        isChangingLaneCollision = true;
        changingLines = ChangingLines::Right;
        currentLine += 1;
    }
}

void HR_TrafficCar::OnCollisionWithTraffic(CollisionDirection colDir) {
    switch (colDir) {
        case CollisionDirection::BACK:
            backCollisionTime = 1.5f;
            sideAcc = 20;
            if (rigid) {
                float side = Random::Range(0, 100) <= 50 ? 1.0f : -1.0f;
                rigid->AddForce(transform().right() * (2500 * side), ForceMode::Impulse);
                rigid->AddForce(transform().forward() * 2500, ForceMode::Impulse);
            }
            break;
        case CollisionDirection::RIGHT:
        case CollisionDirection::LEFT:
            SideHit(colDir);
            break;
        default:
            break;
    }
}

void HR_TrafficCar::OnCollisionWithPlayer(CollisionDirection colDir, CollisionDirection backForceDir) {
    GameplayController* gc = GameplayController::Instance();
    if (gc && gc->IsBoosterActive()) {
        DestroyThisVehicle();
        return;
    }
    isHit = true;
    if (colDir == CollisionDirection::BACK) {
        backCollisionTime = 1.5f;
        sideAcc = 20;
        if (rigid) {
            float side = backForceDir == CollisionDirection::RIGHT ? 1.0f : -1.0f;
            rigid->AddForce(transform().right() * (2500 * side), ForceMode::Impulse);
            rigid->AddForce(transform().forward() * 5000, ForceMode::Impulse);
        }
    } else if (colDir == CollisionDirection::RIGHT || colDir == CollisionDirection::LEFT) {
        SideHit(colDir);
        // ResetHit below would make the body solid after 1 s, while a thrown car has to stay a
        // trigger until ResetDestroyed.
        if (destroyed) return;
    }
    hitForce = rigid ? rigid->mass * 1.5f : 0;
    Invoke("ResetHit", [this] {
        isHit = false;
        if (bodyCollider) bodyCollider->isTrigger = false;
    }, 1);
}

// Throws the car up and ahead, through other traffic since its body becomes a trigger, and brings
// it back after 3 s. The object itself lives on. While destroyed is set, FixedUpdate and the
// pool's Update leave it alone.
void HR_TrafficCar::DestroyThisVehicle() {
    if (bodyCollider) bodyCollider->isTrigger = true;
    if (rigid) {
        rigid->constraints = ConstraintsNone;
        rigid->useGravity = false;
        rigid->AddForce({0, 60, 90}, ForceMode::VelocityChange);
    }
    destroyed = true;
    // A second hit in flight pushes again but must not start a second timer.
    if (destroyPending_) return;
    destroyPending_ = true;
    Invoke("ResetDestroyed", [this] {
        destroyPending_ = false;
        if (bodyCollider) bodyCollider->isTrigger = false;
        // Has to be cleared before OnReAligned, which returns at once while it is set.
        destroyed = false;
        if (rigid) {
            rigid->useGravity = true;
            rigid->SetVelocity({});
            rigid->SetAngularVelocity({});
        }
        OnReAligned();
    }, 3);
}

}  // namespace orin
