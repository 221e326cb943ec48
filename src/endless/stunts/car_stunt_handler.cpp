/*
 * Runs a stunt as two chained coroutines: Roll turns the car, then starts LerpPosition, which
 * settles it at road height and enables PlayerControl again. LandWithoutRoll goes straight to the
 * settle and earns no reward. Both paths end by clearing the controller's isInStunt, the rewarded
 * one through DoCameraShake. Poses are written to the rigidbody where there is one, otherwise to
 * the transform.
 */
#include "endless/stunts/car_stunt_handler.h"

#include <algorithm>
#include <cmath>

#include "endless/gameplay_controller.h"
#include "endless/lanes/player_control.h"
#include "endless/lanes/player_follow_camera.h"
#include "endless/lanes/player_fx.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"

namespace orin {

namespace {
// fmod keeps the sign of its input, so negatives need the extra turn: 370 gives 10, and -30 gives
// 330.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

void CarStuntHandler::Awake() { thisRigidbody = GetComponent<Rigidbody>(); }

void CarStuntHandler::DoBarrelRoll(RollDirection diection, int rollCount) {
    if (isDoingBarrelRoll) return;
    rollCount = std::max(1, rollCount);
    rollAxis = Random::Range(0, 2) == 0 ? RollAxies::Y : RollAxies::Z;
    initialRotation = transform().eulerAngles();
    float speed = thisRigidbody ? thisRigidbody->velocity().Length() : 0;
    // All turns share speed / 60 seconds: at a speed of 30 with two rolls, each turn takes 0.25 s.
    float d = speed / 60.0f / static_cast<float>(rollCount);
    StartCoroutine(Roll(diection, rollCount, d), "Roll");
    isDoingBarrelRoll = true;
}

Routine CarStuntHandler::Roll(RollDirection direction, int count, float D) {
    auto setOrientation = [this](const Vec3& e) {
        Quat q = Quat::Euler(e);
        if (thisRigidbody) thisRigidbody->SetRotation(q);
        else transform().SetRotation(q);
    };
    Vec3 carried;
    for (int i = 0; i < count; ++i) {
        bool last = i == count - 1;
        float elapsed = 0;
        Vec3 e = i == 0 ? transform().eulerAngles() : carried;
        if (rollAxis == RollAxies::Z) {
            float S = e.z, E = S;
            // Left counts z upward. A start above 90, such as 350, is moved to 1 so the sweep is
            // close to a full turn. Earlier turns end where they began and the last ends level:
            // from 5 with two rolls, the first runs 5 to 365, which wraps to 5, and the second 5
            // to 360, which wraps to 0.
            if (direction == RollDirection::Left) {
                if (S > 90) S = 1;
                E = last ? 360.0f : S + 360.0f;
            } else if (direction == RollDirection::Right) {
                // The mirror of the left case: a start of 5 becomes 359 and the last turn counts
                // down to 0.
                if (S < 90) S = 359;
                E = last ? 0.0f : S - 360.0f;
            }
            do {
                elapsed += Time::deltaTime();
                // Angles are kept here, not read back: a rolled car's Euler angles can flip form.
                Vec3& now = e;
                // elapsed restarts with each turn, so with two rolls u reaches only 0.5 in each.
                // The blend works on the angle already eased in the frame before, so pitch and
                // heading still close in faster than u alone suggests.
                float u = std::clamp(elapsed / (D * static_cast<float>(count)), 0.0f, 1.0f);
                now.z = Wrap360(S + (E - S) * std::clamp(D > 0 ? elapsed / D : 1.0f, 0.0f, 1.0f));
                now.x = mathf::LerpAngle(now.x, 0, u);
                now.y = mathf::LerpAngle(now.y, initialRotation.y, u);
                setOrientation(now);
                // The closing step does not wait, so the next turn or the settle starts in the
                // same frame.
                if (elapsed < D) co_await Wait::NextFrame();
            } while (elapsed < D);
        } else {
            float S = e.y;
            float E = last && direction == RollDirection::Neutral ? S : S + 360.0f;
            do {
                elapsed += Time::deltaTime();
                Vec3& now = e;
                now.y = Wrap360(S + (E - S) * std::clamp(D > 0 ? elapsed / D : 1.0f, 0.0f, 1.0f));
                // Half of the remaining tilt goes in each frame, by the shorter way round: 20, 10,
                // 5. The pace therefore depends on the frame rate, not on D.
                now.x = now.x + 0.5f * mathf::DeltaAngle(now.x, 0);
                now.z = now.z + 0.5f * mathf::DeltaAngle(now.z, initialRotation.z);
                setOrientation(now);
                if (elapsed < D) co_await Wait::NextFrame();
            } while (elapsed < D);
        }
        carried = e;
        ++rollsCompleted;
    }
    // Clears any spin physics gave the car during the roll, so it does not keep turning while it
    // settles.
    if (thisRigidbody) thisRigidbody->SetAngularVelocity({});
    GameplayController* gc = GameplayController::Instance();
    StartCoroutine(LerpPosition(gc ? gc->RoadHeight() : 0.0f, 0.2f, true), "LerpPosition");
    isDoingBarrelRoll = false;
}

void CarStuntHandler::LandWithoutRoll() {
    GameplayController* gc = GameplayController::Instance();
    StartCoroutine(LerpPosition(gc ? gc->RoadHeight() : 0.0f, 0.2f, false), "LerpPosition");
}

Routine CarStuntHandler::LerpPosition(float targetY, float seconds, bool reward) {
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await Wait::EndOfFrame();
        elapsed += Time::deltaTime();
        Vec3 p = thisRigidbody ? thisRigidbody->position() : transform().position();
        // The fraction applies to the gap still left and reaches 1 on the last pass, so the car
        // ends exactly at targetY even if physics moved it meanwhile.
        p.y += (targetY - p.y) * std::clamp(elapsed / seconds, 0.0f, 1.0f);
        if (thisRigidbody) {
            thisRigidbody->SetPosition(p);
            Vec3 v = thisRigidbody->velocity();
            // Close to the road the downward speed is dropped, or it would carry the car below the
            // height being set.
            if (v.y < 0 && p.y - targetY < 0.05f) thisRigidbody->SetVelocity({v.x, 0, v.z});
        } else {
            transform().SetPosition(p);
        }
    }
    GameplayController* gc = GameplayController::Instance();
    if (reward && gc) {
        gc->boosterLifeTime += 1;
        gc->maxBoosterLifeTime = gc->boosterLifeTime;
    }
    auto* pc = GetComponent<PlayerControl>();
    // Lane control returns only after the settle, with or without a reward, so its steering does
    // not act during the descent.
    if (pc) pc->SetEnabled(true);
    if (reward) {
        if (auto* fx = GetComponent<PlayerFx>())
            if (fx->stuntEndFx) {
                fx->stuntEndFx->Clear();
                fx->stuntEndFx->Play();
            }
        DoCameraShake();
    } else if (gc) {
        // The unrewarded path skips DoCameraShake, so the stunt flag has to be cleared here.
        gc->isInStunt = false;
    }
}

void CarStuntHandler::DoCameraShake() {
    GameplayController* gc = GameplayController::Instance();
    PlayerFollowCamera* cam = gc && gc->playerCam ? gc->playerCam.get() : PlayerFollowCamera::instance();
    if (cam) cam->ShakeOneTime();
    if (gc) gc->isInStunt = false;
}

void CarStuntHandler::JumpDelay() {
    GameplayController* gc = GameplayController::Instance();
    PlayerFollowCamera* cam = gc && gc->playerCam ? gc->playerCam.get() : PlayerFollowCamera::instance();
    // Tested first because stopping also fires a soft knock, which would show even with no
    // sustained shake running.
    if (cam && cam->shakeInProcess) cam->StopCameraShakeSustained(0.5f);
}

}  // namespace orin
