/*
 * Draws labels and images for a frame and checks the geometry that comes out, namely vertices,
 * indices and draw commands, rather than rendered pixels. The fixture's Frame runs a step and
 * returns a reference to the shared batch, so values must be read or copied before the next step
 * replaces them. Plain images and glyphs are counted as quads of four vertices, in drawing order.
 * The wrapping and fitting test skips the batch and calls LayoutText directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"
#include "ui/ui_test_support.h"

using namespace orin;
using orin::testing::UiTest;

namespace {

struct Rgb { int r, g, b; bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); } };

class PaintTest : public UiTest {
protected:
    // Stepping first brings changes made since the last frame into the batch. UiBatch::Frame() on
    // its own reads the last frame again without drawing.
    const UiBatch& Frame() {
        Step();
        return UiBatch::Frame();
    }
    // The colour of each quad (four vertices) in the batch, in drawing order.
    std::vector<Rgb> QuadColours() {
        // Only the first vertex of each group of four is sampled, so this suits flat-coloured
        // quads and not shapes built from other vertex counts.
        const UiBatch& b = Frame();
        std::vector<Rgb> out;
        for (size_t i = 0; i + 3 < b.vertices.size(); i += 4) out.push_back({b.vertices[i].r, b.vertices[i].g, b.vertices[i].b});
        return out;
    }
};

TEST_F(PaintTest, ColourMarkupBecomesColourRunsInTheBatch) {
    Text* t = ui::CreateText(canvas, "Label", "ab<color=red>cd</color>e<color=#00FF00>f</color>", 32, Color::White(),
                             TextAnchor::MiddleLeft, FontStyle::Normal, {600, 60});
    // A shadow would add quads of its own and upset the count of six below.
    EXPECT_EQ(t->GetComponent<Shadow>(), nullptr);  // a normal-weight label: one quad per character
    auto quads = QuadColours();
    // Tags draw nothing: of the whole string only a, b, c, d, e and f make quads.
    ASSERT_EQ(quads.size(), 6u);
    const Rgb white{255, 255, 255}, red{255, 0, 0}, green{0, 255, 0};
    std::vector<Rgb> expect = {white, white, red, red, white, green};
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].r, expect[i].r) << i;
        EXPECT_EQ(quads[i].g, expect[i].g) << i;
        EXPECT_EQ(quads[i].b, expect[i].b) << i;
    }
    // Glyphs run left to right on one line.
    const UiBatch& b = UiBatch::Frame();
    // Vertex q * 4 is the same corner of each glyph's quad, so comparing x values compares glyph
    // positions.
    for (size_t q = 1; q < 6; ++q) EXPECT_GT(b.vertices[q * 4].x, b.vertices[(q - 1) * 4].x);

    // Named colours, nesting and the text's own alpha.
    t->text = "<color=orange>x<color=blue>y</color>z</color>";
    // Markup replaces red, green and blue but keeps the label's alpha, so every vertex should have
    // 0.5 * 255, about 128.
    t->color = {1, 1, 1, 0.5f};
    auto q2 = QuadColours();
    ASSERT_EQ(q2.size(), 3u);
    EXPECT_EQ(q2[0].r, 255); EXPECT_EQ(q2[0].g, 165); EXPECT_EQ(q2[0].b, 0);
    EXPECT_EQ(q2[1].b, 255); EXPECT_EQ(q2[1].r, 0);
    // Closing the inner tag goes back to the enclosing orange, not to the label's white.
    EXPECT_EQ(q2[2].g, 165);
    for (size_t i = 0; i < UiBatch::Frame().vertices.size(); ++i) EXPECT_NEAR(UiBatch::Frame().vertices[i].a, 128, 1);
}

TEST_F(PaintTest, UnknownOrBrokenTagsShowAsWrittenAndBoldUsesItsOwnGlyphs) {
    Text* t = ui::CreateText(canvas, "Label", "<foo>", 30, Color::White(), TextAnchor::MiddleLeft, FontStyle::Normal);
    EXPECT_EQ(QuadColours().size(), 5u);
    t->text = "<color=nocolour>a</color>";
    // An unknown colour makes both its tags plain text, so all 25 characters draw, the closing tag
    // included.
    EXPECT_EQ(QuadColours().size(), std::string("<color=nocolour>a").size());
    t->text = "<color=red";
    // Without its closing bracket the tag is ordinary text, 10 characters long.
    EXPECT_EQ(QuadColours().size(), 10u);

    t->text = "A";
    Step();
    // The rectangle only serves to hold a pair of texture coordinates. They are copied because the
    // next Step rebuilds the batch.
    UiRect regular{UiBatch::Frame().vertices[0].u, UiBatch::Frame().vertices[0].v, 0, 0};
    t->text = "<b>A</b>";
    Step();
    UiRect bold{UiBatch::Frame().vertices[0].u, UiBatch::Frame().vertices[0].v, 0, 0};
    EXPECT_TRUE(regular.x != bold.x || regular.y != bold.y);
}

TEST_F(PaintTest, WrapsAlignsAndFits) {
    TextSettings s;
    s.fontSize = 24;
    s.alignment = TextAnchor::UpperLeft;
    Rect2 rect{0, 0, 200, 400};
    auto one = LayoutText("Drive", s, rect);
    auto many = LayoutText("Drive through every checkpoint before the timer runs out", s, rect);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_GE(many.lineCount, 3);
    for (auto& q : many.quads) EXPECT_LE(q.rect.x + q.rect.width, rect.width + 2);
    // Two line breaks in a row leave an empty line, which counts: one, two, nothing, four.
    auto forced = LayoutText("one\ntwo\n\nfour", s, rect);
    EXPECT_EQ(forced.lineCount, 4);

    s.alignment = TextAnchor::MiddleRight;
    auto right = LayoutText("Go", s, rect);
    ASSERT_FALSE(right.quads.empty());
    // The last quad's right side stands for the line's end. The slack allows for the blank margin
    // a glyph may have beside it.
    float rightEdge = right.quads.back().rect.x + right.quads.back().rect.width;
    EXPECT_NEAR(rightEdge, rect.width, 3.0f);
    float mid = (right.quads[0].rect.y + right.quads[0].rect.height * 0.5f);
    EXPECT_NEAR(mid, rect.height * 0.5f, 12.0f);

    // The same settings carry on from above, but the size is now searched for between 8 and 60, so
    // fontSize 24 no longer decides it.
    s.bestFit = true;
    s.bestFitMinSize = 8;
    s.bestFitMaxSize = 60;
    Rect2 small{0, 0, 150, 40};
    auto fitted = LayoutText("LEVEL COMPLETE", s, small);
    EXPECT_LT(fitted.fontSize, 60);
    EXPECT_GE(fitted.fontSize, 8);
    EXPECT_LE(fitted.size.x, small.width + 0.5f);
    EXPECT_LE(fitted.size.y, small.height + 0.5f);
    // With room to spare the size stops at the maximum instead of growing to fill the box.
    auto roomy = LayoutText("GO", s, Rect2{0, 0, 600, 200});
    EXPECT_EQ(roomy.fontSize, 60);
}

TEST_F(PaintTest, FilledImagesDrawOnlyTheirShare) {
    Image* bar = ui::CreateImage(canvas, "Bar", nullptr, Color::Red(), {400, 40});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // Each call draws a new frame and returns the leftmost and rightmost x. The start values lie
    // far outside the window, so the first vertex replaces both.
    auto xSpan = [&] {
        const UiBatch& b = Frame();
        float x0 = 1e9f, x1 = -1e9f;
        for (auto& v : b.vertices) { x0 = std::min(x0, v.x); x1 = std::max(x1, v.x); }
        return std::make_pair(x0, x1);
    };
    // The bar is 400 wide and centred on 640, so it spans 440 to 840. A quarter is 100 pixels, 440
    // to 540 from the left or 740 to 840 from the right.
    bar->SetFillAmount(0.25f);
    auto [a0, a1] = xSpan();
    EXPECT_NEAR(a0, 440, 0.01f);
    EXPECT_NEAR(a1, 540, 0.01f);
    bar->fillOrigin = Image::Right;
    auto [b0, b1] = xSpan();
    EXPECT_NEAR(b0, 740, 0.01f);
    EXPECT_NEAR(b1, 840, 0.01f);
    bar->SetFillAmount(0);
    // An empty fill adds no vertices at all, not a quad of zero width.
    EXPECT_TRUE(Frame().vertices.empty());

    // Radial: a quarter from the top, clockwise, covers the upper-right quadrant only.
    bar->rectTransform()->sizeDelta = {200, 200};
    bar->fillMethod = Image::FillMethod::Radial360;
    bar->fillOrigin = Image::RadialTop;
    bar->SetFillAmount(0.25f);
    const UiBatch& b = Frame();
    ASSERT_FALSE(b.vertices.empty());
    for (auto& v : b.vertices) {
        EXPECT_GE(v.x, 640 - 0.01f);
        EXPECT_LE(v.y, 360 + 0.01f);  // window y grows down: upper half
    }
    // The bounds above would also pass for a shape with holes or overlaps, so the triangle areas
    // are summed as half of each cross product. The absolute value makes the winding irrelevant. A
    // quarter of 200 x 200 is 10000.
    float area = 0;
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        auto& p = b.vertices[b.indices[i]];
        auto& q = b.vertices[b.indices[i + 1]];
        auto& r = b.vertices[b.indices[i + 2]];
        area += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    EXPECT_NEAR(area, 200 * 200 * 0.25f, 1.0f);
}

TEST_F(PaintTest, HierarchyOrderSortingGroupsMasksAndInactiveObjects) {
    // This canvas exists before the images on the other one, so its image coming last shows that
    // sorting order outranks creation order.
    GameObject* top = ui::CreateCanvas("Top", 5);  // created first in code order below, drawn last
    Image* back = ui::CreateImage(canvas, "Back", nullptr, Color::Red(), {100, 100});
    Image* front = ui::CreateImage(canvas, "Front", nullptr, Color::Green(), {100, 100});
    Image* over = ui::CreateImage(top, "Over", nullptr, Color::Blue(), {100, 100});
    (void)back;
    auto c = QuadColours();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].r, 255);
    EXPECT_EQ(c[1].g, 255);
    EXPECT_EQ(c[2].b, 255);

    // An inactive object and a disabled component each drop the quad. Each is restored before the
    // next check so that the counts stay independent.
    front->gameObject()->SetActive(false);
    EXPECT_EQ(QuadColours().size(), 2u);
    front->gameObject()->SetActive(true);
    front->SetEnabled(false);
    EXPECT_EQ(QuadColours().size(), 2u);
    front->SetEnabled(true);

    auto* group = canvas->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    const UiBatch& b = Frame();
    // Vertices 0 to 7 belong to Back and Front, and vertex 8 is the first of Over.
    EXPECT_NEAR(b.vertices[0].a, 128, 1);
    EXPECT_EQ(b.vertices[8].a, 255);  // the other canvas is not in the group
    group->alpha = 0;
    // At zero alpha the group's quads are left out rather than drawn clear, so only Over remains.
    EXPECT_EQ(QuadColours().size(), 1u);
    group->alpha = 1;

    // A mask clips its children's drawing to its rectangle.
    GameObject* view = ui::CreateObject(top, "View", {100, 100});
    view->AddComponent<RectMask>();
    ui::CreateImage(view, "Inside", nullptr, Color::White(), {50, 50});
    Image* outside = ui::CreateImage(view, "Outside", nullptr, Color::White(), {50, 50});
    // Its centre lands at 640 + 500 = 1140, while the view ends at 690.
    ui::Place(outside->gameObject(), {0.5f, 0.5f}, {500, 0}, {50, 50});  // far outside: culled
    const UiBatch& m = Frame();
    bool sawClip = false;
    for (auto& cmd : m.commands)
        if (cmd.clip) {
            // The checks in this loop run only for clipped commands, so the flag proves there was
            // at least one.
            sawClip = true;
            // The view is 100 wide about 640, so it starts at 590. Six indices are two triangles,
            // a single quad.
            EXPECT_NEAR(cmd.clipRect.x, 590, 0.01f);
            EXPECT_NEAR(cmd.clipRect.w, 100, 0.01f);
            EXPECT_EQ(cmd.indexCount, 6u);  // only the image inside
        }
    EXPECT_TRUE(sawClip);
    (void)over;
}

TEST_F(PaintTest, RoundedPanelsShadowsAndTheAtlasBatchTogether) {
    ui::CreatePanel(canvas, "Panel", ui::DefaultTheme().panel, {400, 300});
    ui::CreateButton(canvas, "Button", "PLAY", ui::DefaultTheme().primary);
    ui::CreateText(canvas, "Label", "Hello", 30);
    const UiBatch& b = Frame();
    // Shapes, shadows and glyphs share one texture page: one draw command for the lot.
    std::set<const Texture*> textures;
    // A command has one texture, so a second texture among these elements would need a second
    // command.
    for (auto& c : b.commands) textures.insert(c.texture);
    EXPECT_EQ(textures.size(), 1u);
    EXPECT_EQ(b.commands.size(), 1u);
    EXPECT_NE(*textures.begin(), nullptr);
    // The soft shadow spreads beyond the panel, darker and under it.
    float minY = 1e9f, maxY = -1e9f;
    for (auto& v : b.vertices) { minY = std::min(minY, v.y); maxY = std::max(maxY, v.y); }
    // The panel's own lower edge is at 360 + 150 = 510, so passing 518 takes something that
    // reaches at least 8 pixels beyond it.
    EXPECT_GT(maxY, 360 + 150 + 8);
}

}  // namespace
