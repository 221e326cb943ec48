// Every shipped stunt level is played to the end by the autopilot, headless, as a player would
// start it from the level selection: the level must be finished before its time runs out (in
// multiplayer the player's car must reach the finish, in any place). The suite plays each level
// once, the cars taking turns along the lists so every car drives several levels; with
// ORIN_EVERY_CAR=1 (scripts/prove-levels.sh, before a release) every level is played with every
// car, since a player may take any car into any level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/game_manager.h"
#include "core/save_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/engine/resources.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ai_car_controller.h"
#include "stunt/level_table.h"
#include "stunt/orin_game_controller.h"
#include "stunt/vehicle_list.h"
#include "stunt/vehicle_stats.h"
#include "test_support.h"

namespace orin {
namespace {

struct LevelCase {
    GameMode mode;
    std::string scene;
    int level;
    int car;  // the garage's vehicle index the player drives
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << ToString(c.mode) << " level " << c.level << " with car " << c.car;
}

bool EveryCar() {
    const char* v = std::getenv("ORIN_EVERY_CAR");
    return v && std::string(v) == "1";
}

// The levels of a list, counted by their layout files (level_NN.json beside the list's table).
// Every test process builds the case list, so it must stay cheap: parsing the four tables here
// would cost each process megabytes of reading. The case that plays a level reads the table.
int LevelFilesOf(GameMode mode) {
    std::filesystem::path table = Resources::Resolve(LevelTable::ResourceNameForMode(static_cast<int>(mode)));
    if (table.empty()) return 0;
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(table.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        n += name.rfind("level_", 0) == 0 && e.path().extension() == ".json";
    }
    return n;
}

std::vector<LevelCase> ShippedLevels() {
    std::vector<LevelCase> out;
    const int cars = VehicleList::Count();
    int turn = 0;
    const std::pair<GameMode, const char*> lists[] = {{GameMode::TIME_TRIAL, "GamePlay"},
                                                      {GameMode::GT_STUNTS, "GamePlay_GT"},
                                                      {GameMode::MOUNTAIN_CLIMB, "GamePlay_MountainClimb"},
                                                      {GameMode::MULTIPLAYER, "GamePlay_Multiplayer"}};
    for (auto& [mode, scene] : lists) {
        const int levels = LevelFilesOf(mode);
        for (int i = 1; i <= levels; ++i) {
            if (EveryCar()) {
                for (int car = 0; car < cars; ++car) out.push_back({mode, scene, i, car});
            } else if (cars > 0) {
                out.push_back({mode, scene, i, turn++ % cars});
            }
        }
    }
    return out;
}

std::string Name(const ::testing::TestParamInfo<LevelCase>& info) {
    return ToString(info.param.mode) + "_" + std::to_string(info.param.level) + "_car" + std::to_string(info.param.car);
}

class AutopilotLevels : public testing::SceneTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    void TearDown() override {
        LaunchOptions::Get() = LaunchOptions{};
        SceneTest::TearDown();
    }
};

TEST_P(AutopilotLevels, ReachesTheFinishInTime) {
    const LevelCase& c = GetParam();
    auto table = LevelTable::LoadForMode(static_cast<int>(c.mode));
    ASSERT_TRUE(table);
    const Level_Data* level = table->Level(c.level);
    ASSERT_NE(level, nullptr) << "a layout file without its entry in the list's table";
    const int seconds = level->TimeLimitSeconds();
    DrawNothing();
    LaunchOptions::Get().autoplay = true;
    Random::InitState(7000 + static_cast<uint32_t>(c.level) + 100 * static_cast<uint32_t>(c.mode));
    auto& gm = GameManager::Instance();
    gm.sessionStatus = 1;  // as if chosen in the level selection
    gm.currentGameMode = c.mode;
    gm.CurrentLevel = c.level;
    gm.CurrentPlayer = c.car;
    SceneManager::LoadScene(c.scene);
    Step(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), c.scene);

    // The countdown (about 12 s with the preparation) plus the level's own time.
    int maxFrames = (seconds + 16) * 60;
    auto finished = [&] {
        if (c.mode == GameMode::MULTIPLAYER) {
            GameObject* car = GameObject::FindWithTag("Player");
            auto* stats = car ? car->GetComponent<VehicleStats>() : nullptr;
            if (stats && stats->isRaceCompleted) return true;
        }
        return !gm.GameStatus.empty();
    };
    bool ended = StepUntil(finished, maxFrames);
    // How much of its clock the level took, for the release proof's figures: the level generator
    // makes each time limit from the slowest car's time (level_generator --record-times).
    if (auto* gc = GameObject::FindObjectOfType<Orin_GameController>(true); gc && ended) {
        float used = c.mode == GameMode::TIME_TRIAL ? gc->ElapsedTime() : static_cast<float>(seconds) - gc->LevelTime;
        bool won = gm.GameStatus == "Complete";
        if (c.mode == GameMode::MULTIPLAYER)
            if (GameObject* car = GameObject::FindWithTag("Player"))
                if (auto* stats = car->GetComponent<VehicleStats>()) won = stats->isRaceCompleted;
        std::printf("[ clock    ] %s %d car %d: %.0f s of %d s (%s)\n", ToString(c.mode).c_str(), c.level, c.car, used, seconds,
                    won ? "finished" : "not finished");
    }

    std::ostringstream why;
    if (GameObject* car = GameObject::FindWithTag("Player")) {
        Vec3 p = car->transform().position();
        why << "car at (" << p.x << ", " << p.y << ", " << p.z << ")";
        if (auto* rb = car->GetComponent<Rigidbody>()) why << " speed " << rb->velocity().Length() << " m/s";
        if (auto* ai = car->GetComponent<AICarController>())
            why << ", path " << ai->pathDistance << " m, respawns " << ai->respawns;
        // A rival close by when the player's car fell may have pushed it.
        float nearest = 1e9f;
        for (GameObject* rival : GameObject::FindGameObjectsWithTag("Enemy"))
            nearest = std::min(nearest, Vec3::Distance(rival->transform().position(), p));
        if (nearest < 1e9f) why << ", nearest rival " << nearest << " m";
    }
    why << ", status '" << gm.GameStatus << "'";
    // The car driven is the one chosen.
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name, VehicleList::At(c.car).templateName);
    ASSERT_TRUE(ended) << "the level did not end: " << why.str();
    if (c.mode == GameMode::MULTIPLAYER) {
        GameObject* car = GameObject::FindWithTag("Player");
        auto* stats = car ? car->GetComponent<VehicleStats>() : nullptr;
        ASSERT_TRUE(stats && stats->isRaceCompleted) << why.str();
    } else {
        EXPECT_EQ(gm.GameStatus, "Complete") << why.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutopilotLevels, ::testing::ValuesIn(ShippedLevels()), Name);

}  // namespace
}  // namespace orin
