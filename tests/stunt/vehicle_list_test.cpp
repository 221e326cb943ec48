/*
 * Checks how the vehicle list is read from JSON and when it falls back to its built-in table. The
 * file-based tests write a vehicles.json into the test's temporary folder, point Resources at it
 * and reload the list. The list is static and outlives a test, so the fixture restores the default
 * data root and reloads afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/engine/resources.h"
#include "stunt/vehicle_list.h"
#include "test_support.h"

namespace orin {
namespace {

class VehicleListTest : public testing::SceneTest {
protected:
    // The root is cleared before the reload, or the reload would read the test's file again. Both
    // come before the base class deletes the folder.
    void TearDown() override {
        Resources::SetDataRoot({});
        VehicleList::Reload();
        SceneTest::TearDown();
    }
    // A data folder holding only the given vehicles.json text.
    void UseDataFile(const std::string& text) {
        auto root = dataDir / "assets";
        std::filesystem::create_directories(root);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the reload reads it.
        std::ofstream(root / "vehicles.json") << text;
        Resources::SetDataRoot(root);
        VehicleList::Reload();
    }
};

TEST_F(VehicleListTest, BuiltInTableGivesEightOrMoreDistinctCars) {
    std::vector<VehicleInfo> list;
    std::string err;
    ASSERT_TRUE(VehicleList::Parse(VehicleList::BuiltInTable(), list, &err)) << err;
    ASSERT_GE(list.size(), 8u);
    std::set<std::string> templates, colours;
    for (auto& v : list) {
        templates.insert(v.templateName);
        // The colour key leaves out alpha: two cars differing in transparency alone would count as
        // the same colour.
        colours.insert(std::to_string(v.looks.bodyColor.r) + "/" + std::to_string(v.looks.bodyColor.g) + "/" +
                       std::to_string(v.looks.bodyColor.b));
        EXPECT_GT(v.physics.topSpeedKmh, 0);
    }
    // A set drops duplicates, so equal sizes mean that no template name occurs twice.
    EXPECT_EQ(templates.size(), list.size());
    EXPECT_EQ(colours.size(), list.size()) << "every car should look different";
    EXPECT_FALSE(list[0].Locked) << "the first car is the free one";
}

TEST_F(VehicleListTest, ReadsTheDataFileInOrder) {
    UseDataFile(R"({"vehicles":[
        {"Name":"Alpha","template":"AlphaCar","Speed":300,"cashPrice":0,"looks":{"bodyColor":"#102030"}},
        {"Name":"Beta","Locked":true,"cashPrice":900,"LevelRequired":4,"physics":{"drive":"AWD","topSpeedKmh":190}}]})");
    ASSERT_TRUE(VehicleList::FromDataFile());
    ASSERT_EQ(VehicleList::Count(), 2);
    // Beta gives no template, so its name is used instead.
    EXPECT_EQ(VehicleList::TemplateNames(), (std::vector<std::string>{"AlphaCar", "Beta"}));
    EXPECT_EQ(VehicleList::At(1).LevelRequired, 4);
    EXPECT_EQ(VehicleList::At(1).physics.drive, "AWD");
    // The green part of #102030 is hex 20, which is 32 of 255.
    EXPECT_NEAR(VehicleList::At(0).looks.bodyColor.g, 32 / 255.0f, 1e-5f);
    EXPECT_EQ(VehicleList::IndexOf("AlphaCar"), 0);
    EXPECT_EQ(VehicleList::IndexOf("Beta"), 1);
    EXPECT_EQ(VehicleList::IndexOf("Gamma"), -1);
    // A saved index beyond the list still picks a car.
    EXPECT_EQ(VehicleList::At(7).Name, "Beta");
    EXPECT_EQ(VehicleList::At(-3).Name, "Alpha");
}

TEST_F(VehicleListTest, BadDataFilesFallBackToTheBuiltInTable) {
    // One bad entry rejects the whole file. The cases cover broken syntax, an empty list, a wrong
    // type, a colour without hex digits, an unknown drive, a negative mass, a repeated name and an
    // absent "vehicles" key.
    const char* cases[] = {
        "not json at all",
        R"({"vehicles": []})",
        R"({"vehicles": [{"Name": 5}]})",
        R"({"vehicles": [{"Name": "A", "looks": {"bodyColor": "red"}}]})",
        R"({"vehicles": [{"Name": "A", "physics": {"drive": "4WD"}}]})",
        R"({"vehicles": [{"Name": "A", "physics": {"massKg": -1}}]})",
        R"({"vehicles": [{"Name": "A"}, {"Name": "A"}]})",
        R"({"list": []})",
    };
    std::vector<VehicleInfo> builtIn;
    ASSERT_TRUE(VehicleList::Parse(VehicleList::BuiltInTable(), builtIn));
    for (const char* text : cases) {
        UseDataFile(text);
        EXPECT_FALSE(VehicleList::FromDataFile()) << text;
        EXPECT_EQ(VehicleList::Count(), static_cast<int>(builtIn.size())) << text;
    }
    // 100000 open brackets test nesting depth: the parser must turn them down without running out
    // of stack.
    UseDataFile(std::string(100000, '['));
    EXPECT_EQ(VehicleList::Count(), static_cast<int>(builtIn.size()));
}

TEST(HexColour, AcceptsOnlyHashedHexOfSixOrEightDigits) {
    Color c;
    EXPECT_TRUE(ParseHexColor("#FF8000", c));
    // Six digits leave alpha at 1; the eight-digit form below reads it from the last pair, where
    // hex 80 is 128 of 255.
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_TRUE(ParseHexColor("#00000080", c));
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
    // The near misses have 5, 7 or 9 digits, lack the hash, or contain a letter beyond F.
    for (const char* bad : {"", "#", "FF8000", "#FF800", "#GG0000", "#FF80000", "#ff8000ff0"})
        EXPECT_FALSE(ParseHexColor(bad, c)) << bad;
}

}  // namespace
}  // namespace orin
