#include "endless/lanes/lane_buttons.h"

#include "endless/gameplay_controller.h"
#include "platform/engine/engine.h"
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
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::P) || Input::GetGamepadButtonDown(GamepadButton::Start)) {
        if (gc->currentGameState == GameState::PLAYING) gc->PauseGame();
        else if (gc->currentGameState == GameState::PAUSED) gc->ResumeGame();
    }
}

}  // namespace orin
