/*
 * Places UI objects under the fixture's canvas and checks where they land on the screen: anchored
 * panels, scaled canvases, grids, stacked rows, the safe area and a scroll list's marks. Most
 * tests set anchors, offsets and sizes in canvas units with y up, then read ScreenRect, which is
 * in window pixels with y down, so an expected top edge is counted from the window's top. The
 * window size and the simulated safe area are set through static calls rather than on the objects,
 * so each is set before the rectangles that depend on it are read. Tests whose result is settled
 * during a frame call Step first.
 */
#include <gtest/gtest.h>

#include "platform/ui/grid_layout_group.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "ui/ui_test_support.h"

using namespace orin;
using orin::testing::UiTest;

namespace {

// The tolerance is in pixels and applies to each of the four numbers alone, so a failure names the
// edge or size that is off.
void ExpectRect(const UiRect& r, float x, float y, float w, float h, float tol = 0.05f) {
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.w, w, tol);
    EXPECT_NEAR(r.h, h, tol);
}

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchorsKeepPanelCornersAtEveryWindowSize) {
    GameObject* panel = ui::CreateObject(canvas, "Panel");
    // Opposite margins are equal, so the panel loses 80 units of width and 60 of height.
    ui::Stretch(panel, 40, 30, 40, 30);  // canvas units from each edge
    GameObject* badge = ui::CreateObject(panel, "Badge");
    // With anchor and pivot both at the upper right, {-20, -20} moves the badge's own corner left
    // and down from the panel's corner.
    ui::Place(badge, {1, 1}, {-20, -20}, {100, 50}, {1, 1});  // upper-right corner of the panel
    GameObject* middle = ui::CreateObject(panel, "Middle");
    auto* mrt = ui::Rt(middle);
    // With the anchors apart and sizeDelta zero, the size comes from the anchors alone: half the
    // panel each way.
    mrt->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    mrt->sizeDelta = {0, 0};
    GameObject* footer = ui::CreateObject(canvas, "Footer");
    ui::Place(footer, {0.5f, 0}, {0, 10}, {300, 60}, {0.5f, 0});  // centred on the bottom edge

    // The list mixes windows wider and narrower than 16:9, so both width and height get to be the
    // side that limits the scale.
    const Vec2 sizes[] = {{1280, 720}, {1920, 1080}, {800, 600},  {2400, 1080},
                          {720, 1280}, {3840, 2160}, {1024, 768}, {640, 360}};
    for (Vec2 s : sizes) {
        SCOPED_TRACE(::testing::Message() << s.x << "x" << s.y);
        Input::SetScreenSize(s);
        // At 800x600 the ratios are 0.625 and 0.833, so k is 0.625. The panel is then at 25, 18.75
        // and measures 750 x 562.5: margins scale by k, but the panel still follows the real
        // window edges.
        float k = std::min(s.x / 1280.0f, s.y / 720.0f);  // the whole 1280x720 layout fits
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), k, 1e-5f);
        UiRect p = ui::Rt(panel)->ScreenRect();
        ExpectRect(p, 40 * k, 30 * k, s.x - 80 * k, s.y - 60 * k);
        UiRect b = ui::Rt(badge)->ScreenRect();
        // At 1280x720 the panel spans x 40 to 1240, so the badge starts at 1240 - 20 - 100 = 1120.
        // Its offset down from the top is added, since window y grows downwards.
        ExpectRect(b, p.x + p.w - 20 * k - 100 * k, p.y + 20 * k, 100 * k, 50 * k);
        UiRect m = ui::Rt(middle)->ScreenRect();
        ExpectRect(m, p.x + p.w * 0.25f, p.y + p.h * 0.25f, p.w * 0.5f, p.h * 0.5f);
        UiRect f = ui::Rt(footer)->ScreenRect();
        ExpectRect(f, s.x * 0.5f - 150 * k, s.y - 10 * k - 60 * k, 300 * k, 60 * k);
    }
}

