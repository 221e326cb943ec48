#pragma once
// Places the active children in a grid of equal cells, row by row from the upper left. With a
// fixed column count and fitContentHeight, the group's own height grows to hold every row
// (the content of a scrolling level grid).
#include "platform/ui/layout_group.h"
#include "platform/ui/text_layout.h"

namespace orin {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitContentHeight = false;

    void FitSize(const Rect2& parentRect) override;
    void ArrangeChildren(const Rect2& ownRect) override;
    // Columns and rows for n children in a rectangle this wide / high.
    void GridSize(int n, float width, float height, int& cols, int& rows) const;
    // The height all rows need.
    float PreferredHeight(float width) const;

    void Awake() override;

private:
    int ActiveChildCount() const;
};

}  // namespace orin
