/*
 * Computes and applies a grid of equal cells for a group's active children. GridSize turns a child
 * count and the constraint into columns and rows, and both the height calculation and the
 * placement use it, so they agree as long as they are given the same width. FitSize writes the
 * group's own height, while ArrangeChildren overwrites the anchors, size and position of the
 * children.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace orin {

void GridLayoutGroup::Awake() { EnsureRectTransform(gameObject()); }

int GridLayoutGroup::ActiveChildCount() const {
    int n = 0;
    for (Transform* t : transform().children())
        if (t->gameObject()->activeSelf() && !t->gameObject()->DestroyRequested()) ++n;
    return n;
}

void GridLayoutGroup::GridSize(int n, float width, float height, int& cols, int& rows) const {
    float cw = std::max(1e-3f, cellSize.x + spacing.x), ch = std::max(1e-3f, cellSize.y + spacing.y);
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        rows = (n + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = (n + rows - 1) / rows;
    } else {
        // The last column has no gap after it, so one spacing is added back: width 320 with cells
        // of 100 and gaps of 10 gives 330 / 110 = 3 columns.
        float avail = width - padding.left - padding.right + spacing.x;
        cols = std::max(1, static_cast<int>(std::floor(avail / cw + 1e-3f)));
        rows = (n + cols - 1) / cols;
        (void)height;
        (void)ch;
    }
    // Fewer children than columns narrow the grid, so alignment works on the cells really used.
    cols = std::max(1, std::min(cols, std::max(1, n)));
    rows = std::max(n > 0 ? 1 : 0, rows);
}

float GridLayoutGroup::PreferredHeight(float width) const {
    int cols = 1, rows = 0;
    GridSize(ActiveChildCount(), width, 0, cols, rows);
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::FitSize(const Rect2& parentRect) {
    if (!fitContentHeight) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float width = rt->SizeInParent(parentRect).x;
    float h = PreferredHeight(width);
    // sizeDelta comes on top of the height the anchors span, so that span is taken off.
    rt->sizeDelta.y = h - parentRect.height * (rt->anchorMax.y - rt->anchorMin.y);
}

void GridLayoutGroup::ArrangeChildren(const Rect2& own) {
    int n = ActiveChildCount();
    if (n == 0) return;
    int cols = 1, rows = 1;
    GridSize(n, own.width, own.height, cols, rows);
    float gridW = cols * cellSize.x + (cols - 1) * spacing.x;
    float gridH = rows * cellSize.y + (rows - 1) * spacing.y;
    float availW = own.width - padding.left - padding.right, availH = own.height - padding.top - padding.bottom;
    // The alignment is read as a 3 by 3 table: value 5 gives column 2, row 1, which puts all the
    // spare width and half the spare height before the grid.
    int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    float startX = padding.left + (availW - gridW) * (col * 0.5f);
    float startY = padding.top + (availH - gridH) * (row * 0.5f);  // from the top edge, downwards
    int i = 0;
    for (Transform* t : transform().children()) {
        GameObject* g = t->gameObject();
        if (!g->activeSelf() || g->DestroyRequested()) continue;
        auto* rt = EnsureRectTransform(g);
        int cx = i % cols, cy = i / cols;
        if (constraint == Constraint::FixedRowCount) {
            // Columns fill first here: with 2 rows, child 2 goes to column 1, row 0.
            cx = i / rows;
            cy = i % rows;
        }
        float x = startX + cx * (cellSize.x + spacing.x);
        float y = startY + cy * (cellSize.y + spacing.y);
        rt->anchorMin = rt->anchorMax = {0, 1};  // measured from the upper-left corner
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {x + rt->pivot.x * cellSize.x, -(y + (1.0f - rt->pivot.y) * cellSize.y)};
        ++i;
    }
}

}  // namespace orin
