#pragma once
// Rows and columns: the active children side by side (HorizontalLayoutGroup) or one under the
// other from the top (VerticalLayoutGroup), each keeping its own size along the line unless
// forceExpand shares the room out; controlCrossSize stretches them across. fitContent grows the
// group along the line to hold them all (a list inside a scroll view).
#include "platform/ui/layout_group.h"
#include "platform/ui/text_layout.h"

namespace orin {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool forceExpand = false;      // share the length out equally
    bool controlCrossSize = true;  // children fill the group across the line
    bool fitContent = false;

    void FitSize(const Rect2& parentRect) override;
    void ArrangeChildren(const Rect2& ownRect) override;
    void Awake() override;

protected:
    explicit LinearLayoutGroup(bool horizontal) : horizontal_(horizontal) {}

private:
    float PreferredLength() const;
    bool horizontal_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(true) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace orin
