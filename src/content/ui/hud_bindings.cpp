#include "content/ui/hud_bindings.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_actions.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "stunt/orin_game_controller.h"

namespace orin {

void LabelBinding::Update() {
    if (label && value) {
        std::string v = value();
        if (label->text != v) label->text = std::move(v);
    }
}

void StuntKeys::Update() {
    if (!controller || EventSystem::keysCaptured()) return;  // a control is being remapped
    bool playing = GameManager::Instance().GameStatus.empty();
    bool open = pauseMenu && pauseMenu->activeSelf();
    // A dialog over the pause menu (the controls page) answers its own back key.
    if (ModalPanel* top = ModalPanel::Top(); open && top && top->gameObject() != pauseMenu.get()) return;
    // Escape (the phone's back key) and the pause action open and close the pause menu; pad B
    // closes it like the back key does.
    bool toggle = (Input::GetKeyDown(Key::Escape) && !InputField::AnyEditing()) || InputActions::Pressed(Action::Pause);
    bool back = open && Input::GetGamepadButtonDown(GamepadButton::B);
    if (pauseMenu && (toggle || back)) {
        if (open) {
            pauseMenu->SetActive(false);
            controller->ResumeGame();
        } else if (playing && !back) {
            Pause();
        }
    }
    if (InputActions::Pressed(Action::Reset) && playing && Time::timeScale() > 0) controller->ResetPlayerCar();
}

void StuntKeys::Pause() {
    if (!controller || !pauseMenu || pauseMenu->activeSelf()) return;
    pauseMenu->SetActive(true);
    controller->PauseGame();
}

void StuntKeys::OnApplicationFocus(bool focused) {
    // The player switched away mid-level: the level waits under the pause menu.
    if (!focused && GameManager::Instance().GameStatus.empty()) Pause();
}

LabelBinding* BindLabel(Text* label, std::function<std::string()> value) {
    if (!label) return nullptr;
    auto* b = label->gameObject()->AddComponent<LabelBinding>();
    b->label = label;
    b->value = std::move(value);
    if (b->value) label->text = b->value();
    return b;
}

StuntKeys* AddPauseKey(GameObject* host, Orin_GameController& controller, GameObject* pauseMenu) {
    auto* k = host->AddComponent<StuntKeys>();
    k->controller = &controller;
    k->pauseMenu = pauseMenu;
    return k;
}

}  // namespace orin
