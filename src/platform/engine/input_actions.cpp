/*
 * Maps game actions to keys, pad controls and on-screen buttons, and reads, changes and stores
 * those bindings. One State holds them, filled from Prefs on the first access through Loaded() or
 * again by Reload. To read an action, ValueOf takes the strongest of its sources, for this frame
 * or the last, and Pressed and Released compare the two against a threshold. A rebind is first
 * checked for reserved controls and for clashes with other actions, and then the whole set is
 * written back to Prefs.
 */
#include "platform/engine/input_actions.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

namespace orin {

namespace {

constexpr const char* kPrefsKey = "InputBindings";
constexpr size_t kActions = static_cast<size_t>(Action::Count);

// The id is the key under which Store saves the action, so renaming one makes Load ignore what was
// saved under the old id.
struct ActionInfo {
    const char* id;
    const char* title;
    // A bit mask. Two actions may use the same key or pad control as long as their masks have no
    // bit in common.
    unsigned contexts;
    const char* virtualButton;  // the on-screen control's button, if any
    ActionBinding defaults;
};

constexpr unsigned kAll = kDriving | kOnFoot | kLanes | kDrawing;

const std::array<ActionInfo, kActions>& Infos() {
    // Rows must follow the order of the Action enum, because they are found by index. Steer left
    // and lane left can both default to Left and A only while their context masks share no bit;
    // the defaults are not checked for clashes when they are applied.
    static const std::array<ActionInfo, kActions> infos = {{
        {"throttle", "Accelerate", kAll, "Throttle", {{Key::Up, Key::W}, PadControl::RightTrigger}},
        {"brake", "Brake / reverse", kAll, "Brake", {{Key::Down, Key::S}, PadControl::LeftTrigger}},
        {"steer_left", "Steer left", kDriving | kOnFoot, "SteerLeft", {{Key::Left, Key::A}, PadControl::LeftStickLeft}},
        {"steer_right", "Steer right", kDriving | kOnFoot, "SteerRight", {{Key::Right, Key::D}, PadControl::LeftStickRight}},
        {"handbrake", "Handbrake", kDriving, "Handbrake", {{Key::Space, Key::None}, PadControl::X}},
        {"nitro", "Nitro", kDriving | kLanes, "NOS", {{Key::N, Key::LeftShift}, PadControl::A}},
        {"camera", "Change camera", kDriving | kOnFoot, "Camera", {{Key::C, Key::None}, PadControl::RightShoulder}},
        {"reset", "Reset car", kDriving | kDrawing, "Reset", {{Key::R, Key::None}, PadControl::Back}},
        {"pause", "Pause", kAll, "Pause", {{Key::P, Key::None}, PadControl::Start}},
        {"get_in", "Get in the car", kDriving | kOnFoot, "GetIn", {{Key::E, Key::F}, PadControl::Y}},
        {"lane_left", "Lane left", kLanes, "LaneLeft", {{Key::Left, Key::A}, PadControl::LeftStickLeft}},
        {"lane_right", "Lane right", kLanes, "LaneRight", {{Key::Right, Key::D}, PadControl::LeftStickRight}},
        {"draw", "Draw the road", kDrawing, "Draw", {{Key::None, Key::None}, PadControl::A}},
    }};
    return infos;
}

// An out-of-range value such as Action::Count reads the last row instead of running past the end.
const ActionInfo& Info(Action a) { return Infos()[std::min(static_cast<size_t>(a), kActions - 1)]; }

// The id is written to storage and must stay stable; the name is what KeyName returns and can be
// reworded, as with Escape and Esc.
struct KeyEntry { Key key; const char* id; const char* name; };
const std::vector<KeyEntry>& KeyTable() {
    static const std::vector<KeyEntry> t = [] {
        std::vector<KeyEntry> v;
        static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        // Relies on A to Z being consecutive in the Key enum: A plus 2 is C. The digits and F1 to
        // F12 below rely on the same.
        for (int i = 0; i < 26; ++i) v.push_back({static_cast<Key>(static_cast<int>(Key::A) + i), letters[i], letters[i]});
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < 10; ++i) v.push_back({static_cast<Key>(static_cast<int>(Key::Num0) + i), digits[i], digits[i]});
        static const char* fs[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        for (int i = 0; i < 12; ++i) v.push_back({static_cast<Key>(static_cast<int>(Key::F1) + i), fs[i], fs[i]});
        const KeyEntry rest[] = {
            {Key::Left, "Left", "Left"}, {Key::Right, "Right", "Right"}, {Key::Up, "Up", "Up"},
            {Key::Down, "Down", "Down"}, {Key::Space, "Space", "Space"}, {Key::Enter, "Enter", "Enter"},
            {Key::Escape, "Escape", "Esc"}, {Key::Backspace, "Backspace", "Backspace"},
            {Key::Delete, "Delete", "Delete"}, {Key::Tab, "Tab", "Tab"},
            {Key::LeftShift, "LeftShift", "Left Shift"}, {Key::RightShift, "RightShift", "Right Shift"},
            {Key::LeftCtrl, "LeftCtrl", "Left Ctrl"}, {Key::RightCtrl, "RightCtrl", "Right Ctrl"},
            {Key::LeftAlt, "LeftAlt", "Left Alt"}, {Key::RightAlt, "RightAlt", "Right Alt"},
            {Key::Home, "Home", "Home"}, {Key::End, "End", "End"}, {Key::PageUp, "PageUp", "Page Up"},
            {Key::PageDown, "PageDown", "Page Down"}, {Key::Insert, "Insert", "Insert"},
            {Key::Comma, "Comma", ","}, {Key::Period, "Period", "."}, {Key::Minus, "Minus", "-"},
            {Key::Equals, "Equals", "="}, {Key::Slash, "Slash", "/"}, {Key::Semicolon, "Semicolon", ";"},
            {Key::Quote, "Quote", "'"}, {Key::LeftBracket, "LeftBracket", "["}, {Key::RightBracket, "RightBracket", "]"},
        };
        // The table order matters to KeyPressedThisFrame, which returns the first match. Key::None
        // has no row: KeyId answers "None" for it, and KeyFromId turns that text back into
        // Key::None because nothing matches.
        for (const auto& e : rest) v.push_back(e);
        return v;
    }();
    return t;
}

struct PadEntry { PadControl pad; const char* id; const char* name; };
const std::array<PadEntry, static_cast<size_t>(PadControl::Count)>& PadTable() {
    // Rows must follow the PadControl enum, since PadName, PadId and PadPressedThisFrame go by
    // index. Unlike the key table, this one has a row for None.
    static const std::array<PadEntry, static_cast<size_t>(PadControl::Count)> t = {{
        {PadControl::None, "None", "-"}, {PadControl::A, "A", "A"}, {PadControl::B, "B", "B"},
        {PadControl::X, "X", "X"}, {PadControl::Y, "Y", "Y"}, {PadControl::Back, "Back", "Back"},
        {PadControl::Start, "Start", "Start"}, {PadControl::Guide, "Guide", "Guide"},
        {PadControl::LeftStick, "LeftStick", "Left stick press"}, {PadControl::RightStick, "RightStick", "Right stick press"},
        {PadControl::LeftShoulder, "LeftShoulder", "LB"}, {PadControl::RightShoulder, "RightShoulder", "RB"},
        {PadControl::DPadUp, "DPadUp", "D-pad up"}, {PadControl::DPadDown, "DPadDown", "D-pad down"},
        {PadControl::DPadLeft, "DPadLeft", "D-pad left"}, {PadControl::DPadRight, "DPadRight", "D-pad right"},
        {PadControl::LeftStickLeft, "LeftStickLeft", "Left stick left"},
        {PadControl::LeftStickRight, "LeftStickRight", "Left stick right"},
        {PadControl::LeftStickUp, "LeftStickUp", "Left stick up"},
        {PadControl::LeftStickDown, "LeftStickDown", "Left stick down"},
        {PadControl::RightStickLeft, "RightStickLeft", "Right stick left"},
        {PadControl::RightStickRight, "RightStickRight", "Right stick right"},
        {PadControl::RightStickUp, "RightStickUp", "Right stick up"},
        {PadControl::RightStickDown, "RightStickDown", "Right stick down"},
        {PadControl::LeftTrigger, "LeftTrigger", "LT"}, {PadControl::RightTrigger, "RightTrigger", "RT"},
    }};
    return t;
}

struct State {
    bool loaded = false;
    std::array<ActionBinding, kActions> bindings{};
};
// Gives the state as it is, without loading. Load, Store and the owner searches use it directly;
// other code should go through Loaded().
State& St() {
    static State s;
    return s;
}
// The constant exists to run this lambda at program start. The hook clears the loaded flag, so the
// first access after an engine reset reads Prefs again.
[[maybe_unused]] const bool kReset = [] {
    Engine::AddResetHook([] { St() = State{}; });
    return true;
}();

// These keys cannot be bound: BindKey refuses them and Load ignores them in stored data.
// PadControl::Guide gets the same treatment on the pad side.
bool ReservedKey(Key k) {
    return k == Key::Escape || k == Key::Enter || k == Key::Tab || k == Key::F11 || k == Key::LeftAlt ||
           k == Key::RightAlt;
}

bool Shares(Action a, Action b) { return (Info(a).contexts & Info(b).contexts) != 0; }

void Store() {
    auto& s = St();
    // If every binding equals its default, the stored entry is deleted instead of written. Someone
    // who has changed nothing then follows the built-in defaults, even if those are changed later.
    bool allDefault = true;
    nlohmann::json doc = nlohmann::json::object();
    for (size_t i = 0; i < kActions; ++i) {
        const ActionBinding& b = s.bindings[i];
        const ActionBinding& d = Infos()[i].defaults;
        if (b.keys != d.keys || b.pad != d.pad) allDefault = false;
        // With its defaults, the handbrake is saved as keys "Space" and "None" and pad "X". All
        // actions are written, not just the changed ones.
        doc[Infos()[i].id] = {{"keys", {InputActions::KeyId(b.keys[0]), InputActions::KeyId(b.keys[1])}},
                              {"pad", InputActions::PadId(b.pad)}};
    }
    if (allDefault) Prefs::DeleteKey(kPrefsKey);
    else Prefs::SetString(kPrefsKey, doc.dump());
}

// Whether a key or pad control is free for `a`, given the other bindings.
Action KeyOwner(Action a, Key k) {
    // Action::Count is the answer for a free key. None is free for everyone, so any number of
    // actions can have empty slots.
    if (k == Key::None) return Action::Count;
    for (size_t i = 0; i < kActions; ++i) {
        auto other = static_cast<Action>(i);
        // The action itself is skipped, so a key repeated in its own two slots is not found here;
        // BindKey and Load deal with that case themselves.
        if (other == a || !Shares(a, other)) continue;
        const auto& keys = St().bindings[i].keys;
        if (std::find(keys.begin(), keys.end(), k) != keys.end()) return other;
    }
    return Action::Count;
}

Action PadOwner(Action a, PadControl p) {
    if (p == PadControl::None) return Action::Count;
    for (size_t i = 0; i < kActions; ++i) {
        auto other = static_cast<Action>(i);
        if (other != a && Shares(a, other) && St().bindings[i].pad == p) return other;
    }
    return Action::Count;
}

void Load() {
    auto& s = St();
    // Set before the early returns below, so that missing or unreadable data still counts as
    // loaded, with the defaults in place, and is not parsed again on each access.
    s.loaded = true;
    for (size_t i = 0; i < kActions; ++i) s.bindings[i] = Infos()[i].defaults;
    if (!Prefs::HasKey(kPrefsKey)) return;
    // With exceptions turned off, bad text gives a discarded value, which is not an object and so
    // ends in the warning below.
    nlohmann::json doc = nlohmann::json::parse(Prefs::GetString(kPrefsKey), nullptr, false);
    if (!doc.is_object()) {
        Log::Warning("Stored controls could not be read; the default controls apply");
        return;
    }
    // Read every stored binding first, then keep only those that clash with nothing: a file
    // edited by hand cannot give one key two actions.
    std::array<ActionBinding, kActions> wanted = s.bindings;
    for (size_t i = 0; i < kActions; ++i) {
        auto it = doc.find(Infos()[i].id);
        if (it == doc.end() || !it->is_object()) continue;
        if (auto k = it->find("keys"); k != it->end() && k->is_array())
            for (size_t slot = 0; slot < 2 && slot < k->size(); ++slot)
                if ((*k)[slot].is_string()) {
                    // An unknown id, like "None", comes back as Key::None and empties the slot,
                    // while a reserved key is ignored and the slot keeps its default.
                    Key key = InputActions::KeyFromId((*k)[slot].get<std::string>());
                    if (!ReservedKey(key)) wanted[i].keys[slot] = key;
                }
        if (auto p = it->find("pad"); p != it->end() && p->is_string()) {
            PadControl pad = InputActions::PadFromId(p->get<std::string>());
            if (pad != PadControl::Guide) wanted[i].pad = pad;
        }
    }
    // Emptied first, so that KeyOwner and PadOwner see just the bindings accepted so far. The
    // earlier action in the enum then wins: if throttle and brake both ask for W, throttle keeps
    // it and that slot of brake stays empty.
    for (size_t i = 0; i < kActions; ++i) s.bindings[i] = ActionBinding{};
    bool dropped = false;
    for (size_t i = 0; i < kActions; ++i) {
        auto a = static_cast<Action>(i);
        for (size_t slot = 0; slot < 2; ++slot) {
            Key k = wanted[i].keys[slot];
            // The second slot must also differ from the first, since KeyOwner does not look at the
            // action's own keys. Two empty slots end in the else branch, where the test for None
            // keeps them from counting as dropped.
            if (KeyOwner(a, k) == Action::Count && (slot == 0 || k != s.bindings[i].keys[0])) s.bindings[i].keys[slot] = k;
            else dropped = dropped || k != Key::None;
        }
        // An empty pad binding is free for everyone, so it is accepted here and does not trigger
        // the warning.
        if (PadOwner(a, wanted[i].pad) == Action::Count) s.bindings[i].pad = wanted[i].pad;
        else dropped = true;
    }
    if (dropped) Log::Warning("Stored controls gave one key two actions; the clashing ones were left unbound");
}

State& Loaded() {
    // Loading waits for the first use, so Prefs is not read during static initialization.
    if (!St().loaded) Load();
    return St();
}

// Past the dead zone the stick's own travel counts, so a light touch steers lightly.
float Shape(float v, float deadZone) { return v <= deadZone ? 0.0f : std::min(1.0f, v); }

// Works out last frame's state from this frame's: the key is down now but was not just pressed, or
// it was just released.
bool KeyWasHeld(Key k) { return (Input::GetKey(k) && !Input::GetKeyDown(k)) || Input::GetKeyUp(k); }

// Returns 0 to 1 for this frame, or for the last one when previous is set. The action indexes the
// bindings directly, so it must not be Action::Count.
float ValueOf(Action a, bool previous) {
    const ActionBinding& b = Loaded().bindings[static_cast<size_t>(a)];
    float v = 0;
    // Typing in a text field drives nothing.
    if (!Input::textInputWanted())
        for (Key k : b.keys)
            if (k != Key::None && (previous ? KeyWasHeld(k) : Input::GetKey(k))) v = 1;
    // The strongest source counts and they do not add up: a half-pulled trigger at 0.5 together
    // with a held key gives 1. Text entry silences the keys alone; pad and on-screen controls
    // still work.
    v = std::max(v, InputActions::PadValue(b.pad, previous));
    if (const char* vb = Info(a).virtualButton) {
        bool held = Input::GetButton(vb);
        // The same reasoning as KeyWasHeld, applied to the virtual button.
        if (previous) held = (held && !Input::GetButtonDown(vb)) || Input::GetButtonUp(vb);
        if (held) v = 1;
    }
    return v;
}

// Above this an analogue control counts as held. A stick at 0.2 is past its dead zone and still
// steers through Value, but Held stays false.
constexpr float kHeld = 0.35f;

}  // namespace

float InputActions::Value(Action a) { return ValueOf(a, false); }
bool InputActions::Held(Action a) { return ValueOf(a, false) > kHeld; }
// Both values cover all sources of the action, so pressing W while Up already holds the throttle
// is not a second press. A stick going from 0.3 to 0.5 is one.
bool InputActions::Pressed(Action a) { return ValueOf(a, false) > kHeld && ValueOf(a, true) <= kHeld; }
bool InputActions::Released(Action a) { return ValueOf(a, false) <= kHeld && ValueOf(a, true) > kHeld; }
// Left and right held together cancel out to 0.
float InputActions::Steer() { return std::clamp(Value(Action::SteerRight) - Value(Action::SteerLeft), -1.0f, 1.0f); }

const ActionBinding& InputActions::Binding(Action a) { return Loaded().bindings[std::min(static_cast<size_t>(a), kActions - 1)]; }
const ActionBinding& InputActions::DefaultBinding(Action a) { return Info(a).defaults; }

// The checks run before any change, so every result other than Bound leaves the bindings and Prefs
// as they were. conflictWith is written only on Conflict and may be null.
BindResult InputActions::BindKey(Action a, int slot, Key k, Action* conflictWith) {
    if (a == Action::Count || slot < 0 || slot >= kKeySlots) return BindResult::Unchanged;
    auto& b = Loaded().bindings[static_cast<size_t>(a)];
    if (ReservedKey(k)) return BindResult::Reserved;
    // Tested before the owner search, so choosing the key a slot already has is no conflict.
    if (b.keys[static_cast<size_t>(slot)] == k) return BindResult::Unchanged;
    Action owner = KeyOwner(a, k);
    if (owner != Action::Count) {
        if (conflictWith) *conflictWith = owner;
        return BindResult::Conflict;
    }
    // The same key in both slots of one action is one binding: the other slot is cleared.
    if (k != Key::None && b.keys[static_cast<size_t>(1 - slot)] == k) b.keys[static_cast<size_t>(1 - slot)] = Key::None;
    // With throttle on Up and W, binding W to slot 0 leaves W and an empty slot. Binding Key::None
    // empties a slot, as None is neither reserved nor owned.
    b.keys[static_cast<size_t>(slot)] = k;
    Store();
    return BindResult::Bound;
}

BindResult InputActions::BindPad(Action a, PadControl p, Action* conflictWith) {
    if (a == Action::Count || p == PadControl::Count) return BindResult::Unchanged;
    auto& b = Loaded().bindings[static_cast<size_t>(a)];
    // Guide is the one pad control that cannot be bound. As in BindKey, a refusal changes nothing.
    if (p == PadControl::Guide) return BindResult::Reserved;
    if (b.pad == p) return BindResult::Unchanged;
    Action owner = PadOwner(a, p);
    if (owner != Action::Count) {
        if (conflictWith) *conflictWith = owner;
        return BindResult::Conflict;
    }
    b.pad = p;
    Store();
    return BindResult::Bound;
}

void InputActions::ResetToDefaults() {
    auto& s = Loaded();
    for (size_t i = 0; i < kActions; ++i) s.bindings[i] = Infos()[i].defaults;
    // No entry in Prefs already means the defaults, so deleting it is enough and Store is not
    // needed.
    Prefs::DeleteKey(kPrefsKey);
}

bool InputActions::IsDefault() {
    // Compares the bindings in memory, loading them first if needed, and not the stored text.
    auto& s = Loaded();
    for (size_t i = 0; i < kActions; ++i)
        if (s.bindings[i].keys != Infos()[i].defaults.keys || s.bindings[i].pad != Infos()[i].defaults.pad) return false;
    return true;
}

// Reads Prefs again even if already loaded, which is needed when the stored text was changed by
// something other than the methods here.
void InputActions::Reload() { Load(); }

unsigned InputActions::Contexts(Action a) { return Info(a).contexts; }
const char* InputActions::Id(Action a) { return Info(a).id; }
const char* InputActions::Title(Action a) { return Info(a).title; }

std::string InputActions::KeyName(Key k) {
    for (const auto& e : KeyTable())
        if (e.key == k) return e.name;
    // Reached for Key::None and for a key without a row in the table.
    return "-";
}
// The pointer refers to a string literal and stays valid for the whole run.
const char* InputActions::KeyId(Key k) {
    for (const auto& e : KeyTable())
        if (e.key == k) return e.id;
    return "None";
}
Key InputActions::KeyFromId(const std::string& id) {
    // The match is exact, including upper and lower case.
    for (const auto& e : KeyTable())
        if (id == e.id) return e.key;
    return Key::None;
}
std::string InputActions::PadName(PadControl p) {
    size_t i = static_cast<size_t>(p);
    // The bounds test covers PadControl::Count, which has no row.
    return i < PadTable().size() ? PadTable()[i].name : "-";
}
const char* InputActions::PadId(PadControl p) {
    size_t i = static_cast<size_t>(p);
    return i < PadTable().size() ? PadTable()[i].id : "None";
}
PadControl InputActions::PadFromId(const std::string& id) {
    for (const auto& e : PadTable())
        if (id == e.id) return e.pad;
    return PadControl::None;
}

// Turns a button, one direction of a stick or a trigger into a strength from 0 to 1, so callers
// can treat them alike.
float InputActions::PadValue(PadControl p, bool previous) {
    auto button = [&](GamepadButton b) {
        bool now = Input::GetGamepadButton(b);
        // Buttons offer no direct query for the last frame, so it is worked out from the press and
        // release edges; axes below take the previous flag directly.
        if (previous) now = (now && !Input::GetGamepadButtonDown(b)) || Input::GetGamepadButtonUp(b);
        return now ? 1.0f : 0.0f;
    };
    // The sign makes the wanted direction positive. With LeftX at -0.6, LeftStickLeft gives 0.6
    // and LeftStickRight gives 0.
    auto axis = [&](GamepadAxis a, float sign, float deadZone) {
        return Shape(Input::GetGamepadAxis(a, previous) * sign, deadZone);
    };
    // Dead zones: sticks get the larger one, while a trigger counts from just above 0.02.
    constexpr float kStick = 0.15f, kTrigger = 0.02f;
    switch (p) {
        case PadControl::None:
        case PadControl::Count: return 0;
        case PadControl::A: return button(GamepadButton::A);
        case PadControl::B: return button(GamepadButton::B);
        case PadControl::X: return button(GamepadButton::X);
        case PadControl::Y: return button(GamepadButton::Y);
        case PadControl::Back: return button(GamepadButton::Back);
        case PadControl::Start: return button(GamepadButton::Start);
        case PadControl::Guide: return button(GamepadButton::Guide);
        case PadControl::LeftStick: return button(GamepadButton::LeftStick);
        case PadControl::RightStick: return button(GamepadButton::RightStick);
        case PadControl::LeftShoulder: return button(GamepadButton::LeftShoulder);
        case PadControl::RightShoulder: return button(GamepadButton::RightShoulder);
        case PadControl::DPadUp: return button(GamepadButton::DPadUp);
        case PadControl::DPadDown: return button(GamepadButton::DPadDown);
        case PadControl::DPadLeft: return button(GamepadButton::DPadLeft);
        case PadControl::DPadRight: return button(GamepadButton::DPadRight);
        case PadControl::LeftStickLeft: return axis(GamepadAxis::LeftX, -1, kStick);
        case PadControl::LeftStickRight: return axis(GamepadAxis::LeftX, 1, kStick);
        // Stick y grows downwards, so up is the negative side.
        case PadControl::LeftStickUp: return axis(GamepadAxis::LeftY, -1, kStick);
        case PadControl::LeftStickDown: return axis(GamepadAxis::LeftY, 1, kStick);
        case PadControl::RightStickLeft: return axis(GamepadAxis::RightX, -1, kStick);
        case PadControl::RightStickRight: return axis(GamepadAxis::RightX, 1, kStick);
        case PadControl::RightStickUp: return axis(GamepadAxis::RightY, -1, kStick);
        case PadControl::RightStickDown: return axis(GamepadAxis::RightY, 1, kStick);
        case PadControl::LeftTrigger: return axis(GamepadAxis::LeftTrigger, 1, kTrigger);
        case PadControl::RightTrigger: return axis(GamepadAxis::RightTrigger, 1, kTrigger);
    }
    return 0;
}

// For a screen that waits for a new key. Reserved keys such as Escape are returned too, and
// BindKey is what refuses them. If two keys go down in one frame, the earlier table row wins.
Key InputActions::KeyPressedThisFrame() {
    for (const auto& e : KeyTable())
        if (Input::GetKeyDown(e.key)) return e.key;
    return Key::None;
}

PadControl InputActions::PadPressedThisFrame() {
    // Row 0 is None, so the search starts at 1.
    for (size_t i = 1; i < PadTable().size(); ++i) {
        auto p = static_cast<PadControl>(i);
        // Stricter than kHeld, so a control must be pushed past half way to be picked. A stick
        // going from 0.3 to 0.7 counts; one resting at 0.8 in both frames does not.
        if (PadValue(p) > 0.5f && PadValue(p, true) <= 0.5f) return p;
    }
    return PadControl::None;
}

}  // namespace orin