TEST_F(LayoutTest, CanvasScaleRules) {
    struct Case { Vec2 screen; float match; ScreenMatchMode mode; float scale; };
    // A 2560x720 window is 2 times the reference width and 1 times its height. Match 0 takes the
    // width's ratio, 1 the height's, and 0.5 their geometric mean, the square root of 2 and not
    // 1.5. Expand takes the smaller ratio and Shrink the larger, whatever the match value.
    const Case cases[] = {
        {{1280, 720}, 0.5f, ScreenMatchMode::MatchWidthOrHeight, 1.0f},
        {{2560, 1440}, 0.5f, ScreenMatchMode::MatchWidthOrHeight, 2.0f},
        {{2560, 720}, 0.0f, ScreenMatchMode::MatchWidthOrHeight, 2.0f},
        {{2560, 720}, 1.0f, ScreenMatchMode::MatchWidthOrHeight, 1.0f},
        {{2560, 720}, 0.5f, ScreenMatchMode::MatchWidthOrHeight, std::sqrt(2.0f)},
        {{2560, 720}, 0.5f, ScreenMatchMode::Expand, 1.0f},
        {{2560, 720}, 0.5f, ScreenMatchMode::Shrink, 2.0f},
        {{640, 720}, 0.5f, ScreenMatchMode::Expand, 0.5f},
    };
    for (auto& c : cases) EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1280, 720}, c.match, c.mode), c.scale, 1e-5f);

    auto* cv = canvas->GetComponent<Canvas>();
    // In this mode the window size no longer affects the scale, only the canvas size: 900 / 1.5 =
    // 600 units across.
    cv->scaleMode = CanvasScaleMode::ConstantPixelSize;
    cv->constantScaleFactor = 1.5f;
    Input::SetScreenSize({900, 600});
    EXPECT_FLOAT_EQ(cv->ScaleFactor(), 1.5f);
    EXPECT_NEAR(cv->CanvasSize().x, 600.0f, 1e-3f);
}

TEST_F(LayoutTest, OffsetsPivotsRotationAndScale) {
    GameObject* a = ui::CreateObject(canvas, "A");
    auto* rt = ui::Rt(a);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->pivot = {0, 0};
    // offsetMin is measured from the lower-left anchor and offsetMax from the upper-right one, so
    // negative values there pull inwards. Both are read back after both are set, since setting one
    // must not move the other corner, even with the pivot off centre.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vec2{-30, -40}));
    // The top inset of 40 becomes the window y, and the bottom inset of 20 only shortens the
    // height: 720 - 60 = 660.
    ExpectRect(rt->ScreenRect(), 10, 40, 1280 - 40, 720 - 60);

    GameObject* b = ui::CreateObject(canvas, "B");
    ui::Place(b, {0.5f, 0.5f}, {0, 0}, {200, 100});
    b->transform().SetLocalEulerAngles({0, 0, 90});
    // ScreenRect gives the upright box around the turned object, so 200 x 100 turned by 90 degrees
    // measures 100 x 200 about the same centre.
    ExpectRect(ui::Rt(b)->ScreenRect(), 640 - 50, 360 - 100, 100, 200, 0.1f);
    b->transform().SetLocalEulerAngles({0, 0, 0});
    b->transform().SetLocalScale({2, 0.5f, 1});
    // Scale works about the pivot, here the centre, so the box grows by 100 on the left and right
    // and shrinks by 25 at the top and bottom.
    ExpectRect(ui::Rt(b)->ScreenRect(), 640 - 200, 360 - 25, 400, 50);
    b->transform().SetLocalScale({1, 1, 1});
    b->transform().SetLocalPosition({30, 10, 0});  // an offset on top of the anchored position (y up)
    ExpectRect(ui::Rt(b)->ScreenRect(), 640 - 100 + 30, 360 - 50 - 10, 200, 100);
    Vec2 local;
    // The centre now lies at 670, 350. The point 770, 300 is 100 to the right and 50 above it, and
    // local coordinates count from the pivot with y up, hence 100, 50.
    ASSERT_TRUE(ui::Rt(b)->ScreenPointToLocal({640 + 30 + 100, 360 - 10 - 50}, local));
    EXPECT_NEAR(local.x, 100, 1e-3f);  // the upper-right corner
    EXPECT_NEAR(local.y, 50, 1e-3f);
}

