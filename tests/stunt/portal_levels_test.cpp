// Every portal level of the lobby is entered from the lobby and driven to its finish by the
// autopilot, headless: the car rolls into the portal, the time travel carries it to the level's
// start, the autopilot drives the level, and the finish gate brings it back to the lobby with the
// portal's counter one on. One run per level, the cars taking turns.
#include <gtest/gtest.h>

#include <sstream>

#include "content/lobby/lobby_world.h"
#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "stunt/lobby/free_mode_manager.h"
#include "stunt/level_table.h"
#include "stunt/vehicle_list.h"
#include "test_support.h"

namespace orin {
namespace {

struct PortalLevel {
    int portal, level, car;
};

void PrintTo(const PortalLevel& c, std::ostream* os) {
    *os << "portal " << c.portal << " level " << c.level << " with car " << c.car;
}

// The cases come from the lobby's portal counts alone: every test process builds this list, and
// reading the whole level table here would cost each of them a few megabytes of parsing. The
// case that plays a level reads its entry of the table.
std::vector<PortalLevel> AllPortalLevels() {
    std::vector<PortalLevel> out;
    const int cars = std::max(1, VehicleList::Count());
    int turn = 0;
    for (int k = 1; k <= FreeModeManager::kPortals; ++k)
        for (int c = 1; c <= FreeModeManager::PortalLevelCount(k); ++c) out.push_back({k, c, turn++ % cars});
    return out;
}

std::string Name(const ::testing::TestParamInfo<PortalLevel>& info) {
    return "Portal" + std::to_string(info.param.portal) + "_" + std::to_string(info.param.level) + "_car" +
           std::to_string(info.param.car);
}

class PortalLevels : public testing::SceneTest, public ::testing::WithParamInterface<PortalLevel> {
protected:
    void TearDown() override {
        LaunchOptions::Get() = LaunchOptions{};
        SceneTest::TearDown();
    }
};

TEST_P(PortalLevels, AreEnteredFromTheLobbyAndFinishedByTheAutopilot) {
    const PortalLevel& c = GetParam();
    auto table = LevelTable::Load("levels/lobby_portals/levels");
    ASSERT_TRUE(table);
    const Level_Data* level = table->Level(c.level + FreeModeManager::PortalBase(c.portal) + 1);
    ASSERT_NE(level, nullptr) << "the table has no such level";
    const int seconds = level->TimeLimitSeconds();
    ASSERT_GT(seconds, 0);
    DrawNothing();
    LaunchOptions::Get().autoplay = true;
    Random::InitState(9000 + static_cast<uint32_t>(c.portal * 20 + c.level));
    GameManager::LoadSaveOnce();
    *SaveData::Instance().LobbyModePortal(c.portal) = c.level;
    // The autopilot heads for the lowest portal not yet driven to its end: this one.
    for (int k = 1; k < c.portal; ++k) Prefs::SetInt("LobbyPortalCleared_" + std::to_string(k), 1);
    auto& gm = GameManager::Instance();
    gm.sessionStatus = 1;
    gm.currentGameMode = GameMode::LobbyMode;
    gm.CurrentPlayer = c.car;
    SceneManager::LoadScene("Freemode");
    Step(2);
    FreeModeManager* lobby = FreeModeManager::instance;
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->player, nullptr);
    // From the ring just before the portal's turn-off (the autopilot drives the rest).
    float a = lobby::PortalAngle(c.portal) - 16.0f;
    Vec3 at = lobby::IslandCentre() + Vec3{std::cos(a * 0.0174533f), 0, std::sin(a * 0.0174533f)} * (lobby::kRingRadius + 3.0f) +
              Vec3{0, 0.6f, 0};
    auto* car = lobby->player->GetComponent<CarController>();
    car->Reposition(at, Quat::Euler(0, -a, 0));
    Step(135);  // the portals arm
    const int entry = c.level + FreeModeManager::PortalBase(c.portal);

    // In through the gate and across: the transfer, then the level's own time with room.
    ASSERT_TRUE(StepUntil([&] { return lobby->phase() == FreeModeManager::Phase::InPortalLevel; }, 60 * 30, 1.0 / 30))
        << "the car did not get into the portal";
    EXPECT_EQ(lobby->currentEntry(), entry);
    bool done = StepUntil([&] { return lobby->phase() == FreeModeManager::Phase::Return; }, (seconds + 10) * 30, 1.0 / 30);
    std::ostringstream why;
    Vec3 p = lobby->player->transform().position();
    why << "car at (" << p.x << ", " << p.y << ", " << p.z << ")";
    if (auto* ai = lobby->player->GetComponent<AICarController>()) why << ", path " << ai->pathDistance << " m, respawns " << ai->respawns;
    ASSERT_TRUE(done) << "the level was not finished: " << why.str();
    EXPECT_EQ(*SaveData::Instance().LobbyModePortal(c.portal), c.level < FreeModeManager::PortalLevelCount(c.portal) ? c.level + 1 : 1);
}

// The table the lobby reads: 120 levels in portal order, each portal's series starting where its
// portal's time travel puts the car and growing harder along itself, each with its finish gate
// and the fall volumes that end a fall in the sea.
TEST(PortalLevelTable, HoldsEveryPortalsSeriesFromItsStartGrowingHarder) {
    auto table = LevelTable::Load("levels/lobby_portals/levels");
    ASSERT_TRUE(table);
    ASSERT_EQ(static_cast<int>(table->levels.size()), FreeModeManager::TotalPortalLevels());
    EXPECT_EQ(FreeModeManager::TotalPortalLevels(), 120);
    for (int k = 1; k <= FreeModeManager::kPortals; ++k) {
        Pose start = FreeModeManager::IsMountainPortal(k) ? lobby::MountainStart() : lobby::CarrierStart();
        float last = -1;
        for (int c = 1; c <= FreeModeManager::PortalLevelCount(k); ++c) {
            SCOPED_TRACE("portal " + std::to_string(k) + " level " + std::to_string(c));
            const Level_Data& L = table->levels[static_cast<size_t>(c + FreeModeManager::PortalBase(k))];
            EXPECT_LT(Vec3::Distance(L.playerSpawnPoint.position, start.position), 0.01f);
            EXPECT_GT(L.difficulty, last);
            last = L.difficulty;
            auto layout = L.LoadLayout();
            ASSERT_TRUE(layout);
            EXPECT_EQ(layout->endPoint, "FinishPoint");
            auto* falls = layout->FindEntry("LevelFailTrigger");
            ASSERT_NE(falls, nullptr);
            EXPECT_GT(falls->Count(), 0u);
            ASSERT_GE(L.waypoints.size(), 2u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PortalLevels, ::testing::ValuesIn(AllPortalLevels()), Name);

}  // namespace
}  // namespace orin
