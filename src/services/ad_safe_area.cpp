/*
 * Turns the area a panel may use, in pixels, into anchors given as fractions of the screen.
 * Refresh runs on enable and again in each LateUpdate, asks GetSafeArea for the current area, and
 * stops early while neither that area nor the screen size has changed. The shared Sim value
 * decides whether the area comes from the device or from the strip lists, so a change to it
 * reaches an enabled panel at its next Refresh.
 */
#include "services/ad_safe_area.h"

#include <cstdio>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_system.h"
#include "services/ad_safe_area_manager.h"

namespace orin {

SimDevice AdSafeArea::Sim = SimDevice::None;

namespace {
// Sim is static and outlives the panels, so a reset hook puts it back to None.
const bool kResetRegistered = [] {
    Engine::AddResetHook([] { AdSafeArea::Sim = SimDevice::None; });
    return true;
}();

bool Same(const Rect2& a, const Rect2& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void AdSafeArea::Awake() {
    (void)kResetRegistered;
    Panel = EnsureRectTransform(gameObject());
}

void AdSafeArea::OnEnable() {
    Refresh();
    if (auto* m = AdSafeAreaManager::Instance()) m->Register(this);
}

void AdSafeArea::OnDisable() {
    if (auto* m = AdSafeAreaManager::Instance()) m->Unregister(this);
}

void AdSafeArea::LateUpdate() { Refresh(); }

Rect2 AdSafeArea::GetSafeArea() const {
    Rect2 area = SafeArea::ScreenSafeArea();
    if (Sim == SimDevice::None) return area;
    Vec2 screen = UiSystem::ScreenSize();
    // While a strip is simulated, a portrait screen gets its full size with nothing cut out.
    if (screen.x < screen.y) return {0, 0, screen.x, screen.y};
    const auto& list = Sim == SimDevice::AdSpace_Bottom ? NSA_AdSpace_Bottom : NSA_AdSpace_Top;
    if (list.empty()) return area;
    const Rect2& r = list.front();
    // On a 1920 x 1080 screen the default bottom list gives y = 0.1388889 * 1080 = 150 and a
    // height of 930, which leaves the lowest 150 pixels free.
    return {r.x * screen.x, r.y * screen.y, r.width * screen.x, r.height * screen.y};
}

void AdSafeArea::Refresh() {
    Rect2 area = GetSafeArea();
    Vec2 screen = UiSystem::ScreenSize();
    if (Same(area, LastSafeArea) && screen == LastScreenSize) return;
    LastScreenSize = screen;
    // Stored before ConformX and ConformY widen the area, because the check above compares against
    // what GetSafeArea returns.
    LastSafeArea = area;
    safeArea = area;
    if (!ConformX) {
        area.x = 0;
        area.width = screen.x;
    }
    if (!ConformY) {
        area.y = 0;
        area.height = screen.y;
    }
    // Keeps a screen size of zero out of the divisions below.
    if (screen.x >= 1 && screen.y >= 1) {
        Vec2 mn{area.x / screen.x, area.y / screen.y};
        Vec2 mx{(area.x + area.width) / screen.x, (area.y + area.height) / screen.y};
        RectTransform* rt = Panel.get();
        if (rt && mn.x >= 0 && mn.y >= 0 && mx.x >= 0 && mx.y >= 0) {
            rt->anchorMin = mn;
            rt->anchorMax = mx;
        }
    }
    if (Logging) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "New safe area applied to %s: x=%g, y=%g, w=%g, h=%g on full extents w=%g, h=%g",
                      name().c_str(), area.x, area.y, area.width, area.height, screen.x, screen.y);
        Log::Info(buf);
    }
}

}  // namespace orin
