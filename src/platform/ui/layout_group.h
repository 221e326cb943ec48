#pragma once
// Base of components that place their children (grids, rows, columns). The layout walk calls
// FitSize before the group's own rectangle is computed (to grow it around its children) and
// ArrangeChildren after, so both happen in the same frame.
#include "platform/engine/component.h"
#include "platform/ui/rect_transform.h"

namespace orin {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    virtual void FitSize(const Rect2& /*parentRect*/) {}
    virtual void ArrangeChildren(const Rect2& ownRect) = 0;
};

}  // namespace orin
