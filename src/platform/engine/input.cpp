#include "platform/engine/input.h"

#include <algorithm>
#include <array>
#include <map>

namespace orin {

namespace {
struct PendingTouch { int id; TouchPhase phase; Vec2 pos; };
struct InputState {
    std::array<bool, static_cast<size_t>(Key::Count)> keys{}, prevKeys{};
    std::array<bool, static_cast<size_t>(Key::Count)> pendingKeys{};
    std::vector<std::pair<Key, bool>> keyEvents;
    std::array<bool, 3> mouse{}, prevMouse{}, pendingMouse{};
    std::vector<std::pair<int, bool>> mouseEvents;
    Vec2 mousePos, pendingMousePos;
    float scroll = 0, pendingScroll = 0;
    std::vector<Touch> touches;
    std::vector<PendingTouch> touchEvents;
    std::string text, pendingText;
    std::map<std::string, bool> vButtons, prevVButtons, pendingVButtons;
    std::map<std::string, float> vAxes;
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> pad{}, prevPad{}, pendingPad{};
    std::array<float, 4> padAxes{};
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
    for (size_t i = 1; i < S().keys.size(); ++i)
        if (S().keys[i] && !S().prevKeys[i]) return true;
    return false;
}

bool Input::GetButton(const std::string& name) {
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
    float v = 0;
    auto it = s.vAxes.find(name);
    if (it != s.vAxes.end()) v += it->second;
    if (name == "Horizontal") {
        if (s.keys[K(Key::Left)] || s.keys[K(Key::A)]) v -= 1;
        if (s.keys[K(Key::Right)] || s.keys[K(Key::D)]) v += 1;
        if (std::abs(s.padAxes[0]) > 0.15f) v += s.padAxes[0];
    } else if (name == "Vertical") {
        if (s.keys[K(Key::Up)] || s.keys[K(Key::W)]) v += 1;
        if (s.keys[K(Key::Down)] || s.keys[K(Key::S)]) v -= 1;
        v += s.padAxes[2] - s.padAxes[3];
        if (std::abs(s.padAxes[1]) > 0.15f) v -= s.padAxes[1];
    }
    return std::clamp(v, -1.0f, 1.0f);
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    return (i >= 0 && i < static_cast<int>(t.size())) ? t[static_cast<size_t>(i)] : Touch{};
}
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
Vec2 Input::screenSize() { return S().screen; }

void Input::FeedKey(Key k, bool down) { S().keyEvents.emplace_back(k, down); }
void Input::FeedMouseMove(Vec2 pos) { S().pendingMousePos = pos; }
void Input::FeedMouseButton(int button, bool down, Vec2 pos) {
    if (button < 0 || button >= 3) return;
    S().pendingMousePos = pos;
    S().mouseEvents.emplace_back(button, down);
}
void Input::FeedScroll(float dy) { S().pendingScroll += dy; }
void Input::FeedTouch(int id, TouchPhase phase, Vec2 pos) { S().touchEvents.push_back({id, phase, pos}); }
void Input::FeedText(const std::string& utf8) { S().pendingText += utf8; }
void Input::FeedGamepadButton(GamepadButton b, bool down) { S().pendingPad[static_cast<size_t>(b)] = down; }
void Input::FeedGamepadAxis(int axis, float value) {
    if (axis >= 0 && axis < 4) S().padAxes[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}
void Input::SetScreenSize(Vec2 size) { S().screen = size; }
void Input::SetVirtualButton(const std::string& name, bool down) { S().pendingVButtons[name] = down; }
void Input::SetVirtualAxis(const std::string& name, float value) { S().vAxes[name] = std::clamp(value, -1.0f, 1.0f); }

void Input::BeginFrame() {
    auto& s = S();
    s.prevKeys = s.keys;
    // A key pressed and released between two frames still counts as a press this frame.
    std::array<bool, static_cast<size_t>(Key::Count)> releaseLater{};
    for (auto& [k, down] : s.keyEvents) {
        if (down) s.keys[K(k)] = true;
        else if (!s.prevKeys[K(k)] && s.keys[K(k)]) releaseLater[K(k)] = true;
        else s.keys[K(k)] = false;
    }
    s.keyEvents.clear();
    for (size_t i = 0; i < releaseLater.size(); ++i)
        if (releaseLater[i]) s.keyEvents.emplace_back(static_cast<Key>(i), false);

    s.prevMouse = s.mouse;
    std::vector<std::pair<int, bool>> laterMouse;
    for (auto& [b, down] : s.mouseEvents) {
        size_t bi = static_cast<size_t>(b);
        if (down) s.mouse[bi] = true;
        else if (!s.prevMouse[bi] && s.mouse[bi]) laterMouse.emplace_back(b, false);
        else s.mouse[bi] = false;
    }
    s.mouseEvents = laterMouse;
    Vec2 oldMouse = s.mousePos;
    s.mousePos = s.pendingMousePos;
    s.scroll = s.pendingScroll;
    s.pendingScroll = 0;
    s.text = std::move(s.pendingText);
    s.pendingText.clear();
    s.prevVButtons = s.vButtons;
    for (auto& [k, v] : s.pendingVButtons) s.vButtons[k] = v;
    s.pendingVButtons.clear();
    s.prevPad = s.pad;
    s.pad = s.pendingPad;

    // Touches: drop ended ones, age the rest, apply events.
    std::vector<Touch> next;
    for (auto& t : s.touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
            next.push_back(t);
        }
    for (auto& e : s.touchEvents) {
        auto it = std::find_if(next.begin(), next.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        if (e.phase == TouchPhase::Began) {
            if (it == next.end()) next.push_back(Touch{e.id, e.pos, {}, TouchPhase::Began});
            else { it->phase = TouchPhase::Began; it->position = e.pos; }
        } else if (it != next.end()) {
            it->deltaPosition += e.pos - it->position;
            it->position = e.pos;
            if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
                it->phase = e.phase;
        }
    }
    s.touchEvents.clear();
    // The mouse acts as finger 0 when no real touch uses it.
    auto m = std::find_if(next.begin(), next.end(), [](const Touch& t) { return t.fingerId == 0; });
    bool left = s.mouse[0], prevLeft = s.prevMouse[0];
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

void Input::Reset() { S() = InputState{}; }

}  // namespace orin
