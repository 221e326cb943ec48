#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/ease.h"

using namespace orin;

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f);
        // Out of range progress is held at the ends (a tween past its end shows its end value).
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f);
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f);
        // Continuous at the ends: a frame before the end is close to the end value.
        EXPECT_NEAR(EvaluateEase(e, 0.999f), 1.0f, 0.05f);
        EXPECT_NEAR(EvaluateEase(e, 0.001f), 0.0f, 0.05f);
        Ease parsed;
        ASSERT_TRUE(ParseEase(EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
}

TEST(Ease, KnownMidpointsAndOvershoot) {
    struct Case { Ease e; float t; float v; };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},   {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f},  {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},  {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::InQuart, 0.5f, 0.0625f}, {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(EaseName(c.e));
        EXPECT_NEAR(EvaluateEase(c.e, c.t), c.v, 1e-4f);
    }
    // Back and Elastic leave the 0..1 range on the way; the rest never do.
    float minBack = 1, maxOutBack = 0, maxElastic = 0;
    for (int k = 1; k < 100; ++k) {
        float t = k / 100.0f;
        minBack = std::min(minBack, EvaluateEase(Ease::InBack, t));
        maxOutBack = std::max(maxOutBack, EvaluateEase(Ease::OutBack, t));
        maxElastic = std::max(maxElastic, EvaluateEase(Ease::OutElastic, t));
        for (Ease e : {Ease::InQuad, Ease::OutSine, Ease::InOutCubic, Ease::OutBounce, Ease::InOutExpo}) {
            EXPECT_GE(EvaluateEase(e, t), -1e-5f);
            EXPECT_LE(EvaluateEase(e, t), 1.0f + 1e-5f);
        }
    }
    EXPECT_LT(minBack, -0.05f);
    EXPECT_GT(maxOutBack, 1.05f);
    EXPECT_GT(maxElastic, 1.05f);
}
