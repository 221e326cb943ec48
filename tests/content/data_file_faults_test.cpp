// Data files with values of the wrong type: every reader reports the file, the field and the
// problem, uses its default for that value (or leaves the item out) and the game carries on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/career_characters.h"
#include "content/pieces/level_devices.h"
#include "content/pieces/piece_templates.h"
#include "content/scenes/stunt_scenes.h"
#include "stunt/nitro_manager.h"
#include "stunt/orin_game_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/json_read.h"
#include "stunt/piece_catalogue.h"
#include "test_support.h"

namespace orin {
namespace {

using Json = nlohmann::ordered_json;

// Adds nothing to the scene fixture; the tests that create objects or step frames need the engine
// it sets up.
class DataFileFaultsTest : public testing::SceneTest {};

// The default's type decides what is accepted, so the same reader serves numbers, flags and
// strings. A number that doesn't fit counts as wrong too: 2.5 is not cut down to 2 for a whole
// number, 1e300 is beyond a float and 3000000000 is beyond a 32-bit int. A missing field is normal
// and gives its default without a message.
TEST_F(DataFileFaultsTest, FieldsOfTheWrongTypeAreReportedWithTheirPlaceAndGiveTheDefault) {
    // The file and the path of the enclosing item; the reader adds the field's name, which gives
    // "data/example.json: items[2].n" in the report.
    const json_read::Where where{"data/example.json", "items[2]"};
    auto j = Json::parse(R"({"n": "five", "f": [1], "b": 1, "s": 7, "i": 2.5, "big": 1e300, "ok": 3, "huge": 3000000000})");
    Log::StartCapture();
    EXPECT_EQ(json_read::Field(j, "n", 4, where), 4);
    EXPECT_EQ(json_read::Field(j, "f", 1.5f, where), 1.5f);
    EXPECT_EQ(json_read::Field(j, "b", true, where), true);
    EXPECT_EQ(json_read::Field(j, "s", "x", where), "x");
    EXPECT_EQ(json_read::Field(j, "i", 9, where), 9);
    EXPECT_EQ(json_read::Field(j, "big", 2.0f, where), 2.0f);
    EXPECT_EQ(json_read::Field(j, "huge", 1, where), 1);
    EXPECT_EQ(json_read::Field(j, "ok", 0, where), 3);
    EXPECT_EQ(json_read::Field(j, "missing", 6, where), 6);
    EXPECT_TRUE(Log::CapturedContains("data/example.json: items[2].n: expected a whole number, found a string"));
    EXPECT_TRUE(Log::CapturedContains("data/example.json: items[2].s: expected a string, found a whole number"));
    EXPECT_FALSE(Log::CapturedContains("items[2].ok"));
    EXPECT_FALSE(Log::CapturedContains("missing"));
    Log::StopCapture();
}

// Damage is contained at the smallest level possible. A bad height or skin colour costs only that
// value, while an entry without a usable name, or one that is not an object, is left out whole.
TEST_F(DataFileFaultsTest, CareerCharactersWithBadValuesKeepTheRestOfTheirEntry) {
    const std::string text = R"({"characters": [
        {"name": "Rosa", "height": "tall", "walkSpeed": [3], "headwear": "cap", "colors": {"skin": 12, "shirt": "#ff0000"}},
        {"name": 5},
        7,
        {"name": "Jax", "colors": "blue", "template": false}]})";
    Log::StartCapture();
    auto looks = ParseCareerCharacters(text);
    EXPECT_TRUE(Log::CapturedContains("data/characters.json: characters[0].height: expected a number, found a string"));
    EXPECT_TRUE(Log::CapturedContains("data/characters.json: characters[0].colors.skin"));
    EXPECT_TRUE(Log::CapturedContains("data/characters.json: characters[1].name"));
    EXPECT_TRUE(Log::CapturedContains("data/characters.json: characters[2]: expected an object"));
    Log::StopCapture();
    // Four entries go in and two come out, so looks[1] is characters[3] of the file. The messages
    // count by place in the file, not by place in the result.
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].name, "Rosa");
    EXPECT_FLOAT_EQ(looks[0].height, 1.8f);
    EXPECT_EQ(looks[0].headwear, 0);
    EXPECT_NEAR(looks[0].shirt.r, 1.0f, 1e-3f);
    EXPECT_NEAR(looks[0].shirt.g, 0.0f, 1e-3f);
    EXPECT_EQ(looks[1].name, "Jax");
    // The template was given as false, so the name supplies it: "Character" followed by "Jax".
    EXPECT_EQ(looks[1].templateName, "CharacterJax");
    // Nothing usable at all: the built-in pair drives.
    EXPECT_EQ(ParseCareerCharacters(std::string("[1, 2]")).size(), 2u);
    // No text at all is handled like text without a usable list, so callers get two drivers either
    // way.
    EXPECT_EQ(ParseCareerCharacters(std::nullopt).size(), 2u);
}

