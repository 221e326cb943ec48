#pragma once
// Tells the player a scroll view holds more than it shows: a marker at the bottom edge while
// content lies below the view, one at the top while content lies above. Nothing shows when
// everything fits.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class ScrollRect;

class ScrollHint : public Component {
public:
    Ref<ScrollRect> scroll;
    Ref<GameObject> moreBelow;
    Ref<GameObject> moreAbove;

    void LateUpdate() override;
};

}  // namespace orin
