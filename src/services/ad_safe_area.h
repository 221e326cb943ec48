#pragma once
// Keeps an interface panel clear of the strip reserved for the banner: while a banner strip is
// simulated (AdSafeArea::Sim), the panel's anchors follow the first rectangle of the matching
// list (fractions of the screen) on a landscape screen; otherwise they follow the device's safe
// area. Panels register with AdSafeAreaManager while enabled.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"

namespace orin {

enum class SimDevice : int { None = 0, AdSpace_Bottom = 1, AdSpace_Top = 2 };

class AdSafeArea : public Component {
public:
    static SimDevice Sim;  // in force for every panel

    // x, y, width, height as fractions of the screen (y from the bottom). The bottom strip
    // keeps the area from 0.1388889 of the height upward; both span the whole width.
    std::vector<Rect2> NSA_AdSpace_Bottom{{0.0f, 0.1388889f, 1.0f, 0.8611111f}};
    std::vector<Rect2> NSA_AdSpace_Top{{0.0f, 0.0f, 1.0f, 0.8611111f}};
    Ref<RectTransform> Panel;
    Rect2 LastSafeArea{0, 0, 0, 0};
    Vec2 LastScreenSize{0, 0};
    bool ConformX = true;
    bool ConformY = true;
    bool Logging = false;
    Rect2 safeArea;  // pixels, origin lower left

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Window resizes are followed as they happen.
    void LateUpdate() override;
    void Refresh();

    // The area a panel should take now (pixels, origin lower left).
    Rect2 GetSafeArea() const;
};

}  // namespace orin