// Every track device and stunt component, installed with settings of the wrong type everywhere a
// level file could put one.
TEST_F(DataFileFaultsTest, PieceComponentsWithSettingsOfTheWrongTypeInstallWithTheirDefaults) {
    // Templates and installers have to be registered before InstallPieceComponent can find a
    // component by its name.
    EnsurePieceTemplates();
    EnsureDeviceInstallers();
    // One object holds the settings of all the components together, so each installer meets its
    // own fields with wrong types and passes over the rest. Some faults sit deeper, such as a bad
    // number inside a path point or a bad index inside a list of objects, to reach the nested
    // readers as well.
    const Json bad = Json::parse(R"({
        "path": [[0, "up", 0], 5, [1, 2, 3]], "animType": "fast", "axis": [1], "value": "far", "duration": {},
        "isFrom": "yes", "restartEvery": "often", "startDelay": null, "yValue": "high",
        "tagToCompare": 3, "objectsToActivateGravityUpon": [1, {"levelObject": 2, "index": "x"}],
        "triggerType": "enter", "obj": 4, "onTriggerEvent": [5, {"target": [], "call": 6}],
        "amplitude": "wide", "period": [], "phase": {}, "degreesPerSecond": "fast", "minVelocity": true,
        "rollCount": "two", "automaticRollCount": 1, "Plane": "p", "landingPoint": {"levelObject": 1},
        "pickupType": "coin", "pickupValue": "ten", "destroyAfterUse": 0, "respawnAfterTime": "no",
        "respawnDuration": "soon", "pickupEffectToSpawn": 1, "playerTag": 2, "offerRevive": "sure",
        "forceAmount": "strong", "durationOfNitro": "long"})");
    const char* components[] = {"AnimationManager", "DoMove",  "DoMoveY",  "GravityActivator", "Moving_Object",
                                "RollTrigger",      "RampFlip", "PlaneEnableDisable", "LookAt", "Pickup",
                                "CheckPoint",       "LevelFailTrigger", "NitroTriggerer"};
    GameObject* root = GameObject::Create("Level");
    LevelPieces placed(root);
    for (const char* c : components) {
        SCOPED_TRACE(c);
        // The piece is named after its component because the report must name both, as in "piece
        // PieceDoMove: DoMove".
        GameObject* piece = GameObject::Create(std::string("Piece") + c, root);
        Log::StartCapture();
        EXPECT_TRUE(InstallPieceComponent(c, piece, bad));
        // Capturing afresh for each component keeps a message from an earlier one from counting
        // for this one.
        auto lines = Log::StopCapture();
        bool reported = false;
        for (auto& l : lines) reported |= l.text.find("piece Piece" + std::string(c) + ": " + c) != std::string::npos;
        // RampFlip has to install like the others, but no message is asked of it.
        if (std::string(c) != "RampFlip") {
            EXPECT_TRUE(reported);
        }
    }
    // Settings that are not an object at all.
    Log::StartCapture();
    // An array in place of the settings object is reported, and the component is still installed.
    EXPECT_TRUE(InstallPieceComponent("DoMove", GameObject::Create("Other", root), Json::array({1, 2})));
    EXPECT_TRUE(Log::CapturedContains("expected an object of settings"));
    Log::StopCapture();
    // Installing only reads the settings; stepping frames also runs the components' updates on the
    // defaults they fell back to.
    Step(120);  // and the devices run
}

