// What the device's default quality follows: the renderer's kind (a software rasteriser cannot
// afford High) and a measurement of frame times at High; neither ever overrides a level the
// player chose. Also the frame record's present and swap-to-swap times.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/frame_time_watch.h"
#include "platform/render/render.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

// A drawing backend that draws nothing, only says what kind of renderer it is.
class StubBackend : public RenderBackend {
public:
    explicit StubBackend(bool software) : software_(software) {}
    int outputWidth() const override { return 1280; }
    int outputHeight() const override { return 720; }
    void BeginFrame(float) override {}
    void SceneSize(int& w, int& h) const override { w = 1280, h = 720; }
    void DrawView(const SceneView&, const FrameData&, RenderStats&) override {}
    void DrawUi(const UiBatch&, const UiDrawPlan&, RenderStats&) override {}
    void EndFrame() override {}
    bool ReadPixels(Texture&) override { return false; }
    std::shared_ptr<Texture> CaptureFrame() override { return nullptr; }
    bool isSoftware() const override { return software_; }

private:
    bool software_;
};

class FrameTimingTest : public SceneTest {
protected:
    void TearDown() override {
        RenderBackend::SetActive(nullptr);
        SceneTest::TearDown();
    }
    // Frames whose host took presentMs to present them.
    void Frames(int n, double presentMs) {
        for (int i = 0; i < n; ++i) {
            Step();
            Engine::Get().RecordPresent(presentMs, Engine::Get().currentFrame().totalMs + presentMs);
        }
    }
};

TEST(FrameTimeWatchTest, JudgesAStretchByItsSlowestTenthAfterTheSceneSettles) {
    struct Case {
        const char* what;
        std::vector<double> pattern;  // repeated over the stretch
        bool slow;
    };
    const Case cases[] = {
        {"steady 12 ms", {12}, false},
        {"steady 20 ms", {20}, true},
        {"one frame in twenty at 30 ms", {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 30}, false},
        {"one frame in five at 25 ms", {12, 12, 12, 12, 25}, true},
        {"just inside a tenth over the budget", {18.3}, false},
    };
    for (const Case& c : cases) {
        FrameTimeWatch w(30, 180);
        int verdicts = 0, firstAt = -1;
        for (int i = 0; i < 30 + 180; ++i)
            if (w.Observe(c.pattern[static_cast<size_t>(i) % c.pattern.size()])) {
                ++verdicts;
                if (firstAt < 0) firstAt = i;
            }
        EXPECT_EQ(verdicts, c.slow ? 1 : 0) << c.what;
        if (c.slow) {
            EXPECT_EQ(firstAt, 30 + 180 - 1) << c.what;  // judged once the stretch is complete
        }
    }

    // Loading frames right after a reset never count, however slow.
    FrameTimeWatch w(30, 180);
    for (int i = 0; i < 100; ++i) w.Observe(12);
    w.Reset();
    bool slow = false;
    for (int i = 0; i < 30; ++i) slow |= w.Observe(500);
    for (int i = 0; i < 180; ++i) slow |= w.Observe(12);
    EXPECT_FALSE(slow);
}

TEST_F(FrameTimingTest, ASoftwareRasteriserCapsTheDefaultAtMediumButNotAChoice) {
    Application::ApplyDeviceDefaultQuality(2);
    StubBackend software(true);
    RenderBackend::SetActive(&software);
    EXPECT_EQ(Application::deviceQualityCeiling(), 1);
    EXPECT_EQ(Application::qualityLevel(), 1);
    EXPECT_TRUE(Application::qualityIsDeviceDefault());
    Application::ApplyDeviceDefaultQuality(2);  // a later default stays capped too
    EXPECT_EQ(Application::qualityLevel(), 1);
    Application::SetQualityLevel(2);  // the player picks High: it stands
    EXPECT_EQ(Application::qualityLevel(), 2);

    // An engine reset asks the backend again; a GPU affords High.
    RenderBackend::SetActive(nullptr);
    StubBackend gpu(false);
    RenderBackend::SetActive(&gpu);
    Engine::ResetAll();
    EXPECT_EQ(Application::deviceQualityCeiling(), 2);
}

TEST_F(FrameTimingTest, HighMeasuredTooSlowLowersTheDefaultToMediumOnly) {
    StubBackend gpu(false);
    RenderBackend::SetActive(&gpu);

    // Fast frames keep High.
    Application::ApplyDeviceDefaultQuality(2);
    Frames(400, 1.0);
    EXPECT_EQ(Application::qualityLevel(), 2);

    // A chosen High is never lowered, however slow.
    Application::SetQualityLevel(2);
    Frames(400, 30.0);
    EXPECT_EQ(Application::qualityLevel(), 2);
    EXPECT_EQ(Application::deviceQualityCeiling(), 2);

    // The default at High with 25 ms presents: lowered once a stretch has been measured.
    Application::ApplyDeviceDefaultQuality(2);
    Frames(100, 25.0);
    EXPECT_EQ(Application::qualityLevel(), 2);  // still settling and measuring
    Frames(300, 25.0);
    EXPECT_EQ(Application::qualityLevel(), 1);
    EXPECT_EQ(Application::deviceQualityCeiling(), 1);
    EXPECT_TRUE(Application::qualityIsDeviceDefault());
    Frames(400, 60.0);
    EXPECT_EQ(Application::qualityLevel(), 1);  // Medium is not judged: it is the floor here
}

TEST_F(FrameTimingTest, TheFrameRecordKeepsThePresentAndTheSwapToSwapTime) {
    Engine::Get().SetRecordFrames(true);
    Step();
    Engine::Get().RecordPresent(3.5, 20.0);
    Step();
    const auto& h = Engine::Get().frameHistory();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_DOUBLE_EQ(h[0].presentMs, 3.5);
    EXPECT_DOUBLE_EQ(h[0].swapMs, 20.0);
    EXPECT_DOUBLE_EQ(h[0].busyMs(), h[0].totalMs + 3.5);
    EXPECT_DOUBLE_EQ(Engine::Get().lastFrame().presentMs, 3.5);
    // Not presented (no host): the swap-to-swap time is the frame's own.
    EXPECT_DOUBLE_EQ(h[1].presentMs, 0.0);
    EXPECT_DOUBLE_EQ(h[1].swapMs, h[1].totalMs);
    EXPECT_NEAR(h[1].gameTime, Time::time(), 1e-9);
}

}  // namespace
