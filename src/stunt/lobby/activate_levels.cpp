/*
 * Turns the player's car entering a trigger into a running portal level. OnTriggerEnter checks
 * everything that could refuse the level before it changes anything, then sets the manager's phase
 * and starts two independent routines: PlaceLevel builds the layout, Transfer moves the car and
 * swaps the lobby for the level. The manager's phase keeps other portals shut meanwhile, and
 * oneTimeTrigger keeps this one from firing twice. The manager's OnComplete later removes the
 * level and shows the lobby again.
 */
#include "stunt/lobby/activate_levels.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/save_data.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_camera.h"
#include "services/firebase_analytics.h"
#include "stunt/lobby/free_mode_manager.h"
#include "stunt/layout_placement.h"
#include "stunt/stunt_sounds.h"

namespace orin {

namespace {

void SetActive(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

GameObject* FirstChild(GameObject* g) {
    if (!g || g->transform().childCount() == 0) return nullptr;
    Transform* t = g->transform().GetChild(0);
    return t ? t->gameObject() : nullptr;
}

void Play(FreeModeManager& f, const std::string& clip) {
    if (clip.empty()) return;
    StuntSounds::Play(clip);
    if (f.sound.source)
        if (auto c = AudioClip::Find(clip)) f.sound.source->PlayOneShot(c);
}

// The tag is read from the rigidbody, not the collider, so whichever of the car's colliders
// touches the portal first counts as the player.
bool IsPlayer(Collider& other) {
    Rigidbody* rb = other.attachedRigidbody();
    return rb && rb->CompareTag("Player");
}

}  // namespace

void ActivateLevels::Start() { StartCoroutine(Arm(), "Arm"); }

Routine ActivateLevels::Arm() {
    // Until this wait ends freemode is null and OnTriggerEnter does nothing. The manager sets its
    // instance in Awake.
    co_await Wait::RealSeconds(2.0);
    freemode = FreeModeManager::instance;
}

// Shown again with the lobby after a portal level: the car is back at the lobby start, outside
// every portal, so no leaving notice is owed.
void ActivateLevels::OnEnable() { oneTimeTrigger = false; }

void ActivateLevels::OnTriggerExit(Collider& other) {
    if (IsPlayer(other)) oneTimeTrigger = false;
}

void ActivateLevels::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other) || oneTimeTrigger) return;
    FreeModeManager* f = freemode.get();
    if (!f) return;  // not armed yet, or no lobby controller
    // One portal level at a time: a car carried through a second portal mid-transfer (or one
    // rolling back in while the result shows) starts nothing.
    if (f->phase() != FreeModeManager::Phase::Roaming || f->leaving()) return;
    const int k = TriggerNbr;
    if (k < 1 || k > FreeModeManager::kPortals) {
        Log::Warning("Portal " + std::to_string(k) + " has no levels");
        return;
    }
    // Counters start at 1 and the base is one below the portal's first index in Levels: portal 2
    // at level 3 gives 3 + 7 = entry 10.
    const int c = FreeModeManager::PortalCounter(k);
    const int entry = c + FreeModeManager::PortalBase(k);
    if (entry < 0 || entry >= static_cast<int>(f->Levels.size())) {
        Log::Error("Portal " + std::to_string(k) + " level " + std::to_string(c) + " is missing from the lobby's levels");
        return;
    }
    // A level without a finish could never report completion, so it is refused while the lobby is
    // still untouched.
    if (f->Levels[static_cast<size_t>(entry)].LevelObject.endPoint.empty()) {
        Log::Error("Portal " + std::to_string(k) + " level " + std::to_string(c) + " has no finish; it is not opened");
        return;
    }
    oneTimeTrigger = true;

    SetActive(f->CarrierStartPoint, true);
    if (f->ui.LevelNo)
        if (GameObject* panel = f->ui.LevelNo->gameObject()->parentObject()) panel->SetActive(true);
    SetActive(f->ui.FlashImg, true);
    SetActive(f->TimeTravelParticle, true);
    if (f->drivingCamera) f->drivingCamera->gameObject()->SetActive(false);
    SetActive(f->sound.BGMusic, false);
    Play(*f, f->sound.PortalEnter);

    // OnComplete, the failure log and RetryPortalLevel read the portal number from here, so it
    // must be set before the level can end.
    GameManager::Instance().LobbyPortalNbr = k;
    if (f->ui.LevelNo) f->ui.LevelNo->text = std::to_string(c) + FreeModeManager::LabelSuffix(k);
    if (FirebaseAnalytics::Instance())
        FirebaseAnalytics::Event("lobbymode_level_start_" + std::to_string(c), "lobbymode_level_start_" + std::to_string(c),
                                 "start");

    // Leaves the Roaming phase before either routine starts, which shuts the other portals at
    // once.
    f->BeginTransfer(entry);
    Ref<GameObject> vehicle(other.attachedRigidbody()->gameObject());
    StartCoroutine(PlaceLevel(entry), "PlaceLevel");
    StartCoroutine(Transfer(vehicle, k <= 12), "Transfer");
}