TEST_F(LayoutTest, GridPlacesActiveChildrenInRowsAndGrowsToFit) {
    GameObject* content = ui::CreateObject(canvas, "Content");
    auto* crt = ui::Rt(content);
    // The height starts at zero, and the pivot on the top edge makes the fitted height grow
    // downwards.
    crt->Place({0.5f, 1}, {0, 0}, {400, 0}, {0.5f, 1});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {20, 10};
    grid->padding = {10, 10, 5, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->fitContentHeight = true;
    std::vector<GameObject*> kids;
    for (int i = 0; i < 8; ++i) kids.push_back(ui::CreateObject(content, std::to_string(i + 1)));
    kids[1]->SetActive(false);  // inactive children leave no gap
    // No Step comes between the setup and this read, so the rectangle has to include the fitted
    // height without waiting for a frame.
    UiRect area = crt->ScreenRect();
    EXPECT_NEAR(area.h, 5 + 3 * 80 + 2 * 10 + 5, 1e-3f);  // 7 active: 3 rows
    // The index counts created children, hidden one included, so kids[2] sits in the second cell
    // and kids[4] in the fourth.
    auto cell = [&](int k) { return ui::Rt(kids[static_cast<size_t>(k)])->ScreenRect(); };
    ExpectRect(cell(0), area.x + 10, area.y + 5, 100, 80);
    ExpectRect(cell(2), area.x + 10 + 120, area.y + 5, 100, 80);       // second active child
    ExpectRect(cell(4), area.x + 10, area.y + 5 + 90, 100, 80);        // fourth: next row
    ExpectRect(cell(7), area.x + 10, area.y + 5 + 180, 100, 80);       // seventh: third row
}

TEST_F(LayoutTest, SafeAreaAnchorsFollowTheDeviceSafeRectangle) {
    Vec2 mn, mx;
    // The right anchor comes from the far edge, 100 + 2200 = 2300, not from the width.
    ASSERT_TRUE(SafeArea::AnchorsFor({100, 0, 2200, 1080}, {2400, 1080}, mn, mx));
    EXPECT_NEAR(mn.x, 100.0f / 2400, 1e-6f);
    EXPECT_NEAR(mx.x, 2300.0f / 2400, 1e-6f);
    // A rectangle starting outside the screen is refused, and so is a screen of zero size, which
    // would leave nothing to divide by.
    EXPECT_FALSE(SafeArea::AnchorsFor({-10, 0, 100, 100}, {2400, 1080}, mn, mx));
    EXPECT_FALSE(SafeArea::AnchorsFor({0, 0, 100, 100}, {0, 0}, mn, mx));

    Input::SetScreenSize({2400, 1080});
    // 40 + 1040 reaches the full height of 1080, so the safe rectangle touches the top and its
    // window y is 0.
    SafeArea::SetSimulatedSafeArea({120, 40, 2160, 1040});  // notch on the left, bar at the bottom
    GameObject* safe = ui::CreateObject(canvas, "Safe");
    safe->AddComponent<SafeArea>();
    Step();
    // Window y grows downwards; the safe rectangle's y is from the bottom.
    ExpectRect(ui::Rt(safe)->ScreenRect(), 120, 0, 2160, 1040, 0.1f);
    // An all-zero rectangle ends the simulation, and the object fills the whole window again.
    SafeArea::SetSimulatedSafeArea({0, 0, 0, 0});
    Step();
    ExpectRect(ui::Rt(safe)->ScreenRect(), 0, 0, 2400, 1080, 0.1f);
}

}  // namespace

#include "platform/ui/linear_layout_group.h"

