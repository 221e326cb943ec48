/*
 * Turns the slider's value into a gear position and applies it to the active player car. Keys,
 * shoulder buttons and the handle all meet in the slider: Select only sets its value, and the
 * listener added by Wire then calls ChangeGear. gearDirection holds the position last applied and
 * decides whether a new value is a change.
 */
#include "parking/gear_selector.h"

#include <cmath>

#include "core/game_manager.h"
#include "parking/parking_game_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"

namespace orin {

void GearSelector::OnEnable() { Wire(); }

void GearSelector::Start() { Wire(); }

// Called from both OnEnable and Start, so a slider assigned between the two is still picked up;
// wired_ keeps the listener from being added twice.
void GearSelector::Wire() {
    if (Slider* s = gearSlider.get(); s && !wired_) {
        wired_ = true;
        Ref<GearSelector> self(this);
        s->onValueChanged.AddListener([self](float) {
            if (self) self->ChangeGear();
        });
    }
}

void GearSelector::Select(int position) {
    if (Slider* s = gearSlider.get()) s->SetValue(ValueOf(position));
}

void GearSelector::ChangeGear() {
    CarController* car = VehicleKit::activePlayerVehicle();
    Slider* s = gearSlider.get();
    if (!car || !s) return;
    // Rounds up to a position: 0 gives 0, 0.3 and 0.5 give 1, and 0.6 gives 2. The small
    // subtraction keeps a value a hair above 0 or 0.5 from jumping to the next position.
    int p = static_cast<int>(std::ceil(s->value() * 2.0f - 1e-4f));
    p = std::max(0, std::min(2, p));
    // A drag sends many values within one position; only crossing into another shifts the gear and
    // plays the sound.
    if (p == gearDirection) return;
    gearDirection = p;
    car->semiAutomaticGear = true;
    bool parking = GameManager::Instance().currentGameMode == GameMode::PARKING;
    ParkingGameController* pc = ParkingGameController::instance;
    auto shiftSound = [pc] {
        if (pc)
            if (AudioSource* a = pc->soundProps.gearShifSFX.get()) a->Play();
    };
    if (p == 0 || p == 2) {
        car->ChangeGear(p == 0 ? 0 : -1);
        car->NGear = false;
        if (parking) {
            if (GameObject* h = handPointer.get()) h->SetActive(false);
            // After a failed level or once completion has begun, the gear still changes but
            // control is not handed back.
            bool frozen = pc && (pc->levelFailedFlag || pc->completionStarted());
            if (!frozen) car->canControl = true;
            shiftSound();
        }
    } else {
        car->NGear = true;
        if (parking) {
            car->canControl = false;
            shiftSound();
        }
    }
}

void GearSelector::Update() {
    Slider* s = gearSlider.get();
    if (!s || !gameObject()->activeInHierarchy() || Time::timeScale() == 0) return;
    if (Input::GetKeyDown(Key::F)) Select(0);
    else if (Input::GetKeyDown(Key::N)) Select(1);
    else if (Input::GetKeyDown(Key::R)) Select(2);
    else if (Input::GetGamepadButtonDown(GamepadButton::RightShoulder)) Select(std::max(0, gearDirection - 1));
    else if (Input::GetGamepadButtonDown(GamepadButton::LeftShoulder)) Select(std::min(2, gearDirection + 1));
    // Let go of the handle: it settles on its position.
    bool dragging = Input::touchCount() > 0;
    if (wasDragging_ && !dragging) {
        // A handle let go at 0.3 counts as neutral and moves to 0.5, without notifying because the
        // gear is already in.
        float want = ValueOf(gearDirection);
        if (std::fabs(s->value() - want) > 1e-4f) s->SetValueWithoutNotify(want);
    }
    wasDragging_ = dragging;
}

}  // namespace orin
