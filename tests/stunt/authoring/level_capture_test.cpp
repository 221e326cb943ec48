/*
 * These tests copy an authored scene into a level data asset and check what was recorded. The
 * fixture builds gates, two ramp groups and a coin group, and gives the handler the same shared
 * asset the test holds. Stepping the scene lets the handler capture by itself when reading is
 * switched on; calling the read method directly runs it again. The last test sends the captured
 * asset through a file and the parser.
 */
#include <gtest/gtest.h>

#include "stunt/authoring/level_data_handler.h"
#include "test_support.h"

using namespace orin;

namespace {

class LevelCaptureTest : public orin::testing::SceneTest {
protected:
    // Builds the scene and wires up the handler; the argument decides whether it captures by
    // itself. All references are set before the first step, which the tests take afterwards.
    LevelDataHandler* Scene(bool read) {
        auto* root = GameObject::Create("Authoring");
        auto* h = root->AddComponent<LevelDataHandler>();
        h->levelData = data;
        h->readParent = read;
        auto* start = GameObject::Create("Start");
        start->transform().SetPositionAndRotation({0, 0, -10}, Quat::Euler(0, 10, 0));
        auto* finish = GameObject::Create("Finish");
        finish->transform().SetPosition({0, 5, 300});
        finish->transform().SetLocalScale({2, 1, 1});
        h->startPoint = start;
        h->finishPoint = finish;
        auto* ramps1 = GameObject::Create("Ramp1s");
        ramps1->transform().SetPosition({0, 0, 100});
        for (int i = 0; i < 3; ++i) {
            auto* r = GameObject::Create("Ramp1", ramps1);
            // With the group at z 100, the three ramps stand at world z 100, 120 and 140.
            r->transform().SetLocalPosition({0, 0, 20.0f * i});
            GameObject::Create("Lip", r);  // grandchildren are not pieces
        }
        auto* ramps13 = GameObject::Create("Ramp13s");
        GameObject::Create("Ramp13", ramps13)->transform().SetLocalScale({1.5f, 1, 1});
        auto* coins = GameObject::Create("Coins");
        GameObject::Create("Coin", coins);
        h->ramp1Parent = ramps1;
        h->ramp13Parent = ramps13;
        h->coinsParent = coins;  // kept for the designer, never read
        return h;
    }
    std::shared_ptr<LevelsData> data = std::make_shared<LevelsData>();
};

TEST_F(LevelCaptureTest, CaptureRecordsGatesAndRampsAndAppendsOnEveryRun) {
    LevelDataHandler* h = Scene(true);
    Step(2);
    EXPECT_NEAR(data->startPointData.pos.z, -10, 1e-4f);
    EXPECT_NEAR(data->startPointData.rot.EulerAngles().y, 10, 1e-3f);
    EXPECT_EQ(data->finishPointData.scale, (Vec3{2, 1, 1}));
    ASSERT_EQ(data->ramp1Data.size(), 3u);
    EXPECT_NEAR(data->ramp1Data[2].pos.z, 140, 1e-4f);  // world position
    ASSERT_EQ(data->ramp13Data.size(), 1u);
    EXPECT_EQ(data->ramp13Data[0].scale, (Vec3{1.5f, 1, 1}));
    EXPECT_TRUE(data->coinsData.empty());
    // A second run adds to the ramp lists instead of replacing them: 3 becomes 6 and 1 becomes 2.
    h->ReadValuesFromScene();
    EXPECT_EQ(data->ramp1Data.size(), 6u);
    EXPECT_EQ(data->ramp13Data.size(), 2u);
}

TEST_F(LevelCaptureTest, CaptureWithReadParentOffLeavesTheAssetAlone) {
    Scene(false);
    Step(2);
    EXPECT_TRUE(data->ramp1Data.empty());
    // The start gate in the scene stands at z -10, so a zero position shows that nothing was
    // written.
    EXPECT_EQ(data->startPointData.pos, Vec3::Zero());
}

TEST_F(LevelCaptureTest, CapturedDataSurvivesItsFileAndRefusesBrokenOnes) {
    Scene(true);
    Step(2);
    auto file = dataDir / "captured.json";
    ASSERT_TRUE(data->Save(file));
    auto text = files::ReadFile(file);
    ASSERT_TRUE(text);
    std::string err;
    auto back = LevelsData::Parse(*text, &err);
    ASSERT_TRUE(back) << err;
    ASSERT_EQ(back->ramp1Data.size(), 3u);
    // The second ramp, 100 for the group plus 20 of its own, compared with a tolerance because it
    // passed through text.
    EXPECT_NEAR(back->ramp1Data[1].pos.z, 120, 1e-3f);
    EXPECT_NEAR(Quat::Angle(back->startPointData.rot, data->startPointData.rot), 0, 0.01f);
    EXPECT_EQ(LevelsData::TemplateForList("ramp13Data"), "Ramp13");
    EXPECT_EQ(LevelsData::TemplateForList("nothing"), "");

    // The broken texts include an array at the top level, a number in place of a list, a position
    // with two numbers, a rotation of zero length and a scale given as a word. Each must be
    // refused with a message.
    for (const char* bad : {"", "[1,2]", R"({"ramp1Data": 5})", R"({"ramp1Data": [{"pos": [0, 0], "rot": [0, 0, 0, 1]}]})",
                            R"({"startPointData": {"pos": [0, 0, 0], "rot": [0, 0, 0, 0]}})",
                            R"({"coinsData": [{"pos": [0, 0, 0], "rot": [0, 0, 0, 1], "scale": "big"}]})"}) {
        EXPECT_FALSE(LevelsData::Parse(bad, &err)) << bad;
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
