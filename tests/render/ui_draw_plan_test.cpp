// How the UI batch is drawn cheaply without changing the picture: nothing under a full-screen
// opaque cover, no blending where every pixel is opaque, no texture lookups for patches of one
// colour, and the draw order kept.
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/texture.h"
#include "platform/render/ui_batch.h"

using namespace orin;

namespace {

// An atlas: left half opaque orange, right half a see-through blue with one odd texel.
std::shared_ptr<Texture> Atlas() {
    auto t = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) t->SetPixel(x, y, x < 32 ? Color(1, 0.5f, 0, 1) : Color(0, 0, 1, 0.5f));
    t->SetPixel(60, 60, Color(1, 1, 1, 1));
    return t;
}

const UiRect kOrange{0.05f, 0.05f, 0.3f, 0.9f};  // well inside the orange half
const UiRect kBlue{0.55f, 0.05f, 0.3f, 0.5f};    // inside the see-through half, away from the odd texel
const UiRect kMixed{0.55f, 0.55f, 0.4f, 0.4f};   // covers the odd texel

const UiDrawRun* RunOf(const UiDrawPlan& p, uint32_t index) {
    for (auto& r : p.runs)
        if (index >= r.firstIndex && index < r.firstIndex + r.indexCount) return &r;
    return nullptr;
}

uint32_t IndicesIn(const UiDrawPlan& p) {
    uint32_t n = 0;
    for (auto& r : p.runs) n += r.indexCount;
    return n;
}

TEST(UiDrawPlanTest, BigQuadsSkipBlendingAndTexturesOnlyWhereThePictureAllowsIt) {
    auto atlas = Atlas();
    UiBatch b;
    b.AddQuad({0, 0, 200, 100}, kOrange, Color(1, 1, 1, 1), atlas.get());         // opaque, one colour
    b.AddQuad({0, 100, 200, 100}, kOrange, Color(1, 1, 1, 0.5f), atlas.get());    // faded by its colour
    b.AddQuad({0, 200, 200, 100}, kBlue, Color(1, 1, 1, 1), atlas.get());         // see-through texels
    b.AddQuad({0, 300, 200, 100}, kMixed, Color(1, 1, 1, 1), atlas.get());        // not one colour
    b.AddQuad({0, 400, 20, 20}, kOrange, Color(1, 1, 1, 1), atlas.get());         // too small to bother
    b.AddQuad({300, 0, 200, 100}, {}, Color(0.2f, 0.4f, 0.6f, 1), nullptr);        // plain colour
    UiDrawPlan p = UiDrawPlan::Make(b, 1280, 720);
    EXPECT_FALSE(p.coversScreen);
    EXPECT_EQ(IndicesIn(p), 36u);
    struct Want { bool blend, textured; };
    const Want want[] = {{false, false}, {true, false}, {true, false}, {true, true}, {true, true}, {false, false}};
    for (uint32_t i = 0; i < 6; ++i) {
        const UiDrawRun* r = RunOf(p, i * 6);
        ASSERT_NE(r, nullptr) << "quad " << i;
        EXPECT_EQ(r->blend, want[i].blend) << "quad " << i;
        EXPECT_EQ(r->textured, want[i].textured) << "quad " << i;
    }
    // Neighbours of one kind share a draw, in the batch's order.
    ASSERT_EQ(p.runs.size(), 4u);
    for (size_t i = 1; i < p.runs.size(); ++i)
        EXPECT_EQ(p.runs[i].firstIndex, p.runs[i - 1].firstIndex + p.runs[i - 1].indexCount);
    // A plain quad carries its patch's colour: vertex colour times texel.
    EXPECT_EQ(p.vertices[0].r, 255);
    EXPECT_EQ(p.vertices[0].g, 128);
    EXPECT_EQ(p.vertices[0].b, 0);
    EXPECT_EQ(p.vertices[4].a, 128);                       // half alpha times an opaque texel
    EXPECT_EQ(p.vertices[8].b, 255);
    EXPECT_EQ(p.vertices[8].a, 128);                       // opaque colour times a half-alpha texel
    EXPECT_EQ(p.vertices[12].r, b.vertices[12].r);        // textured quads keep their colours
    EXPECT_EQ(p.vertices[20].g, b.vertices[20].g);

    // Small quads stay as they are, in one draw.
    UiBatch text;
    for (int i = 0; i < 10; ++i) text.AddQuad({static_cast<float>(i * 12), 0, 10, 16}, kMixed, Color::White(), atlas.get());
    UiDrawPlan tp = UiDrawPlan::Make(text, 1280, 720);
    ASSERT_EQ(tp.runs.size(), 1u);
    EXPECT_EQ(tp.runs[0].indexCount, 60u);
}

