/*
 * Collects input events between frames and turns them into states that stay steady for a whole
 * frame. Most Feed calls write to pending fields or event lists; BeginFrame saves the current
 * state as the previous one and then applies what is pending. The Down and Up queries compare
 * those two states, so BeginFrame has to run once per frame for a press to show for one frame.
 * Virtual axes, the screen size and the pad count and name skip the buffer and change at once.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/engine/input_actions.h"

namespace orin {

namespace {
struct PendingTouch { int id; TouchPhase phase; Vec2 pos; };
struct InputState {
    std::array<bool, static_cast<size_t>(Key::Count)> keys{}, prevKeys{};
    std::array<bool, static_cast<size_t>(Key::Count)> pendingKeys{};
    // Kept as an ordered list, since a plain flag would lose a press followed by a release before
    // the next frame.
    std::vector<std::pair<Key, bool>> keyEvents;
    std::array<bool, 3> mouse{}, prevMouse{}, pendingMouse{};
    std::vector<std::pair<int, bool>> mouseEvents;
    Vec2 mousePos, pendingMousePos;
    float scroll = 0, pendingScroll = 0;
    std::vector<Touch> touches;
    std::vector<PendingTouch> touchEvents;
    std::string text, pendingText;
    // pendingVButtons holds just the names set since the last frame; other names keep their state
    // in vButtons.
    std::map<std::string, bool> vButtons, prevVButtons, pendingVButtons;
    std::map<std::string, float> vAxes;
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> pad{}, prevPad{}, pendingPad{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> padAxes{}, prevPadAxes{}, pendingPadAxes{};
    int padCount = 0;
    std::string padName;
    // pendingKind is not cleared by BeginFrame, so the last kind lasts through frames without
    // input.
    InputKind kind = InputKind::None, pendingKind = InputKind::None;
    bool textWanted = false;
    Vec2 screen{1280, 720};
};
InputState& S() {
    static InputState s;
    return s;
}
size_t K(Key k) { return static_cast<size_t>(k); }
}  // namespace

bool Input::GetKey(Key k) { return S().keys[K(k)]; }
bool Input::GetKeyDown(Key k) { return S().keys[K(k)] && !S().prevKeys[K(k)]; }
bool Input::GetKeyUp(Key k) { return !S().keys[K(k)] && S().prevKeys[K(k)]; }
bool Input::anyKeyDown() {
    // Index 0 is Key::None, which is not a key, so the loop starts at 1.
    for (size_t i = 1; i < S().keys.size(); ++i)
        if (S().keys[i] && !S().prevKeys[i]) return true;
    return false;
}

bool Input::GetButton(const std::string& name) {
    // Uses find rather than the index operator, so asking about an unknown name adds no entry;
    // such a name reads as not pressed.
    auto it = S().vButtons.find(name);
    return it != S().vButtons.end() && it->second;
}
bool Input::GetButtonDown(const std::string& name) {
    auto it = S().vButtons.find(name);
    auto pt = S().prevVButtons.find(name);
    return it != S().vButtons.end() && it->second && !(pt != S().prevVButtons.end() && pt->second);
}
bool Input::GetButtonUp(const std::string& name) {
    auto it = S().vButtons.find(name);
    auto pt = S().prevVButtons.find(name);
    return !(it != S().vButtons.end() && it->second) && pt != S().prevVButtons.end() && pt->second;
}

float Input::GetAxis(const std::string& name) {
    auto& s = S();
    // The on-screen axis and the bound actions add up, so opposite inputs cancel. A virtual axis
    // of -0.4 with a steer right key held gives 0.6, and full right from both gives 2, clamped to
    // 1. Names other than Horizontal and Vertical use the virtual axis alone.
    float v = 0;
    auto it = s.vAxes.find(name);
    if (it != s.vAxes.end()) v += it->second;
    // The keys and pad controls bound to the driving actions (remappable).
    if (name == "Horizontal") v += InputActions::Value(Action::SteerRight) - InputActions::Value(Action::SteerLeft);
    else if (name == "Vertical") v += InputActions::Value(Action::Throttle) - InputActions::Value(Action::Brake);
    return std::clamp(v, -1.0f, 1.0f);
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    // An index outside the list gives a default Touch, which reads as finger 0 in phase Began, so
    // check touchCount first.
    return (i >= 0 && i < static_cast<int>(t.size())) ? t[static_cast<size_t>(i)] : Touch{};
}
// This refers to the live list, whose contents the next BeginFrame replaces; copy it to keep it
// longer.
const std::vector<Touch>& Input::touches() { return S().touches; }
Vec2 Input::mousePosition() { return S().mousePos; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouse[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && S().mouse[static_cast<size_t>(b)] && !S().prevMouse[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && !S().mouse[static_cast<size_t>(b)] && S().prevMouse[static_cast<size_t>(b)];
}
float Input::mouseScroll() { return S().scroll; }
const std::string& Input::inputString() { return S().text; }
bool Input::GetGamepadButton(GamepadButton b) { return S().pad[static_cast<size_t>(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) {
    return S().pad[static_cast<size_t>(b)] && !S().prevPad[static_cast<size_t>(b)];
}
bool Input::GetGamepadButtonUp(GamepadButton b) {
    return !S().pad[static_cast<size_t>(b)] && S().prevPad[static_cast<size_t>(b)];
}
float Input::GetGamepadAxis(GamepadAxis a, bool previous) {
    size_t i = static_cast<size_t>(a);
    // Count is a value of the enum too and would index one past the end.
    if (i >= S().padAxes.size()) return 0;
    return previous ? S().prevPadAxes[i] : S().padAxes[i];
}
int Input::gamepadCount() { return S().padCount; }
const std::string& Input::gamepadName() { return S().padName; }
bool Input::GetCtrl() { return GetKey(Key::LeftCtrl) || GetKey(Key::RightCtrl); }
bool Input::GetShift() { return GetKey(Key::LeftShift) || GetKey(Key::RightShift); }
bool Input::GetAlt() { return GetKey(Key::LeftAlt) || GetKey(Key::RightAlt); }
Vec2 Input::screenSize() { return S().screen; }
InputKind Input::lastInputKind() { return S().kind; }
// Both fields are set, because the next BeginFrame copies pendingKind over kind and would
// otherwise undo the change.
void Input::SetLastInputKind(InputKind k) { S().kind = S().pendingKind = k; }

namespace {
// Kept apart from InputState so that Input::Reset leaves the platform's handlers and the in-memory
// clipboard in place.
struct Hooks {
    std::function<void(float, float, float)> rumble;
    std::function<std::string()> getClip;
    std::function<void(const std::string&)> setClip;
    std::string clip;  // used while no platform clipboard is set
};
Hooks& H() {
    static Hooks h;
    return h;
}
}  // namespace

void Input::Rumble(float low, float high, float seconds) {
    // A zero or negative duration is dropped. A request for 5 seconds at strength 1.5 reaches the
    // handler as 2 seconds at strength 1.
    if (H().rumble && seconds > 0)
        H().rumble(std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f), std::min(seconds, 2.0f));
}
void Input::SetRumbleHandler(std::function<void(float, float, float)> handler) { H().rumble = std::move(handler); }
std::string Input::GetClipboardText() { return H().getClip ? H().getClip() : H().clip; }
void Input::SetClipboardText(const std::string& utf8) {
    if (H().setClip) H().setClip(utf8);
    else H().clip = utf8;
}
void Input::SetClipboardHandlers(std::function<std::string()> get, std::function<void(const std::string&)> set) {
    // Each direction is tested on its own, so passing an empty function brings that direction back
    // to the in-memory string.
    H().getClip = std::move(get);
    H().setClip = std::move(set);
}
void Input::SetTextInputWanted(bool on) { S().textWanted = on; }
bool Input::textInputWanted() { return S().textWanted; }

void Input::FeedKey(Key k, bool down) {
    // BeginFrame uses the key as an array index without a check, so Count must be stopped here.
    if (k == Key::None || k == Key::Count) return;
    S().keyEvents.emplace_back(k, down);
    // Letting go of a key does not make the keyboard the last used device; only a press does.
    if (down) S().pendingKind = InputKind::Keyboard;
}
void Input::FeedMouseMove(Vec2 pos) {
    // A step of 2 pixels or less still moves the pointer but does not change the last used kind.
    if (Vec2::Distance(pos, S().pendingMousePos) > 2.0f) S().pendingKind = InputKind::Mouse;
    S().pendingMousePos = pos;
}
void Input::FeedMouseButton(int button, bool down, Vec2 pos) {
    if (button < 0 || button >= 3) return;
    // A click carries its own position, so it lands in the right place even if no move event came
    // before it.
    S().pendingMousePos = pos;
    S().mouseEvents.emplace_back(button, down);
    S().pendingKind = InputKind::Mouse;
}
void Input::FeedScroll(float dy) {
    // Several wheel events can arrive in one frame; their sum becomes that frame's scroll.
    S().pendingScroll += dy;
    S().pendingKind = InputKind::Mouse;
}
void Input::FeedTouch(int id, TouchPhase phase, Vec2 pos) {
    S().touchEvents.push_back({id, phase, pos});
    S().pendingKind = InputKind::Touch;
}
void Input::FeedText(const std::string& utf8) { S().pendingText += utf8; }
void Input::FeedGamepadButton(GamepadButton b, bool down) {
    size_t i = static_cast<size_t>(b);
    if (i >= S().pendingPad.size()) return;
    S().pendingPad[i] = down;
    if (down) S().pendingKind = InputKind::Gamepad;
}
void Input::FeedGamepadAxis(int axis, float value) {
    // The finite test comes before the clamp because clamp would let NaN through.
    if (axis < 0 || axis >= static_cast<int>(GamepadAxis::Count) || !std::isfinite(value)) return;
    float v = std::clamp(value, -1.0f, 1.0f);
    S().pendingPadAxes[static_cast<size_t>(axis)] = v;
    if (std::fabs(v) > 0.4f) S().pendingKind = InputKind::Gamepad;  // not the resting drift of a stick
}
void Input::FeedGamepadConnected(int count, const std::string& name) {
    // A count of zero or less means no pad, and the name is emptied with it.
    S().padCount = std::max(0, count);
    S().padName = count > 0 ? name : std::string();
}
void Input::SetScreenSize(Vec2 size) { S().screen = size; }
void Input::SetVirtualButton(const std::string& name, bool down) { S().pendingVButtons[name] = down; }
void Input::SetVirtualAxis(const std::string& name, float value) { S().vAxes[name] = std::clamp(value, -1.0f, 1.0f); }

void Input::BeginFrame() {
    auto& s = S();
    // The old state has to be saved before the events are applied, or the Down and Up queries
    // would see no change.
    s.prevKeys = s.keys;
    // A key pressed and released between two frames still counts as a press this frame.
    std::array<bool, static_cast<size_t>(Key::Count)> releaseLater{};
    // For a key that was up last frame, a press then a release leaves it down now and puts the
    // release off. GetKeyDown is thus true this frame and GetKeyUp the next. The release of a key
    // already held last frame is applied at once.
    for (auto& [k, down] : s.keyEvents) {
        if (down) s.keys[K(k)] = true;
        else if (!s.prevKeys[K(k)] && s.keys[K(k)]) releaseLater[K(k)] = true;
        else s.keys[K(k)] = false;
    }
    // The list is emptied before the put-off releases are added, so they stand ahead of events fed
    // during the coming frame.
    s.keyEvents.clear();
    for (size_t i = 0; i < releaseLater.size(); ++i)
        if (releaseLater[i]) s.keyEvents.emplace_back(static_cast<Key>(i), false);

    s.prevMouse = s.mouse;
    // Mouse buttons follow the same rule as keys, with put-off releases carried to the next frame.
    std::vector<std::pair<int, bool>> laterMouse;
    for (auto& [b, down] : s.mouseEvents) {
        size_t bi = static_cast<size_t>(b);
        if (down) s.mouse[bi] = true;
        else if (!s.prevMouse[bi] && s.mouse[bi]) laterMouse.emplace_back(b, false);
        else s.mouse[bi] = false;
    }
    s.mouseEvents = laterMouse;
    // Kept for the movement of finger 0 further down, which is the new position minus this one.
    Vec2 oldMouse = s.mousePos;
    s.mousePos = s.pendingMousePos;
    s.scroll = s.pendingScroll;
    s.pendingScroll = 0;
    s.text = std::move(s.pendingText);
    // A moved-from string has no guaranteed content, so it is cleared before more text is
    // appended.
    s.pendingText.clear();
    s.prevVButtons = s.vButtons;
    for (auto& [k, v] : s.pendingVButtons) s.vButtons[k] = v;
    s.pendingVButtons.clear();
    s.prevPad = s.pad;
    s.pad = s.pendingPad;
    s.prevPadAxes = s.padAxes;
    s.padAxes = s.pendingPadAxes;
    s.kind = s.pendingKind;

    // Touches: drop ended ones, age the rest, apply events.
    std::vector<Touch> next;
    // An ended or canceled touch is therefore visible for one frame and dropped at the start of
    // the next. The others start out as Stationary with no movement, which stands unless an event
    // below changes it.
    for (auto& t : s.touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
            next.push_back(t);
        }
    for (auto& e : s.touchEvents) {
        auto it = std::find_if(next.begin(), next.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        // A Began for an id already in the list restarts that touch in place, so no id appears
        // twice.
        if (e.phase == TouchPhase::Began) {
            if (it == next.end()) next.push_back(Touch{e.id, e.pos, {}, TouchPhase::Began});
            else { it->phase = TouchPhase::Began; it->position = e.pos; }
        } else if (it != next.end()) {
            // Several moves in one frame add up: x going from 10 to 13 and then to 17 gives a
            // delta of 7.
            it->deltaPosition += e.pos - it->position;
            it->position = e.pos;
            // A touch that began this frame keeps the phase Began through later moves, so its
            // start is not missed; an end or cancel does replace it.
            if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
                it->phase = e.phase;
        }
    }
    s.touchEvents.clear();
    // The mouse acts as finger 0 when no real touch uses it.
    auto m = std::find_if(next.begin(), next.end(), [](const Touch& t) { return t.fingerId == 0; });
    bool left = s.mouse[0], prevLeft = s.prevMouse[0];
    // The touch added for the mouse joins the list like any other, so later frames find it by id
    // 0, move it with the pointer and end it on release. A finger 0 still in phase Began here came
    // from a touch event this frame, and a held mouse does not move it.
    if (left && !prevLeft && m == next.end()) next.push_back(Touch{0, s.mousePos, {}, TouchPhase::Began});
    else if (left && m != next.end() && m->phase != TouchPhase::Began) {
        m->deltaPosition = s.mousePos - oldMouse;
        m->position = s.mousePos;
        m->phase = (m->deltaPosition.Length() > 0) ? TouchPhase::Moved : TouchPhase::Stationary;
    } else if (!left && prevLeft && m != next.end()) {
        m->position = s.mousePos;
        m->phase = TouchPhase::Ended;
    }
    s.touches = std::move(next);
}

// Also puts the screen size back to 1280 by 720 and forgets pads, virtual controls and events not
// yet applied.
void Input::Reset() { S() = InputState{}; }

}  // namespace orin
