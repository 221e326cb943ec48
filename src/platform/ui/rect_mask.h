#pragma once
// Clips the drawing and the pointer of everything below to this object's rectangle
// (scroll views). The clip is the rectangle's window-pixel bounding box.
#include "platform/engine/component.h"

namespace orin {

class RectMask : public Component {
public:
    void Awake() override;
};

}  // namespace orin
