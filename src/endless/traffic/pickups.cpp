/*
 * Lets the player's car collect road pickups and turns each one into coins, booster time, magnet
 * time or health. Enabled pickups sit in one shared list, which other code reads through Active().
 * A patch lays a pickup out with PlaceOn, which ends in Respawn; after that Update watches for the
 * car while the magnet runs and starts Pull, and OnTriggerEnter pays out through Apply. The
 * consumed_ and isMoving_ flags keep a pickup from paying twice or being pulled twice, and Respawn
 * clears both.
 */
#include "endless/traffic/pickups.h"

#include <algorithm>
#include <cmath>

#include "core/save_data.h"
#include "endless/gameplay_controller.h"
#include "endless/lanes/endless_helper.h"
#include "endless/lanes/player_control.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_pool.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"

namespace orin {

namespace {
std::vector<Pickups*>& List() {
    static std::vector<Pickups*> l;
    return l;
}
// Built once at program start, so the hook that empties the list on an engine reset is registered
// a single time.
const bool kReset = [] {
    Engine::AddResetHook([] { List().clear(); });
    return true;
}();
}  // namespace

const std::vector<Pickups*>& Pickups::Active() { return List(); }

void Pickups::OnEnable() {
    (void)kReset;
    List().push_back(this);
}

void Pickups::OnDisable() {
    auto& l = List();
    // remove shifts the other entries down and erase cuts the tail, so the order of the rest is
    // kept and an absent pickup changes nothing.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Pickups::Apply(PickupType type, float value) {
    GameplayController* gc = GameplayController::Instance();
    // Fractions are dropped toward zero, so a value of 2.9 pays 2 coins. The other kinds pass the
    // float on.
    int whole = static_cast<int>(std::trunc(value));
    switch (type) {
        case PickupType::Coin:
            SaveData::Instance().Coins += whole;
            if (gc) gc->UpdateCoins(whole);
            break;
        case PickupType::BOLT:
            if (!gc) break;
            gc->boosterCollected += 1;
            // Bolts count in threes: the first two raise boltsCollected from 0 to 1 and 2, and the
            // third finds 2, sets it back to 0 and adds the booster time. boosterCollected rises
            // with each bolt.
            if (gc->boltsCollected == 2) {
                gc->boltsCollected = 0;
                gc->AddBoosterLifeTime(value);
            } else {
                gc->boltsCollected += 1;
            }
            break;
        case PickupType::MAGNET:
            if (gc) gc->AddMagnetLifeTime(value);
            break;
        case PickupType::Health:
            if (gc) gc->AddHealthCount(value);
            break;
        default:
            break;  // stars and nitro belong to the stunt levels
    }
}

void Pickups::Awake() {
    thisParent = gameObject()->parentObject();
    initialLocalPos = transform().localPosition();
    if (thisParent) audioPlayer = thisParent->GetComponent<AudioSource>();
    if (audioPlayer) {
        if (!clip.empty()) audioPlayer->clip = AudioClip::Find(clip);
        audioPlayer->pitch = pitch;
    }
}

void Pickups::Start() {
    if (attractableWithMagnet)
        if (GameObject* p = GameObject::FindWithTag("Player")) player = p->GetComponent<PlayerControl>();
}

// Parent and position must be stored before Respawn, which reads both.
void Pickups::PlaceOn(GameObject* patch, const Vec3& localPosition) {
    thisParent = patch;
    initialLocalPos = localPosition;
    if (patch && !audioPlayer) audioPlayer = patch->GetComponent<AudioSource>();
    Respawn();
}

void Pickups::Respawn() {
    consumed_ = false;
    isMoving_ = false;
    gameObject()->SetActive(true);
    if (thisParent && transform().parent() != &thisParent->transform()) transform().SetParent(&thisParent->transform(), false);
    transform().SetLocalPosition(initialLocalPos);
    StopAllCoroutines();
}

void Pickups::Update() {
    GameplayController* gc = GameplayController::Instance();
    if (!gc || gc->currentGameState == GameState::END || consumed_ || !attractableWithMagnet || !gc->IsMagnetActive() ||
        isMoving_)
        return;
    if (!player)
        if (GameObject* p = GameObject::FindWithTag("Player")) player = p->GetComponent<PlayerControl>();
    if (!player) return;
    if (Vec3::Distance(player->transform().position(), transform().position()) <= attractableRadius) {
        StopCoroutine("Pull");
        StartCoroutine(Pull(), "Pull");
    }
}

// Each frame covers a share k of the remaining gap: 0.25 moves a quarter of the way, and the clamp
// to 1 stops it from overshooting. On each frame the pickup lies behind the car in z, m grows
// tenfold (0.01, 0.1, 1), so one the car has passed catches up quickly.
Routine Pickups::Pull() {
    isMoving_ = true;
    transform().SetParent(nullptr, true);
    float m = 0.01f;
    while (isMoving_ && player) {
        Vec3 target = player->transform().position();
        Vec3 here = transform().position();
        if (Vec3::Distance(here, target) <= 0.1f) break;
        if (here.z < target.z) m *= 10;
        float k = std::clamp(Time::deltaTime() * player->currentSpeed / VehicleUtils::ToMetersPerSecs * m, 0.0f, 1.0f);
        transform().SetPosition(here + (target - here) * k);
        co_await Wait::NextFrame();
    }
}

void Pickups::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (consumed_ || !root || !root->CompareTag("Player")) return;
    // Set before paying, so a second collider of the same car gets nothing until Respawn.
    consumed_ = true;
    if (attractableWithMagnet) {
        isMoving_ = false;
        StopAllCoroutines();
    }
    Apply(pickupType, pickupValue);
    if (!pickupEffect.empty())
        if (ObjectPool* pool = ObjectPool::Find("Effects"))
            if (GameObject* fx = pool->Spawn(pickupEffect, transform().position() + effectSpawnOffset, Quat::Identity(), 1.5f))
                for (auto* ps : fx->GetComponentsInChildren<ParticleSystem>()) {
                    ps->Clear();
                    ps->Play();
                }
    if (destroyUponUse) {
        gameObject()->SetActive(false);
        if (respawn) {
            // This object is inactive until then, so the run's controller keeps the timer.
            Ref<Pickups> self(this);
            if (GameplayController* gc = GameplayController::Instance())
                gc->Invoke("PickupRespawn", [self] { if (self) self->Respawn(); }, respawnAfter);
        }
    }
    if (audioPlayer && audioPlayer->clip) audioPlayer->Play();
}

}  // namespace orin
