/*
 * Builds the hint strip and the ControlHints component that drives it. The visible bar sits on the
 * canvas, while the component lives on an object of its own and receives the bar, its two texts,
 * the mode's hints and the caller's readiness test. The bar starts hidden and the close button
 * dismisses the hints.
 */
#include "content/ui/control_hints_panel.h"

#include "content/frontend_widgets.h"
#include "hints/control_hints.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/vehicle/car_controller.h"

namespace orin::content {

namespace {
// A mode without a list of its own, "stunt" among them, falls through to the five general driving
// hints; "racing" adds the handbrake as a sixth. The last string of an entry words the control for
// touch.
std::vector<ControlHint> HintsFor(const std::string& mode) {
    if (mode == "endless")
        return {{"Change lane", {Action::LaneLeft, Action::LaneRight}, "swipe left or right"},
                {"Boost when the bolt bar is full", {Action::Nitro}, "tap BOOST"}};
    if (mode == "drawline")
        return {{"Draw the road", {Action::Draw}, "drag a finger from the car to the flag"},
                {"The car drives off as soon as you let go", {}, "lift your finger"}};
    if (mode == "parking")
        return {{"Gear: drive, neutral or reverse", {Action::Brake}, "slide the gear lever"},
                {"Accelerate gently", {Action::Throttle}, "hold the right pedal"},
                {"Steer", {Action::SteerLeft, Action::SteerRight}, "turn the wheel"},
                {"Change the camera", {Action::Camera}, "tap the camera button"}};
    std::vector<ControlHint> drive = {{"Accelerate", {Action::Throttle}, "hold the right pedal"},
                                      {"Steer", {Action::SteerLeft, Action::SteerRight}, "turn the wheel or tap the arrows"},
                                      {"Brake and reverse", {Action::Brake}, "hold the left pedal"},
                                      {"Nitro", {Action::Nitro}, "tap NOS"},
                                      {"Back on the road", {Action::Reset}, "tap the reset button"}};
    if (mode == "racing") drive.push_back({"Drift round tight bends", {Action::Handbrake}, "hold HB"});
    return drive;
}
}  // namespace

// Looks the car up afresh on each call, so a car that appears or is swapped later is still found.
// The answer is false with no tagged car, no CarController on it, or control switched off.
bool PlayerCarDrivable() {
    GameObject* car = GameObject::FindWithTag("Player");
    auto* controller = car ? car->GetComponent<CarController>() : nullptr;
    return controller && controller->canControl;
}

ControlHints* BuildControlHints(GameObject* canvas, const std::string& mode, std::function<bool()> readyToShow,
                               float y) {
    Image* bar = ui::CreatePanel(canvas, "ControlHints", Color::RGB255(12, 18, 38, 225), {760, 64}, 32);
    ui::Place(bar->gameObject(), {0.5f, 1}, {0, y}, {760, 64});
    // The bar and its texts let touches through to the game controls; the close button is what
    // should catch them.
    bar->raycastTarget = false;
    Text* count = ui::CreateText(bar->gameObject(), "Counter", "", 18, Palette::muted, TextAnchor::MiddleCenter,
                                 FontStyle::Bold, {60, 40});
    ui::Place(count->gameObject(), {0, 0.5f}, {44, 0}, {60, 40});
    count->raycastTarget = false;
    Text* line = ui::CreateText(bar->gameObject(), "Hint", "", 24, Color::White(), TextAnchor::MiddleCenter,
                                FontStyle::Bold, {600, 48});
    ui::Place(line->gameObject(), {0.5f, 0.5f}, {0, 0}, {600, 48});
    line->horizontalOverflow = HorizontalWrapMode::Overflow;
    // A long hint shrinks from size 24 down to 12 to fit its box.
    line->resizeTextForBestFit = true;
    line->resizeTextMaxSize = 24;
    line->resizeTextMinSize = 12;
    line->raycastTarget = false;
    Button* close = ui::CreateIconButton(bar->gameObject(), "CloseHints", Sprites::Cross(), Palette::navyLight, 44);
    ui::Place(close->gameObject(), {1, 0.5f}, {-36, 0}, {44, 44});

    // Kept apart from the bar, so that hiding the bar does not also switch off the component.
    GameObject* host = GameObject::Create("ControlHints_" + mode);
    // The host stays inactive while the fields are filled in, so the component does not wake up
    // before its hints, panel and labels are set.
    host->SetActive(false);
    auto* hints = host->AddComponent<ControlHints>();
    hints->modeKey = mode;
    hints->hints = HintsFor(mode);
    hints->readyToShow = std::move(readyToShow);
    hints->panel = bar->gameObject();
    hints->label = line;
    hints->counter = count;
    host->SetActive(true);
    // The button holds a plain pointer, so the host has to live as long as the strip can be
    // clicked.
    OnClick(close, [hints] { hints->Dismiss(); });
    bar->gameObject()->SetActive(false);
    return hints;
}

}  // namespace orin::content
