/*
 * Turns a safe rectangle in pixels into anchor fractions on the object's RectTransform. Refresh
 * reads the screen size and the area, compares both with the last pair it saw, and passes a
 * changed area through the conform switches to AnchorsFor. The simulated rectangle is one static
 * shared by all instances, and an engine reset hook empties it.
 */
#include "platform/ui/safe_area.h"

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_system.h"

namespace orin {

namespace {
Rect2& Simulated() {
    static Rect2 r{0, 0, 0, 0};
    return r;
}
[[maybe_unused]] const bool kReset = [] {
    Engine::AddResetHook([] { Simulated() = {0, 0, 0, 0}; });
    return true;
}();
}  // namespace

Rect2 SafeArea::ScreenSafeArea() {
    Vec2 s = UiSystem::ScreenSize();
    const Rect2& sim = Simulated();
    if (sim.width > 0 && sim.height > 0) return sim;
    return {0, 0, s.x, s.y};
}

void SafeArea::SetSimulatedSafeArea(const Rect2& r) { Simulated() = r; }

bool SafeArea::AnchorsFor(const Rect2& a, Vec2 screen, Vec2& mn, Vec2& mx) {
    if (screen.x < 1 || screen.y < 1) return false;
    // An area of {0, 100, 1000, 1800} on a 1000 x 2000 screen gives anchors (0, 0.05) and (1,
    // 0.95).
    Vec2 lo{a.x / screen.x, a.y / screen.y};
    Vec2 hi{(a.x + a.width) / screen.x, (a.y + a.height) / screen.y};
    if (lo.x < 0 || lo.y < 0 || hi.x < 0 || hi.y < 0) return false;
    mn = lo;
    mx = hi;
    return true;
}

void SafeArea::Awake() { EnsureRectTransform(gameObject()); }
void SafeArea::OnEnable() { Refresh(); }
void SafeArea::LateUpdate() { Refresh(); }

void SafeArea::Refresh() {
    Vec2 screen = UiSystem::ScreenSize();
    Rect2 area = ScreenSafeArea();
    if (area.x == lastArea_.x && area.y == lastArea_.y && area.width == lastArea_.width &&
        area.height == lastArea_.height && screen == lastScreen_)
        return;
    // Stored before the conform switches alter the area; storing the altered one would make the
    // comparison above fail every frame.
    lastArea_ = area;
    lastScreen_ = screen;
    if (!conformX) { area.x = 0; area.width = screen.x; }
    if (!conformY) { area.y = 0; area.height = screen.y; }
    Vec2 mn, mx;
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !AnchorsFor(area, screen, mn, mx)) return;
    rt->anchorMin = mn;
    rt->anchorMax = mx;
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
}

}  // namespace orin
