/*
 * Turns keys and pad buttons into calls on the bonus manager, the pause menu and the skip button.
 * Each frame the first matching case wins: captured input, a visible skip button, a dialog above
 * the menu, and only then pause and reset. Pause and Resume switch the menu and the manager's
 * clock and sound together.
 */
#include "stunt/bonus/bonus_keys.h"

#include "platform/engine/engine.h"
#include "platform/engine/input_actions.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/input_field.h"
#include "stunt/bonus/bonus_level_manager.h"

namespace orin {

bool BonusKeys::Driving() const {
    BonusLevelManager* m = manager.get();
    return m && m->HUD && m->HUD->activeInHierarchy() && !m->completed() && !m->async;
}

void BonusKeys::Pause() {
    // Driving() keeps a lost focus from opening the menu while the HUD is hidden, after completion
    // or during a scene change.
    if (!manager || !pauseMenu || pauseMenu->activeSelf() || !Driving()) return;
    pauseMenu->SetActive(true);
    manager->PauseGame();
}

void BonusKeys::Resume() {
    if (!manager || !pauseMenu || !pauseMenu->activeSelf()) return;
    pauseMenu->SetActive(false);
    manager->ResumeGame();
}

void BonusKeys::Update() {
    if (!manager || EventSystem::keysCaptured()) return;
    if (Button* skip = skipButton.get(); skip && skip->gameObject()->activeInHierarchy()) {
        bool press = Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Enter) ||
                     Input::GetGamepadButtonDown(GamepadButton::A) || Input::GetGamepadButtonDown(GamepadButton::B) ||
                     Input::GetGamepadButtonDown(GamepadButton::Start);
        if (press) skip->onClick.Invoke();
        // Leaving here keeps the Escape that skips the cut scene from also reaching the pause
        // toggle.
        return;
    }
    bool open = pauseMenu && pauseMenu->activeSelf();
    // A dialog over the pause menu (the controls page) answers its own back key.
    if (ModalPanel* top = ModalPanel::Top(); open && top && top->gameObject() != pauseMenu.get()) return;
    bool toggle = (Input::GetKeyDown(Key::Escape) && !InputField::AnyEditing()) || InputActions::Pressed(Action::Pause);
    bool back = open && Input::GetGamepadButtonDown(GamepadButton::B);
    if (toggle || back) {
        if (open) Resume();
        else if (!back) Pause();
    }
    // Driving() stays true under the pause menu, so the time scale check is what blocks a reset
    // there.
    if (InputActions::Pressed(Action::Reset) && Driving() && Time::timeScale() > 0) manager->ResetPlayerCar();
}

void BonusKeys::OnApplicationFocus(bool focused) {
    if (!focused) Pause();
}

}  // namespace orin