namespace {

TEST_F(LayoutTest, RowsAndColumnsStackTheirChildren) {
    GameObject* list = ui::CreateObject(canvas, "List");
    ui::Place(list, {0.5f, 1}, {0, 0}, {300, 0}, {0.5f, 1});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->padding = {5, 5, 20, 20};
    // The list starts with zero height, so all of its 190 units must come from rows, gaps and
    // padding.
    v->fitContent = true;
    std::vector<GameObject*> rows;
    for (float h : {40.0f, 60.0f, 30.0f}) {
        rows.push_back(ui::CreateObject(list, "Row"));
        // The column keeps each row's height but replaces its width of 50 with the list's inner
        // width, 300 - 5 - 5 = 290.
        ui::Rt(rows.back())->sizeDelta = {50, h};
    }
    UiRect area = ui::Rt(list)->ScreenRect();
    EXPECT_NEAR(area.h, 20 + 40 + 10 + 60 + 10 + 30 + 20, 1e-3f);
    ExpectRect(ui::Rt(rows[0])->ScreenRect(), area.x + 5, area.y + 20, 290, 40);
    ExpectRect(ui::Rt(rows[2])->ScreenRect(), area.x + 5, area.y + 20 + 40 + 10 + 60 + 10, 290, 30);

    GameObject* bar = ui::CreateObject(canvas, "Bar", {600, 80});
    auto* hz = bar->AddComponent<HorizontalLayoutGroup>();
    hz->forceExpand = true;
    hz->spacing = 20;
    std::vector<GameObject*> tabs;
    for (int i = 0; i < 3; ++i) tabs.push_back(ui::CreateObject(bar, "Tab"));
    UiRect b = ui::Rt(bar)->ScreenRect();
    // Two gaps of 20 leave 560 for three tabs, about 186.67 each. The tabs also take the bar's
    // full height.
    float w = (600 - 40) / 3.0f;
    for (int i = 0; i < 3; ++i) ExpectRect(ui::Rt(tabs[static_cast<size_t>(i)])->ScreenRect(), b.x + i * (w + 20), b.y, w, 80);
}

}  // namespace

namespace {

// A grid that holds more than it shows says so at the edge where the rest waits; one that
// shows everything has no marks.
TEST_F(LayoutTest, ScrollHintsShowWhereMoreOfTheGridWaits) {
    // With 5 columns, 20 cells make 4 rows, 4 * 100 + 3 * 10 = 430 units in a view of 300, while 3
    // cells make a single row that fits.
    auto grid = [&](const char* name, int cells) {
        ScrollRect* s = ui::CreateScrollGrid(canvas, name, {600, 300}, {100, 100}, {10, 10}, 5);
        for (int i = 0; i < cells; ++i) ui::CreateButton(s->content->gameObject(), std::to_string(i), "", Color::White(), {100, 100});
        return s;
    };
    ScrollRect* longGrid = grid("Long", 20);
    ScrollRect* shortGrid = grid("Short", 3);
    Step(2);
    auto shown = [](ScrollRect* s, const char* marker) {
        // A marker that was never created counts as not shown, so a grid may do without one.
        GameObject* g = s->gameObject()->transform().Find(marker) ? s->gameObject()->transform().Find(marker)->gameObject() : nullptr;
        return g && g->activeSelf();
    };
    EXPECT_TRUE(shown(longGrid, "MoreBelow"));
    EXPECT_FALSE(shown(longGrid, "MoreAbove"));
    EXPECT_FALSE(shown(shortGrid, "MoreBelow"));
    EXPECT_FALSE(shown(shortGrid, "MoreAbove"));
    // The position runs from 1 at the top to 0 at the end, so the marks should now swap.
    longGrid->SetVerticalNormalizedPosition(0);  // scrolled to the end
    Step(2);
    EXPECT_FALSE(shown(longGrid, "MoreBelow"));
    EXPECT_TRUE(shown(longGrid, "MoreAbove"));
}

}  // namespace
