#include "stunt/bonus/bonus_landing_trigger.h"

#include <algorithm>

#include "platform/camera_rig/virtual_camera.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"
#include "stunt/bonus/bonus_level_manager.h"
#include "stunt/target.h"

namespace orin {

void BonusLandingTrigger::Start() {
    bonusLevelManager = BonusLevelManager::instance;
    GameObject* car = bonusLevelManager ? bonusLevelManager->player.get() : nullptr;
    for (auto& vc : virtualCams)
        if (VirtualCamera* c = vc.get()) {
            c->follow = car;
            c->lookAt = car;
        }
}

void BonusLandingTrigger::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag("Player")) return;
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);  // it fires once
    BonusLevelManager* m = bonusLevelManager.get();
    if (!m) return;
    if (m->HUD) m->HUD->SetActive(false);
    m->SettingPlayerComponenets(false);
    if (GameObject* car = m->player.get())
        if (auto* cc = car->GetComponent<CarController>()) cc->canControl = false;
    int i = m->currentPlayerIndex + 1;
    GameObject* spot = i >= 0 && i < static_cast<int>(landingPosArr.size()) ? landingPosArr[static_cast<size_t>(i)].get() : nullptr;
    if (!spot) {
        // The last car of the garage has nothing to win: it still flies, onto the last platform
        // there is, and the run ends there with nothing unlocked.
        Log::Info("Bonus level: no prize after vehicle " + std::to_string(m->currentPlayerIndex));
        for (auto it = landingPosArr.rbegin(); it != landingPosArr.rend() && !spot; ++it) spot = it->get();
    }
    if (spot) {
        target = spot;
        if (GameObject* car = m->player.get()) {
            from_ = car->transform().position();
            fromRot_ = car->transform().rotation();
            total_ = Vec3::Distance(from_, target->transform().position());
        }
    } else {
        m->vehicleCollectedIndex = -1;
        m->StartCoroutine(m->CompleteBonusLevel(), "CompleteBonusLevel");
    }
}

void BonusLandingTrigger::Update() {
    GameObject* landing = target.get();
    if (!landing) return;
    BonusLevelManager* m = bonusLevelManager.get();
    GameObject* car = m ? m->player.get() : nullptr;
    if (!car) {
        target = nullptr;
        return;
    }
    Vec3 at = car->transform().position();
    Vec3 goal = landing->transform().position();
    Vec3 to = goal - at;
    float dist = to.Length();
    float step = speed * Time::deltaTime();
    Vec3 next = dist <= step ? goal : at + to * (step / dist);
    // The car turns to the platform's heading on the way, so it comes down square on it.
    float done = total_ > 0 ? std::clamp(1.0f - Vec3::Distance(next, goal) / total_, 0.0f, 1.0f) : 1.0f;
    Quat rot = Quat::Slerp(fromRot_, landing->transform().rotation(), done);
    auto* rb = car->GetComponent<Rigidbody>();
    if (rb) {
        // The position is written every frame: what gravity adds on the way would only slam the
        // car into the deck on arrival.
        rb->SetVelocity(Vec3::Zero());
        rb->SetAngularVelocity(Vec3::Zero());
        rb->SetPosition(next);
        rb->SetRotation(rot);
    }
    car->transform().SetPositionAndRotation(next, rot);
    if (Vec3::Distance(next, goal) < 0.001f) Arrived(landing);
}

void BonusLandingTrigger::Arrived(GameObject* landing) {
    // The marker goes out of the way (mirrored through the origin); the platform stays.
    landing->transform().SetPosition(landing->transform().position() * -1.0f);
    target = nullptr;
    landed_ = true;
    BonusLevelManager* m = bonusLevelManager.get();
    int i = m ? m->currentPlayerIndex + 1 : -1;
    Ref<GameObject> pos(landing);
    Invoke("Landed", [this, i, pos] {
        BonusLevelManager* mgr = bonusLevelManager.get();
        if (!mgr) return;
        if (GameObject* car = mgr->player.get())
            if (auto* rb = car->GetComponent<Rigidbody>()) rb->drag = 2;
        mgr->vehicleCollectedIndex = i;
        mgr->StartCoroutine(mgr->CompleteBonusLevel(), "CompleteBonusLevel");
        GameObject* p = pos.get();
        Target* sparkle = nullptr;
        if (p && p->transform().parent()) sparkle = p->transform().parent()->gameObject()->GetComponent<Target>();
        if (!sparkle && p) sparkle = p->GetComponentInChildren<Target>(true);
        if (sparkle) sparkle->PlayParticles();
    }, 0.3f);
}

}  // namespace orin
