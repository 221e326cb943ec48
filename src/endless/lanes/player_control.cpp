/*
 * Drives the player's car. Update turns lane requests into a new LaneManager index and picks the
 * top speed; FixedUpdate moves currentSpeed toward that speed and pushes the rigidbody toward the
 * lane's x; OnCollisionEnter answers hits on objects tagged Traffic. The lane index lives in
 * LaneManager, so a rear-end crash changes lane by moving the same index the input moves. Once the
 * game state is END, input and collisions are ignored and the car brakes.
 */
#include "endless/lanes/player_control.h"

#include <algorithm>

#include "endless/gameplay_controller.h"
#include "endless/lanes/endless_helper.h"
#include "endless/lanes/input_manager.h"
#include "endless/lanes/lane_manager.h"
#include "endless/lanes/player_follow_camera.h"
#include "endless/lanes/player_fx.h"
#include "endless/traffic/hr_traffic_car.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace orin {

using EndlessMode::CollisionDirection;

void PlayerControl::PlaySound(const std::string& clip) {
    if (!sfxPlayer || clip.empty()) return;
    if (auto c = AudioClip::Find(clip)) sfxPlayer->PlayOneShot(c);
}

// One-shot sounds get a child object with its own source, apart from engineSfx, which Update stops
// when the run ends.
void PlayerControl::Start() {
    GameObject* sfx = GameObject::Create(gameObject()->name + "_SfxPlayer", gameObject());
    auto* player = sfx->AddComponent<AudioSource>();
    player->playOnAwake = false;
    sfxPlayer = player;
    engineSfx = GetComponent<AudioSource>();
    this_rb = GetComponent<Rigidbody>();
    playerFx = GetComponent<PlayerFx>();
    if (GameplayController* gc = GameplayController::Instance()) playerCam = gc->playerCam;
    // Saved because Update overwrites topSpeed with this value, the boost speed or 0.
    initialTopSpeed = topSpeed;
}

void PlayerControl::Update() {
    GameplayController* gc = GameplayController::Instance();
    float dt = Time::deltaTime();
    if (gc && gc->currentGameState == GameState::END) {
        if (engineSfx && engineSfx->isPlaying()) engineSfx->Stop();
        topSpeed = 0;
        if (currentSpeed > 0) currentSpeed = std::max(0.0f, currentSpeed - deceleration * dt);
        return;
    }
    topSpeed = gc && gc->IsBoosterActive() ? topSpeedDuringBoost : initialTopSpeed;
    LaneManager* lanes = LaneManager::Instance();
    InputManager* input = InputManager::Instance();
    // Without a controller the state counts as playing, so lane requests still work.
    bool playing = !gc || gc->currentGameState == GameState::PLAYING;
    if (lanes && input && playing) {
        if (input->Left()) {
            // Tested before the switch: in the leftmost lane the index will not move, so there is
            // no skid sound.
            if (lanes->currentLane > 0) PlaySound(skidSound);
            lanes->SwitchToLeftLane();
            laneToGoIn = lanes->currentLane;
            laneSwitching = static_cast<int>(LaneSwitching::LEFT);
        } else if (input->Right()) {
            if (lanes->currentLane < lanes->lastIndex()) PlaySound(skidSound);
            lanes->SwitchToRightLane();
            laneToGoIn = lanes->currentLane;
            laneSwitching = static_cast<int>(LaneSwitching::RIGHT);
        }
    }
    if (avoidFrequentCollisionTime > 0) avoidFrequentCollisionTime -= dt;
}

void PlayerControl::FixedUpdate() {
    float dt = Time::deltaTime();
    for (auto& w : wheels)
        if (w) w->transform().Rotate(Vec3::Right(), currentSpeed * dt * 70.0f);
    // The min and max end the step exactly on topSpeed, so the speed does not swing around it.
    // With the defaults, rest to 150 takes 150 / 60 = 2.5 s, and falling from 210 to 150 after a
    // boost takes 60 / 80 = 0.75 s.
    if (currentSpeed < topSpeed) currentSpeed = std::min(topSpeed, currentSpeed + acceleration * dt);
    else if (currentSpeed > topSpeed) currentSpeed = std::max(topSpeed, currentSpeed - deceleration * dt);
    if (!this_rb) return;
    Vec3 v = this_rb->velocity();
    GameplayController* gc = GameplayController::Instance();
    LaneManager* lanes = LaneManager::Instance();
    // With no valid lane the car's own x is the goal, which makes dx 0 and leaves no sideways
    // push.
    float laneX = lanes && lanes->CurrentLane() ? lanes->CurrentLane()->transform().position().x
                                                : this_rb->position().x;
    float dx = laneX - this_rb->position().x;
    float s = 0;
    // Two bands around the centre line: beyond 0.5 the push is 180, from 0.1 to 0.5 it is 40, and
    // closer in it is 0, so only the grip term acts. An offset of 0.3 fails the first two tests
    // and gets 40. The wide band must be tested first, since a large offset passes the narrow
    // tests too.
    if (dx > laneDelta) s = sideAcc;
    else if (dx < -laneDelta) s = -sideAcc;
    else if (dx > laneDelta2) s = sideAcc2;
    else if (dx < -laneDelta2) s = -sideAcc2;
    // v.z is in metres per second and topSpeed in km/h, hence the factor. At or above the limit
    // the drive is 0 rather than a brake.
    float f = v.z < topSpeed * VehicleUtils::ToMetersPerSecs ? dt * currentSpeed * static_cast<float>(forwardDirectionOnLane) : 0;
    if (gc && gc->currentGameState == GameState::END) {
        // The run is over: no drive, and the car brakes with its falling speed until it rests.
        f = std::min(0.0f, currentSpeed * VehicleUtils::ToMetersPerSecs - v.z);
    }
    // The grip term takes away a share of the sideways speed in each step, so the push levels off
    // near sideAcc / grip: 180 / 16 = 11.25 in the outer band and 40 / 16 = 2.5 in the inner one.
    // Without it the car would swing across the centre line.
    this_rb->AddForce({s * dt - dt * v.x * grip, 0, f}, ForceMode::VelocityChange);
    // The nose turns with the sideways speed: at 11.25 the vector is 0.1125 across to 1 ahead,
    // about 6 degrees.
    Vec3 facing{v.x * rotCoeff, 0, static_cast<float>(forwardDirectionOnLane)};
    this_rb->MoveRotation(Quat::LookRotation(facing.Normalized(), Vec3::Up()));
    prevVel = v;
}

