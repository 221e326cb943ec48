#pragma once
// Keeps a panel inside the screen's safe area (clear of notches and rounded corners): its
// anchors follow the safe rectangle. The safe rectangle is in window pixels with the origin
// at the lower left; on the desktop it is the whole window unless one is simulated.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

namespace orin {

class SafeArea : public Component {
public:
    bool conformX = true;
    bool conformY = true;

    // The device's safe area (window pixels, origin lower left).
    static Rect2 ScreenSafeArea();
    // Simulates a device's safe area (tests, phone previews); width 0 restores the full window.
    static void SetSimulatedSafeArea(const Rect2& r);
    // Anchors that cover `area` of a screen; false when the screen is empty or the area is not
    // on it (then nothing should be changed).
    static bool AnchorsFor(const Rect2& area, Vec2 screen, Vec2& anchorMin, Vec2& anchorMax);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    // Applies the current safe area now.
    void Refresh();

private:
    Rect2 lastArea_{-1, -1, -1, -1};
    Vec2 lastScreen_{-1, -1};
};

}  // namespace orin
