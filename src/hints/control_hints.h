#pragma once
// First-drive hints: the first time a player drives in a mode, short lines show that mode's
// controls one after another (the keys and pad buttons the player has bound, or the on-screen
// controls when playing by touch). A hint moves on when the player uses what it shows, or after a
// few seconds; the whole set can be dismissed. Once done it never shows again for that mode (the
// preference "HintsShown_<mode>"); the pause menu's controls page shows the controls any time.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input_actions.h"
#include "platform/engine/object.h"

namespace orin {

class Text;

struct ControlHint {
    std::string title;             // "Accelerate"
    std::vector<Action> actions;   // the controls it teaches; using one of them moves on
    std::string touchText;         // what to tap or swipe on a touch screen
};

class ControlHints : public Component {
public:
    std::string modeKey;  // "stunt", "racing", "parking", "endless", "drawline"
    std::vector<ControlHint> hints;
    std::function<bool()> readyToShow;  // e.g. the car is under the player's control
    Ref<GameObject> panel;
    Ref<Text> label;
    Ref<Text> counter;  // "1/4"
    float secondsEach = 5.0f;

    static std::string PreferenceKey(const std::string& modeKey) { return "HintsShown_" + modeKey; }
    static bool Done(const std::string& modeKey);
    // The line for a hint as the player would read it now ("Accelerate: Up or W (pad RT)").
    static std::string LineFor(const ControlHint& hint, InputKind kind);

    void Start() override;
    void Update() override;
    void Dismiss();
    int current() const { return current_; }
    bool showing() const { return showing_; }

private:
    void Show(int index);
    void Finish();
    int current_ = -1;
    bool showing_ = false;
    bool finished_ = false;
    double shownFor_ = 0;
};

}  // namespace orin
