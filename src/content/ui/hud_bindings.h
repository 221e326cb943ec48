#pragma once
// Small HUD helpers: a label kept showing a value each frame, and the level's pause and reset
// keys (Escape, the phone's back key, or the pause action opens and closes the pause menu; the
// reset action resets the car; the level pauses when the window loses the focus).
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Orin_GameController;
class Text;

class LabelBinding : public Component {
public:
    Ref<Text> label;
    std::function<std::string()> value;
    void Update() override;
};

class StuntKeys : public Component {
public:
    Ref<Orin_GameController> controller;
    Ref<GameObject> pauseMenu;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void Pause();
};

// Keeps `label` showing value() (set once now as well).
LabelBinding* BindLabel(Text* label, std::function<std::string()> value);
StuntKeys* AddPauseKey(GameObject* host, Orin_GameController& controller, GameObject* pauseMenu);

}  // namespace orin