// Not a coroutine itself: the body runs in full at the call, and only the returned placement
// routine is spread over frames.
Routine ActivateLevels::PlaceLevel(int entry) {
    if (!freemode) return {};
    currentLevelDataHandler = freemode->Levels[static_cast<size_t>(entry)].LevelObject;
    // The callbacks run in later frames, so they hold Refs and test them instead of using a bare
    // this.
    Ref<ActivateLevels> self(this);
    Ref<FreeModeManager> f = freemode;
    // The root's name matters: OnComplete finds the level to destroy by the name "Level".
    LayoutPlacement how;
    // At the scene root, at the origin: the layout's positions are world positions.
    how.makeRoot = [] { return GameObject::Create("Level"); };
    how.gatesUnderRoot = true;
    how.onGates = [self](GameObject* start, GameObject* finish) {
        if (!self) return;
        self->currentStart = start;
        self->currentEnd = finish;
    };
    how.onPlaced = [f, entry](GameObject* root) {
        if (f && f->onLevelPlaced) f->onLevelPlaced(root, entry);
    };
    return PlaceLayoutOverFrames(currentLevelDataHandler, std::move(how));
}

Routine ActivateLevels::Transfer(Ref<GameObject> vehicle, bool carrier) {
    if (!freemode) co_return;
    SetActive(freemode->ui.Controlls, false);
    co_await Wait::RealSeconds(1.0);

    // The scene can change during a wait, so the references are tested again after each one.
    if (!freemode || !vehicle) co_return;
    Rigidbody* rb = vehicle->GetComponent<Rigidbody>();
    if (rb) {
        // Speed and spin are cleared before the body is frozen, so the car does not shoot off when
        // it is released.
        rb->SetVelocity(Vec3::Zero());
        rb->SetAngularVelocity(Vec3::Zero());
        rb->isKinematic = true;
    }
    Ref<GameObject> point = carrier ? freemode->CarrierSpawnPoint : freemode->MountainClimbSpawnPoint;
    // Makes the level's start the reset point, so ResetPlayerCar no longer returns the car to the
    // lobby.
    freemode->FreemodelastSpawnPoint = point;
    if (point) {
        if (carrier) Log::Info("Set Carrier Position=" + point->name);
        vehicle->transform().SetPositionAndRotation(point->transform().position(), point->transform().rotation());
    }
    co_await Wait::RealSeconds(2.0);

    if (!freemode) co_return;
    SetActive(Ref<GameObject>(FirstChild(freemode->TimeTravelParticle.get())), true);
    co_await Wait::RealSeconds(2.0);

    if (!freemode) co_return;
    SetActive(freemode->TimeTravelParticle, false);
    SetActive(freemode->ui.Controlls, true);
    if (vehicle)
        if (Rigidbody* body = vehicle->GetComponent<Rigidbody>()) body->isKinematic = false;
    Play(*freemode, freemode->sound.TimeTravelOut);
    SetActive(freemode->sound.BGMusic, true);
    if (freemode->drivingCamera) freemode->drivingCamera->gameObject()->SetActive(true);
    // Comes after the camera is switched back on, because it snaps the camera to the car at its
    // new place.
    freemode->EndTransfer();
    // Last: the portal is part of the lobby and goes dark with it.
    SetActive(freemode->_Env, false);
}

}  // namespace orin
