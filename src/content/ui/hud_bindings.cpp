#include "content/ui/hud_bindings.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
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
    if (!controller) return;
    bool playing = GameManager::Instance().GameStatus.empty();
    if (Input::GetKeyDown(Key::Escape) && pauseMenu) {
        if (pauseMenu->activeSelf()) {
            pauseMenu->SetActive(false);
            controller->ResumeGame();
        } else if (playing) {
            pauseMenu->SetActive(true);
            controller->PauseGame();
        }
    }
    if (Input::GetKeyDown(Key::R) && playing && Time::timeScale() > 0) controller->ResetPlayerCar();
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