TEST(UiDrawPlanTest, AFullScreenOpaqueCoverHidesWhatLiesUnderIt) {
    auto atlas = Atlas();
    UiBatch b;
    b.AddQuad({100, 100, 300, 300}, kBlue, Color::White(), atlas.get());      // under the cover: dropped
    b.AddQuad({0, 0, 1280, 720}, {}, Color(0.1f, 0.1f, 0.2f, 1), nullptr);     // the loading cover
    b.AddQuad({500, 300, 280, 60}, kMixed, Color::White(), atlas.get());      // the bar on it
    b.AddTriangles({{0, 0, 0, 0, 255, 255, 255, 255}, {50, 0, 1, 0, 255, 255, 255, 255}, {0, 50, 0, 1, 255, 255, 255, 255}},
                   {0, 1, 2}, atlas.get());                                   // a fan: drawn as it is
    UiDrawPlan p = UiDrawPlan::Make(b, 1280, 720);
    EXPECT_TRUE(p.coversScreen);
    ASSERT_EQ(p.runs.size(), 2u);
    EXPECT_EQ(p.runs[0].firstIndex, 6u);
    EXPECT_FALSE(p.runs[0].blend);
    EXPECT_TRUE(p.runs[1].blend);
    EXPECT_TRUE(p.runs[1].textured);
    EXPECT_EQ(IndicesIn(p), 6u + 6u + 3u);

    // Not a cover: see-through, clipped to part of the screen, or short of an edge.
    for (int k = 0; k < 3; ++k) {
        UiBatch c;
        c.AddQuad({100, 100, 300, 300}, kBlue, Color::White(), atlas.get());
        if (k == 1) c.PushClip({0, 0, 640, 720});
        Color fill = k == 0 ? Color(0.1f, 0.1f, 0.2f, 0.9f) : Color(0.1f, 0.1f, 0.2f, 1);
        c.AddQuad({0, 0, k == 2 ? 1279.0f : 1280.0f, 720}, {}, fill, nullptr);
        UiDrawPlan q = UiDrawPlan::Make(c, 1280, 720);
        EXPECT_FALSE(q.coversScreen) << k;
        EXPECT_EQ(IndicesIn(q), 12u) << k;
    }
}

TEST(UiDrawPlanTest, ChangedTexelsAreLookedAtAgain) {
    auto atlas = Atlas();
    UiBatch b;
    b.AddQuad({0, 0, 200, 100}, kOrange, Color::White(), atlas.get());
    EXPECT_FALSE(UiDrawPlan::Make(b, 1280, 720).runs[0].blend);
    atlas->SetPixel(10, 10, Color(1, 0, 0, 0.25f));
    atlas->Apply();
    UiDrawPlan p = UiDrawPlan::Make(b, 1280, 720);
    EXPECT_TRUE(p.runs[0].blend);
    EXPECT_TRUE(p.runs[0].textured);
}

}  // namespace

namespace {

// A button under a dialog's dim layer, the layer, and the dialog's card over it.
UiBatch DialogOver(Vec2 buttonAt, Color button, Color dim, bool clipDim = false) {
    UiBatch b;
    b.AddQuad({buttonAt.x, buttonAt.y, 200, 80}, {}, button, nullptr);
    if (clipDim) b.PushClip({0, 0, 640, 720});
    b.AddQuad({0, 0, 1280, 720}, {}, dim, nullptr);
    if (clipDim) b.PopClip();
    b.AddQuad({340, 160, 600, 400}, {}, Color::White(), nullptr);
    return b;
}

}  // namespace

// The runs up to a dim layer make the backdrop; its key follows what they show (not where), the
// layer's colour and the screen size.
TEST(UiDrawPlanTest, ADimLayerSplitsOffTheBackdropUnderADialog) {
    const Color dim(0.02f, 0.04f, 0.1f, 0.75f);
    UiDrawPlan p = UiDrawPlan::Make(DialogOver({100, 100}, Color::Red(), dim), 1280, 720);
    ASSERT_TRUE(p.hasBackdrop);
    ASSERT_EQ(p.backdropRuns, 2u);  // the button, the layer; the card after them
    ASSERT_EQ(p.runs.size(), 3u);
    EXPECT_EQ(p.runs[1].firstIndex, 6u);
    EXPECT_EQ(p.runs[2].firstIndex, 12u);

    auto key = [&](Vec2 at, Color button, Color layer, int w = 1280) {
        return UiDrawPlan::Make(DialogOver(at, button, layer), w, 720).backdropKey;
    };
    EXPECT_EQ(key({140, 90}, Color::Red(), dim), p.backdropKey);      // the button moved: held still
    EXPECT_NE(key({100, 100}, Color::Green(), dim), p.backdropKey);   // it changed colour: drawn again
    EXPECT_NE(key({100, 100}, Color::Red(), Color(0.02f, 0.04f, 0.1f, 0.8f)), p.backdropKey);  // the layer fades
    EXPECT_NE(key({100, 100}, Color::Red(), dim, 1279), p.backdropKey);

    // Nothing over the layer: every run is the backdrop.
    UiBatch bare;
    bare.AddQuad({100, 100, 200, 80}, {}, Color::Red(), nullptr);
    bare.AddQuad({0, 0, 1280, 720}, {}, dim, nullptr);
    UiDrawPlan q = UiDrawPlan::Make(bare, 1280, 720);
    EXPECT_TRUE(q.hasBackdrop);
    EXPECT_EQ(q.backdropRuns, q.runs.size());

    // No backdrop: a layer too light to hide motion, one clipped to part of the screen, or an
    // opaque cover over it (the cover already hides everything).
    EXPECT_FALSE(UiDrawPlan::Make(DialogOver({100, 100}, Color::Red(), Color(0, 0, 0, 0.3f)), 1280, 720).hasBackdrop);
    EXPECT_FALSE(UiDrawPlan::Make(DialogOver({100, 100}, Color::Red(), dim, true), 1280, 720).hasBackdrop);
    UiBatch covered = DialogOver({100, 100}, Color::Red(), dim);
    covered.AddQuad({0, 0, 1280, 720}, {}, Color(0.1f, 0.1f, 0.2f, 1), nullptr);
    UiDrawPlan c = UiDrawPlan::Make(covered, 1280, 720);
    EXPECT_TRUE(c.coversScreen);
    EXPECT_FALSE(c.hasBackdrop);
}
