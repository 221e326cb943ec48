/*
 * Compares the controller's magnet and booster state with what is playing and starts or stops
 * effects to match, so nothing has to announce that a power-up ended. SpawnExplosionEffect stands
 * apart: PlayerControl calls it at the contact point of a boosted hit.
 */
#include "endless/lanes/player_fx.h"

#include "endless/gameplay_controller.h"
#include "endless/lanes/player_follow_camera.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_pool.h"
#include "platform/render/particle_system.h"

namespace orin {

void PlayerFx::SpawnExplosionEffect(const Vec3& position) {
    if (trafficHitExplosionEffect.empty()) return;
    if (ObjectPool* pool = ObjectPool::Find("Effects"))
        if (GameObject* fx = pool->Spawn(trafficHitExplosionEffect, position, Quat::Identity(), 2.0f))
            for (auto* ps : fx->GetComponentsInChildren<ParticleSystem>()) {
                // A pooled object can come back with particles from its last use, so they are
                // cleared before the replay.
                ps->Clear();
                ps->Play();
            }
}

void PlayerFx::Update() {
    GameplayController* gc = GameplayController::Instance();
    if (!gc) return;
    if (!playerCam) playerCam = gc->playerCam;
    if (magnetActiveFx) {
        // The glow pauses during a stunt and returns afterwards if the magnet still runs.
        bool on = gc->IsMagnetActive() && !gc->isInStunt;
        if (on && !magnetActiveFx->isPlaying()) magnetActiveFx->Play();
        else if (!on && magnetActiveFx->isPlaying()) magnetActiveFx->Stop();
    }
    if (gc->IsBoosterActive()) {
        if (boostActiveFx && !boostActiveFx->isPlaying()) {
            boostActiveFx->Play();
            if (boostSound) boostSound->Play();
        }
        if (playerCam) playerCam->StartCameraShakeSustained();
    } else {
        if (boostActiveFx && boostActiveFx->isPlaying()) boostActiveFx->Stop();
        if (boostSound && boostSound->isPlaying()) boostSound->Stop();
        // The flag check lets the fading knock fire once, not on every frame without a booster.
        if (playerCam && playerCam->shakeInProcess) playerCam->StopCameraShakeSustained(0.5f);
    }
}

}  // namespace orin
