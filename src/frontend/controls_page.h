#pragma once
// The controls page: every game action with its two keys and its pad control, grouped by where
// it is used (driving, the career driver on foot, the endless run, draw line) and the fixed menu
// keys. Choosing a cell waits for a key (or pad control) and binds it through the input actions;
// a key another action of the same mode already uses is refused with a message. RESET TO
// DEFAULTS puts every binding back. Opened from the settings window and the pause menu.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input_actions.h"
#include "platform/engine/object.h"

namespace orin {

class Button;
class Text;
class Toggle;

class ControlsPage : public Component {
public:
    struct Row {
        Action action = Action::Throttle;
        // Key 1, key 2, pad.
        std::array<Ref<Button>, 3> cells;
        std::array<Ref<Text>, 3> labels;
    };
    std::vector<Row> rows;
    Ref<Text> messageText;
    Ref<Text> promptText;   // "Press a key for ..." while waiting
    Ref<Toggle> touchControlsToggle;  // "TouchControls": always show the on-screen controls

    // Shows every binding as it stands.
    void Refresh();
    // Waits for a key (slot 0 or 1) or a pad control (slot 2) for the action.
    void BeginCapture(Action a, int slot);
    void CancelCapture();
    bool capturing() const { return capturing_; }
    void ResetToDefaults();
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // "W", "Left Shift", "-" for none.
    static std::string CellText(Action a, int slot);

private:
    void Finish(BindResult r, Action a, Action other, const std::string& what);
    void Message(const std::string& text, bool error);
    bool capturing_ = false;
    Action captureAction_ = Action::Throttle;
    int captureSlot_ = 0;
    int64_t captureFrame_ = -1;
    float captureTime_ = 0;
};

}  // namespace orin
