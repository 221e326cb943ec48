/*
 * Turns the physics callbacks of the player's car into parking progress and counted hits. The
 * trigger callbacks freeze the car, fill the bar and end in LevelComplete; the collision callback
 * goes through RegisterHit and can end in LevelFailed. Both work on the shared
 * ParkingGameController::instance, and isParked and levelFailedFlag make sure that only one of the
 * two endings is reached.
 */
#include "parking/parking_detection_script.h"

#include "core/game_enums.h"
#include "core/game_manager.h"
#include "parking/parking_game_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_controller.h"

namespace orin {

namespace {

void Play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Play();
}

void HideAllAudioSources() {
    if (GameObject* g = GameObject::Find("All Audio Sources")) g->SetActive(false);
}

// The tag that names what was touched: the collider's own object, else its body's.
std::string TagOf(Collider& c) {
    if (c.gameObject() && c.gameObject()->tag != "Untagged") return c.gameObject()->tag;
    if (Rigidbody* rb = c.attachedRigidbody()) return rb->gameObject()->tag;
    // Without a body this gives "Untagged" or an empty string, and RegisterHit ignores both.
    return c.gameObject() ? c.gameObject()->tag : std::string();
}

}  // namespace

bool ParkingDetectionScript::InParkingMode() { return GameManager::Instance().currentGameMode == GameMode::PARKING; }

void ParkingDetectionScript::Start() {
    // The controller sets instance before it spawns the car, so the bar can be found here.
    ParkingGameController* pc = ParkingGameController::instance;
    if (!pc) return;
    fillImg = pc->parking_UI.parkingFillBar.get();
    if (GameObject* f = fillImg.get()) fillBar = f->GetComponent<Image>();
}

void ParkingDetectionScript::ShowBarBox(bool on) {
    GameObject* f = fillImg.get();
    if (!f) return;
    if (Transform* p = f->transform().parent()) p->gameObject()->SetActive(on);
}

void ParkingDetectionScript::Freeze() {
    if (auto* rb = GetComponent<Rigidbody>()) {
        // Speeds are cleared while the body is still dynamic; once kinematic, it no longer answers
        // to forces and rests inside the sensor while the bar fills.
        rb->SetVelocity(Vec3::Zero());
        rb->SetAngularVelocity(Vec3::Zero());
        rb->isKinematic = true;
    }
}

void ParkingDetectionScript::OnTriggerEnter(Collider& other) {
    if (!enabled() || !InParkingMode() || !other.CompareTag("Parking")) return;
    ShowBarBox(true);
    Freeze();
    if (ParkingGameController* pc = ParkingGameController::instance)
        if (GameObject* drag = pc->mobileDrag.get()) drag->SetActive(false);
}

void ParkingDetectionScript::OnTriggerStay(Collider& other) {
    if (!enabled() || !InParkingMode() || !other.CompareTag("Parking")) return;
    ParkingGameController* pc = ParkingGameController::instance;
    // A failed level stays failed: its car may not park afterwards (and be paid twice).
    if (!pc || pc->totalhits < 0 || pc->levelFailedFlag) return;
    Image* bar = fillBar.get();
    float fill = bar ? bar->fillAmount : fill_;
    fill += kFillPerStep;
    // Adding 0.005 in float may end just beside 1, so a sum within 1e-6 of it counts as full and a
    // larger one is cut to 1.
    if (fill >= 1.0f - 1e-6f) fill = 1.0f;
    fill_ = fill;
    if (bar) bar->SetFillAmount(fill);
    // The callback keeps coming while the car rests in the bay, so isParked lets the full bar
    // count once.
    if (fill >= 1.0f && !isParked) {
        Play(pc->soundProps.parkingImpactSFX);
        isParked = true;
        pc->LevelComplete();
        HideAllAudioSources();
    }
}

void ParkingDetectionScript::OnTriggerExit(Collider& other) {
    if (!enabled() || !InParkingMode() || !other.CompareTag("Parking")) return;
    ShowBarBox(false);
}

void ParkingDetectionScript::OnCollisionEnter(const Collision& collision) {
    if (!enabled() || !InParkingMode() || !collision.collider) return;
    GameObject* other = collision.gameObject;
    // Rounds to the step number: a quotient of 49.9999 plus 0.5 truncates to 50, where plain
    // truncation would give 49 and split one step in two.
    int64_t step = static_cast<int64_t>(Time::fixedTime() / Time::fixedDeltaTime() + 0.5);
    if (other && lastHitObject_.get() == other && lastHitStep_ == step) return;
    lastHitObject_ = other;
    lastHitStep_ = step;
    RegisterHit(TagOf(*collision.collider));
}

void ParkingDetectionScript::RegisterHit(const std::string& tag) {
    if (tag != "Hurdle" && tag != "Vehicle") return;
    ParkingGameController* pc = ParkingGameController::instance;
    if (!pc || pc->levelFailedFlag || isParked) return;
    // With totalhits at 2, two hits leave 1 and 0, and the third makes it -1 and fails the level.
    pc->totalhits -= 1;
    if (Text* t = pc->parking_UI.hitCounter.get()) t->text = std::to_string(std::max(0, pc->totalhits));
    Play(tag == "Hurdle" ? pc->soundProps.collideSFX : pc->soundProps.carIndicatorSFX);
    pc->OnHit(tag);
    if (pc->totalhits < 0) {
        pc->levelFailedFlag = true;
        pc->totalhits = 0;
        if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic = true;
        if (auto* car = GetComponent<CarController>()) car->canControl = false;
        if (Text* t = pc->parking_UI.hitCounter.get()) t->text = std::to_string(0);  // (a literal here trips a GCC 12 false warning)
        pc->LevelFailed();
        HideAllAudioSources();
    }
}

}  // namespace orin
