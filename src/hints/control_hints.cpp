/*
 * Steps through a mode's hints one at a time and records in the preferences when the set is over.
 * Start switches the component off if there is nothing to show; otherwise Update waits until the
 * player can drive, opens the first hint through Show and moves on by use or by time. Running out
 * of hints and Dismiss both end in Finish, which stores the preference and stops the updates.
 */
#include "hints/control_hints.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/prefs.h"
#include "platform/engine/time.h"
#include "platform/ui/text.h"

namespace orin {

bool ControlHints::Done(const std::string& modeKey) { return Prefs::GetInt(PreferenceKey(modeKey), 0) == 1; }

std::string ControlHints::LineFor(const ControlHint& hint, InputKind kind) {
    // A touch hint without touch text falls through to the bound keys and pad controls.
    if (kind == InputKind::Touch && !hint.touchText.empty()) return hint.title + ": " + hint.touchText;
    std::string keys, pads;
    std::vector<std::string> padNames;
    for (Action a : hint.actions) {
        const ActionBinding& b = InputActions::Binding(a);
        for (Key k : b.keys) {
            if (k == Key::None) continue;
            std::string name = InputActions::KeyName(k);
            if (keys.find(name) != std::string::npos) continue;
            keys += (keys.empty() ? "" : " / ") + name;
        }
        if (b.pad != PadControl::None) {
            std::string name = InputActions::PadName(b.pad);
            if (pads.find(name) == std::string::npos) {
                pads += (pads.empty() ? "" : " / ") + name;
                padNames.push_back(name);
            }
        }
    }
    // Two directions of one stick read as the stick ("Left stick left / Left stick right").
    if (padNames.size() == 2) {
        // Cutting at the last space turns "Left stick left" into "Left stick". Both names must
        // give the same text and it must end in "stick", so two separate buttons stay listed one
        // by one.
        auto stick = [](const std::string& n) { return n.substr(0, n.rfind(' ')); };
        std::string a = stick(padNames[0]);
        if (a == stick(padNames[1]) && a.size() > 6 && a.compare(a.size() - 5, 5, "stick") == 0) pads = a;
    }
    if (kind == InputKind::Gamepad && !pads.empty()) return hint.title + ": " + pads;
    // Also reached by a gamepad player when none of the actions has a pad control; with no key
    // bound either, the touch text stands in.
    std::string line = hint.title + ": " + (keys.empty() ? hint.touchText : keys);
    if (!pads.empty()) line += "  (pad " + pads + ")";
    return line;
}

void ControlHints::Start() {
    if (GameObject* p = panel.get()) p->SetActive(false);
    // An empty list ends here without the preference being written.
    if (Done(modeKey) || hints.empty()) {
        finished_ = true;
        SetEnabled(false);  // nothing to do each frame
    }
}

// The index must be valid for hints. The line is built once, from the input kind used last, so a
// player who changes device sees the new names from the next hint on.
void ControlHints::Show(int index) {
    current_ = index;
    shownFor_ = 0;
    showing_ = true;
    if (GameObject* p = panel.get()) p->SetActive(true);
    if (Text* t = label.get()) t->text = LineFor(hints[static_cast<size_t>(index)], Input::lastInputKind());
    if (Text* c = counter.get()) c->text = std::to_string(index + 1) + "/" + std::to_string(hints.size());
}

void ControlHints::Update() {
    if (finished_) return;
    // Only while the player can drive, and never over the pause menu (the game's clock stopped).
    bool ready = (!readyToShow || readyToShow()) && Time::timeScale() > 0.0f;
    // Returning before the timer below keeps waiting time from counting; the same hint comes back
    // with the time it had left.
    if (!ready) {
        if (GameObject* p = panel.get(); p && p->activeSelf()) p->SetActive(false);
        return;
    }
    if (current_ < 0) {
        Show(0);
        return;
    }
    if (GameObject* p = panel.get(); p && !p->activeSelf()) p->SetActive(true);
    const ControlHint& h = hints[static_cast<size_t>(current_)];
    bool used = false;
    for (Action a : h.actions) used = used || InputActions::Pressed(a) || InputActions::Held(a);
    shownFor_ += Time::unscaledDeltaTime();
    // A hint stays long enough to be read even when the player already knows the control.
    if ((used && shownFor_ >= 1.5) || shownFor_ >= secondsEach) {
        if (current_ + 1 < static_cast<int>(hints.size())) Show(current_ + 1);
        else Finish();
    }
}

void ControlHints::Dismiss() { Finish(); }

// Ending on the first hint marks the whole mode as done, just as reading to the last one does.
void ControlHints::Finish() {
    finished_ = true;
    showing_ = false;
    if (GameObject* p = panel.get()) p->SetActive(false);
    Prefs::SetInt(PreferenceKey(modeKey), 1);
    SetEnabled(false);
}

}  // namespace orin