// Changes lane after a rear-end crash and tells the traffic car which way it is shoved. The
// outermost lanes leave one way to go; in between, a roll from 0 to 99 goes right when it is below
// 51. Without a lane manager the player stays put, but the traffic car is still told.
void PlayerControl::MoveLaneAfterRearEnd(HR_TrafficCar* traffic) {
    LaneManager* lanes = LaneManager::Instance();
    CollisionDirection push = CollisionDirection::RIGHT;
    if (lanes) {
        if (lanes->currentLane >= lanes->lastIndex()) {
            lanes->SwitchToLeftLane();
            push = CollisionDirection::LEFT;
        } else if (lanes->currentLane <= 0) {
            lanes->SwitchToRightLane();
            push = CollisionDirection::RIGHT;
        } else if (Random::Range(0, 100) < 51) {
            lanes->SwitchToRightLane();
            push = CollisionDirection::LEFT;
        } else {
            lanes->SwitchToLeftLane();
            push = CollisionDirection::RIGHT;
        }
    }
    if (traffic) traffic->OnCollisionWithPlayer(CollisionDirection::BACK, push);
}

void PlayerControl::OnCollisionEnter(const Collision& collision) {
    GameplayController* gc = GameplayController::Instance();
    if (!collision.collider || (gc && gc->currentGameState == GameState::END)) return;
    GameObject* root = collision.collider->rootObject();
    if (!root || !root->CompareTag("Traffic")) return;
    bool boosted = gc && gc->IsBoosterActive();
    if (boosted) {
        if (!hitSfx.empty()) PlaySound(hitSfx[static_cast<size_t>(Random::Range(0, static_cast<int>(hitSfx.size())))]);
    } else {
        PlaySound(boosterHitSfx);
        if (gc) gc->ConsumeHit();
        if (playerCam) playerCam->ShakeOneTime();
        Input::Rumble(0.8f, 0.6f, 0.3f);  // the device's buzz: the pad's motors where there is one
    }
    // Null for things tagged Traffic that are not cars, such as a road hazard, so each use below
    // checks it.
    auto* traffic = collision.collider->GetComponentInParent<HR_TrafficCar>(true);
    if (boosted) {
        if (playerFx && collision.contactCount() > 0) playerFx->SpawnExplosionEffect(collision.GetContact(0).point);
        if (traffic) {
            traffic->OnCollisionWithPlayer(CollisionDirection::BACK, CollisionDirection::RIGHT);
            if (gc) gc->desotyCars += 1;
        }
        // A boosted hit leaves before the cooldown and the direction test, so the car keeps its
        // speed and lane.
        return;
    }
    // The 0.2 s window, counted down in Update, keeps one crash with several contacts from cutting
    // the speed and changing lane again and again.
    if (avoidFrequentCollisionTime > 0) return;
    avoidFrequentCollisionTime = 0.2f;
    Vec3 normal = collision.contactCount() > 0 ? collision.GetContact(0).normal : Vec3{};
    switch (EndlessMode::Helper::FindCollisionDirection(normal)) {
        case CollisionDirection::BACK:
            // A crash at 150 drops to 50, which FixedUpdate wins back at 60 per second in about
            // 1.7 s.
            currentSpeed /= 3.0f;
            MoveLaneAfterRearEnd(traffic);
            break;
        case CollisionDirection::RIGHT:
            if (traffic) traffic->OnCollisionWithPlayer(CollisionDirection::RIGHT, CollisionDirection::RIGHT);
            break;
        case CollisionDirection::LEFT:
            if (traffic) traffic->OnCollisionWithPlayer(CollisionDirection::LEFT, CollisionDirection::LEFT);
            break;
        default:
            break;
    }
}

}  // namespace orin
