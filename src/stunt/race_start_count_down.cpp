// GCC 12 reports a false -Wrestrict on short string assignments inlined into coroutine frames.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "stunt/race_start_count_down.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "stunt/orin_game_controller.h"
#include "stunt/screen_fades.h"
#include "stunt/stunt_sounds.h"

namespace orin {

namespace {
// Runs once at static initialisation. The hook empties both providers on an engine reset, so a
// callback set for an earlier run is not called in the next one.
const bool kReset = [] {
    Engine::AddResetHook([] {
        RaceStartCountDown::BonusPlayerProvider() = nullptr;
        RaceStartCountDown::BonusManagerProvider() = nullptr;
    });
    return true;
}();
bool Bonus() { return GameManager::Instance().currentGameMode == GameMode::BONUS; }
}  // namespace

// The function-local static is built on first use, so a caller may assign a provider through the
// returned reference however early it runs.
std::function<GameObject*()>& RaceStartCountDown::BonusPlayerProvider() {
    (void)kReset;
    static std::function<GameObject*()> f;
    return f;
}

std::function<GameObject*()>& RaceStartCountDown::BonusManagerProvider() {
    static std::function<GameObject*()> f;
    return f;
}

// In the bonus level the controller object is replaced even when no provider is set, which leaves
// it null. In the other modes a reference that is already set survives when the search finds
// nothing.
void RaceStartCountDown::OnEnable() {
    if (Bonus()) {
        gameController = BonusManagerProvider() ? BonusManagerProvider()() : nullptr;
    } else if (auto* c = GameObject::FindObjectOfType<Orin_GameController>(true)) {
        gameController = c->gameObject();
    }
    if (countDownText) countDownText->text = "";
    if (hud) hud->SetActive(false);
    if (drivingCamera) drivingCamera->SetActive(false);
    if (GameManager::Instance().currentGameMode == GameMode::MULTIPLAYER) {
        DisableLights();  // the opponent card starts the countdown
        return;
    }
    // The active vehicle is looked up when this action runs at "GO!", not now, so control goes to
    // whichever car is active by then.
    StartCountDown([] { VehicleKit::SetControl(VehicleKit::activePlayerVehicle(), true); });
}

void RaceStartCountDown::StartCountDown(std::function<void()> OnComplete) {
    StartCoroutine(CountDown(std::move(OnComplete)), "CountDown");
}

// Null means there is no car yet or no controller to ask, so callers have to check the result
// before using it.
GameObject* RaceStartCountDown::Player() const {
    if (Bonus()) return BonusPlayerProvider() ? BonusPlayerProvider()() : nullptr;
    auto* c = gameController ? gameController->GetComponent<Orin_GameController>() : nullptr;
    return c ? c->player.get() : nullptr;
}

void RaceStartCountDown::MoveCamerasToPlayer() {
    GameObject* p = Player();
    if (!p || !countdownCamsContainer) return;
    countdownCamsContainer->transform().SetPositionAndRotation(p->transform().position(), p->transform().rotation());
}

// Only the first child is switched, so the lamp's own object stays visible while unlit. An object
// without children is passed over, as it has no lamp to switch.
void RaceStartCountDown::Light(GameObject* light, bool lit) {
    if (!light || light->transform().childCount() == 0) return;
    light->transform().GetChild(0)->gameObject()->SetActive(lit);
}

// Passing null hides all four images, because no existing image compares equal to null.
void RaceStartCountDown::ShowOnly(GameObject* image) {
    for (GameObject* g : {threeImage.get(), twoImage.get(), oneImage.get(), goImage.get()})
        if (g) g->SetActive(g == image);
}

void RaceStartCountDown::DisableLights() {
    for (GameObject* g : {redLight.get(), yellowLight.get(), greenLight.get()})
        if (g) g->SetActive(false);
    if (countDownText) countDownText->gameObject()->SetActive(false);
}

void RaceStartCountDown::DisableCountdownImages() { ShowOnly(nullptr); }

void RaceStartCountDown::DisableAllCountdownCameras() {
    for (Camera* c : {cam1.get(), cam2.get(), cam3.get()})
        if (c) c->gameObject()->SetActive(false);
}

// The waits add up to 0.2 + 3 + 0.5 + 3 + 0.5 + 3 + 0.5 = 10.7 seconds, which is kSecondsToGo;
// change a wait and that constant has to change with it.
Routine RaceStartCountDown::CountDown(std::function<void()> onComplete) {
    co_await Wait::RealSeconds(0.2);
    if (Bonus()) {
        if (GameObject* p = Player()) {
            if (countdownCamsContainer)
                countdownCamsContainer->transform().SetPositionAndRotation(p->transform().position(),
                                                                          p->transform().rotation());
            // A kinematic body ignores forces, so the bonus car could not be driven by physics
            // until this is cleared.
            if (auto* rb = p->GetComponent<Rigidbody>()) rb->isKinematic = false;
        }
    } else {
        MoveCamerasToPlayer();
    }
    ScreenFades::FadeFromBlack(this, 1.0f);
    DisableAllCountdownCameras();
    if (cam1) cam1->gameObject()->SetActive(true);
    for (GameObject* g : {redLight.get(), yellowLight.get(), greenLight.get()})
        if (g) g->SetActive(true);
    if (countDownText) countDownText->gameObject()->SetActive(true);
    DisableCountdownImages();
    Light(redLight.get(), true);
    Light(yellowLight.get(), false);
    Light(greenLight.get(), false);
    if (countDownText) countDownText->text = "3";
    if (threeImage) threeImage->SetActive(true);
    StuntSounds::Play(threeSfx);
    co_await Wait::Seconds(3);

    // The rig only copies the car's pose when asked and does not follow it, so it is placed again
    // here in case the car has moved since the first shot.
    ScreenFades::FadeInOut(this, 1.0f, 0.0f, [this] {
        MoveCamerasToPlayer();
        DisableAllCountdownCameras();
        if (cam2) cam2->gameObject()->SetActive(true);
    });
    co_await Wait::Seconds(0.5);
    // Red is not switched off: the lamps add up, one at "3", two at "2" and all three at "1",
    // until DisableLights hides them together.
    Light(yellowLight.get(), true);
    if (countDownText) countDownText->text = "2";
    ShowOnly(twoImage.get());
    StuntSounds::Play(twoSfx);
    co_await Wait::Seconds(3);

    ScreenFades::FadeInOut(this, 1.0f, 0.0f, [this] {
        DisableAllCountdownCameras();
        if (cam3) cam3->gameObject()->SetActive(true);
    });
    co_await Wait::Seconds(0.5);
    Light(greenLight.get(), true);
    if (countDownText) countDownText->text = "1";
    ShowOnly(oneImage.get());
    StuntSounds::Play(oneSfx);
    co_await Wait::Seconds(3);

    ScreenFades::FadeInOut(this, 1.0f, 0.0f, [this] {
        DisableAllCountdownCameras();
        if (drivingCamera) drivingCamera->SetActive(true);
    });
    co_await Wait::Seconds(0.5);
    if (countDownText) countDownText->text = "GO!";
    ShowOnly(goImage.get());
    if (hud) hud->SetActive(true);
    StuntSounds::Play(goSfx);
    // Repeats the switch given to the fade, so the driving camera is on and has its target before
    // control is handed over, whether or not that callback has run yet.
    DisableAllCountdownCameras();
    if (drivingCamera) {
        drivingCamera->SetActive(true);
        if (auto* cam = drivingCamera->GetComponent<CarCamera>()) cam->SetTarget(VehicleKit::activePlayerVehicle());
    }
    Invoke("DisableLights", [this] { DisableLights(); }, 1.0f);
    Invoke("DisableCountdownImages", [this] { DisableCountdownImages(); }, 1.5f);
    // Control is handed over before the clock starts. An empty action skips the whole block, so
    // OnPlayerGo is not called in that case either.
    if (onComplete) {
        onComplete();
        // The car is the player's now: the level's clock starts.
        if (!Bonus() && gameController)
            if (auto* c = gameController->GetComponent<Orin_GameController>()) c->OnPlayerGo();
    }
}

}  // namespace orin