// The typed fields of the piece are sound and only the raw JSON is damaged, so the messages must
// come from the builder reading the raw entry. Decoration that can't be read must not cost the
// level its finish gate.
TEST_F(DataFileFaultsTest, AGateWithBadSparklesAndBannerStillBuilds) {
    PieceInfo info;
    info.name = "FinishPoint";
    info.kind = "finish_gate";
    info.category = "gate";
    info.shape = "arch";
    info.size = {12, 7.5f, 1.6f};
    info.raw = Json::parse(R"({"name": "FinishPoint", "span": 12, "height": 7.5, "banner": 42,
        "sparkles": {"count": "lots", "speed": [], "lifetime": "long", "colors": [1, {"a": 2}]}})");
    Log::StartCapture();
    GameObject* gate = pieces::BuildGatePiece(info);
    EXPECT_TRUE(Log::CapturedContains("data/pieces.json: FinishPoint.sparkles.count: expected a whole number"));
    EXPECT_TRUE(Log::CapturedContains("data/pieces.json: FinishPoint.banner: expected a string"));
    Log::StopCapture();
    ASSERT_NE(gate, nullptr);
}

// Good and bad values are mixed within the same objects, so the test shows both that a bad one
// leaves the component's own default in place and that its good neighbours are still applied.
TEST_F(DataFileFaultsTest, StuntSceneValuesOfTheWrongTypeKeepTheirDefaults) {
    GameObject* obj = GameObject::Create("GameController");
    auto* nitro = obj->AddComponent<NitroManager>();
    auto* c = obj->AddComponent<Orin_GameController>();
    Log::StartCapture();
    // The scene name picks the entry from the scenes list. The first entry's name is a number, so
    // it is reported and passed over, and the search still reaches GamePlay_GT.
    ApplyStuntSceneValues(R"({"controller": {"GameWinDelay": "soon", "isTimerEnabled": 1, "GameLooseDelay": 3.5,
                                             "States": [{"Reason": 4}, {"Reason": "Off the edge!"}]},
                              "nitro": {"maxNitroAmount": [100], "refillSpeed": 4},
                              "scenes": [{"scene": 7}, {"scene": "GamePlay_GT", "PreviousScene": false}]})",
                          *c, *nitro, "GamePlay_GT", 2);
    EXPECT_TRUE(Log::CapturedContains("data/stunt_scenes.json: GameWinDelay: expected a number, found a string"));
    EXPECT_TRUE(Log::CapturedContains("data/stunt_scenes.json: controller.States.Reason: expected a string"));
    EXPECT_TRUE(Log::CapturedContains("data/stunt_scenes.json: scenes.scene: expected a string"));
    Log::StopCapture();
    EXPECT_FLOAT_EQ(c->GameWinDelay, 2.5f);
    EXPECT_FLOAT_EQ(c->GameLooseDelay, 3.5f);
    EXPECT_TRUE(c->isTimerEnabled);
    // A state with a bad Reason keeps its place in the list. Dropping it would move "Off the
    // edge!" to index 0 and shift every later state.
    ASSERT_EQ(c->States.size(), 2u);
    EXPECT_EQ(c->States[1].Reason, "Off the edge!");
    // The 100 inside the array is not unpacked; this is the default of the component.
    EXPECT_FLOAT_EQ(nitro->maxNitroAmount, 100.0f);
    // A whole number is accepted where a fraction is allowed, so 4 is read as 4.0 without a fault.
    EXPECT_FLOAT_EQ(nitro->refillSpeed, 4.0f);
    // The entry for GamePlay_GT was found, but its PreviousScene is a flag and not a string, so
    // the way back still leads to the level selection.
    EXPECT_EQ(c->PreviousScene, Scenes::LevelSelection);
}

}  // namespace
}  // namespace orin
