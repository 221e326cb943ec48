#include "endless/lanes/lane_buttons.h"

#include "endless/gameplay_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_actions.h"
#include "platform/ui/input_field.h"
#include "platform/ui/event_system.h"
#include "platform/ui/hold_button.h"

namespace orin {

void LaneButtons::Update() {
    auto down = [](const Ref<HoldButton>& b) { return b && b->isActiveAndEnabled() && b->isDown(); };
    Input::SetVirtualButton("LEFT", down(leftButton));
    Input::SetVirtualButton("RIGHT", down(rightButton));
}

void LaneButtons::OnDisable() {
    Input::SetVirtualButton("LEFT", false);
    Input::SetVirtualButton("RIGHT", false);
}

void EndlessKeys::Update() {
    GameplayController* gc = GameplayController::Instance();
    if (!gc) return;
    if (EventSystem* es = EventSystem::current()) es->keyboardNavigation = gc->currentGameState != GameState::PLAYING;
    if (EventSystem::keysCaptured()) return;  // a control is being remapped
    // Escape (the phone's back key) and the pause action pause and resume; pad B resumes.
    bool toggle = (Input::GetKeyDown(Key::Escape) && !InputField::AnyEditing()) || InputActions::Pressed(Action::Pause);
    bool back = Input::GetGamepadButtonDown(GamepadButton::B);
    if (gc->currentGameState == GameState::PLAYING && toggle) gc->PauseGame();
    else if (gc->currentGameState == GameState::PAUSED && (toggle || back)) gc->ResumeGame();
}

void EndlessKeys::OnApplicationFocus(bool focused) {
    // The player switched away mid-run: the run waits under the pause screen.
    GameplayController* gc = GameplayController::Instance();
    if (!focused && gc && gc->currentGameState == GameState::PLAYING) gc->PauseGame();
}

}  // namespace orin
