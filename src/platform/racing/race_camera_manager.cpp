/*
 * Switches between the race's camera objects and steers the ones that watch a car. The public
 * Switch methods go through Only, which turns the other shots off, activates the chosen object and
 * records the shot. If that object carries a tracker, Only hands it the manager's target and snaps
 * it, and LateUpdate then keeps it aimed. Countdown shots come from a CountdownCameraSet when one
 * is assigned, otherwise from the countdownCameras list.
 */
#include "platform/racing/race_camera_manager.h"

#include <limits>

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"

namespace orin {

void RaceCameraTracker::Snap() {
    // With no current position the switch margin doesn't apply, so the nearest position is taken
    // at once.
    current_ = -1;
    LateUpdate();
}

void RaceCameraTracker::LateUpdate() {
    if (!target) return;
    Vec3 aim = target->transform().position() + Vec3::Up() * lookHeight;
    if (!positions.empty()) {
        int best = -1;
        float bestD = std::numeric_limits<float>::max();
        for (size_t i = 0; i < positions.size(); ++i) {
            if (!positions[i]) continue;
            float d = Vec3::Distance(positions[i]->transform().position(), aim);
            if (d < bestD) {
                bestD = d;
                best = static_cast<int>(i);
            }
        }
        // The margin stops the view flickering between two positions at similar range. With the
        // current one 60 m away and a margin of 15, a position at 50 m is refused (65 is not below
        // 60) but one at 40 m is taken (55 is). A current position whose object is gone counts as
        // infinitely far.
        if (best >= 0 && best != current_) {
            float curD = current_ >= 0 && positions[static_cast<size_t>(current_)]
                             ? Vec3::Distance(positions[static_cast<size_t>(current_)]->transform().position(), aim)
                             : std::numeric_limits<float>::max();
            if (current_ < 0 || bestD + switchMargin < curD) {
                current_ = best;
                transform().SetPosition(positions[static_cast<size_t>(best)]->transform().position());
            }
        }
    }
    Vec3 from = transform().position();
    // A look direction can't be derived when camera and aim point coincide, so the old rotation
    // stays.
    if (Vec3::Distance(from, aim) > 0.01f) transform().LookAt(aim);
}

// A null live object still turns the others off and records the shot.
void RaceCameraManager::Only(GameObject* live, Shot shot) {
    GameObject* all[] = {startingGridCamera.get(), playerCamera.get(), finishPointCamera.get(), cinematicCamera.get()};
    for (GameObject* g : all)
        if (g && g != live) g->SetActive(false);
    for (auto& c : countdownCameras)
        if (c && c.get() != live) c->SetActive(false);
    if (shot != Shot::Countdown)
        if (auto* set = CountdownSet()) set->DisableAllCountdownCameras();
    if (live) {
        live->SetActive(true);
        if (auto* tr = live->GetComponent<RaceCameraTracker>()) {
            if (target) tr->target = target;
            tr->Snap();
        }
    }
    shot_ = shot;
}

void RaceCameraManager::SwitchToStartingGridCamera() { Only(startingGridCamera.get(), Shot::StartingGrid); }

CountdownCameraSet* RaceCameraManager::CountdownSet() const {
    return countdownSet ? dynamic_cast<CountdownCameraSet*>(countdownSet.get()) : nullptr;
}

void RaceCameraManager::SwitchToNextCountdownCamera() {
    if (auto* set = CountdownSet()) {
        // The shots stay around the race's own car (the scene holds other cars too).
        if (target) set->SetPlayer(target.get());
        // The set's shots run out after its last camera: the last one stays live.
        if (Camera* cam = set->SwitchToNextCamera()) {
            ++countdownIndex_;
            Only(cam->gameObject(), Shot::Countdown);
        }
        return;
    }
    if (countdownCameras.empty()) return;
    // The index starts at -1, so the first call shows camera 0; with three cameras it then runs 1,
    // 2, 0.
    countdownIndex_ = (countdownIndex_ + 1) % static_cast<int>(countdownCameras.size());
    Only(countdownCameras[static_cast<size_t>(countdownIndex_)].get(), Shot::Countdown);
}

void RaceCameraManager::SwitchToPlayerCamera() { Only(playerCamera.get(), Shot::Player); }

void RaceCameraManager::SwitchToFinishPointCamera() { Only(finishPointCamera.get(), Shot::FinishPoint); }

void RaceCameraManager::SwitchToCinematicCamera() { Only(cinematicCamera.get(), Shot::Cinematic); }

void RaceCameraManager::PlaceCountdownCameras(const Transform& car) {
    if (auto* set = CountdownSet()) {
        set->SetPlayer(car.gameObject());
        set->ResetPosition();
        return;
    }
    // Offsets and look points are in the car's own space, so the shots turn with its grid slot. A
    // fourth camera reuses the first placement (3 % 3 = 0).
    const Vec3 offsets[3] = {{3.4f, 1.0f, 7.0f}, {-6.8f, 2.0f, -0.5f}, {0.8f, 4.2f, -10.0f}};
    const Vec3 looks[3] = {{0, 0.7f, 0}, {0, 0.8f, 0.6f}, {0, 1.0f, 4.0f}};
    for (size_t i = 0; i < countdownCameras.size(); ++i) {
        GameObject* cam = countdownCameras[i].get();
        if (!cam) continue;
        Vec3 at = car.TransformPoint(offsets[i % 3]);
        Vec3 look = car.TransformPoint(looks[i % 3]);
        cam->transform().SetPosition(at);
        cam->transform().LookAt(look);
    }
}

}  // namespace orin
