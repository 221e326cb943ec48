// Pictures of the lobby ("Freemode"), offscreen at 1280x720: the lobby start, a portal up close,
// the drive to portal 1 by the autopilot, the time travel, the portal level, the return and the
// result; then a fall and the failure panel, the retry, and the pause menu; then a mountain portal.
//
//   lobby_tour [--out DIR]      (default /tmp/lobby-tour)
#include <cstdio>
#include <string>

#include "content/lobby/lobby_world.h"
#include "core/game_manager.h"
#include "offscreen_tour.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/vehicle/car_controller.h"
#include "core/helper.h"
#include "stunt/lobby/free_mode_manager.h"

using namespace orin;

namespace {

FreeModeManager* OpenLobby(tour::Tour& t, bool autoplay) {
    LaunchOptions::Get().autoplay = autoplay;
    auto& gm = GameManager::Instance();
    gm.sessionStatus = 1;
    gm.currentGameMode = GameMode::LobbyMode;
    gm.CurrentPlayer = 0;
    SceneManager::LoadScene("Freemode");
    t.Run(2.0 / 60.0);
    return FreeModeManager::instance;
}

void Press(FreeModeManager* m, GameObject* panel, const char* name) {
    if (!m || !panel) return;
    if (GameObject* g = Helper::FindChildByName(panel, name))
        if (auto* b = g->GetComponent<Button>()) b->onClick.Invoke();
}

}  // namespace

int main(int argc, char** argv) {
    tour::Tour t;
    t.tool = "lobby_tour";
    t.out = "/tmp/lobby-tour";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) t.out = argv[++i];
        else {
            std::fprintf(stderr, "usage: lobby_tour [--out DIR]\n");
            return 2;
        }
    }
    if (!t.Open(1280, 720)) return 1;
    using Phase = FreeModeManager::Phase;

    FreeModeManager* m = OpenLobby(t, true);
    if (!m) return 1;
    t.Run(1.5);
    t.Shoot("lobby_start");
    t.RunUntil([&] { return m->phase() == Phase::Transfer; }, 40);
    t.Run(0.1);
    t.Shoot("portal_entry_flash");
    t.Run(2.5);
    t.Shoot("time_travel");
    t.RunUntil([&] { return m->phase() == Phase::InPortalLevel; }, 10);
    t.Run(1.0);
    t.Shoot("portal_level_start");
    t.Run(12);
    t.Shoot("portal_level_driving");
    t.RunUntil([&] { return m->phase() == Phase::Return; }, 240);
    t.Run(1.0);
    t.Shoot("return_time_travel");
    t.Run(3.6);
    t.Shoot("return_lobby");
    t.RunUntil([&] { return m->phase() == Phase::Result || m->phase() == Phase::Offer; }, 10);
    t.Run(0.3);
    t.Shoot(m->phase() == Phase::Offer ? "double_reward_offer" : "result");
    t.RunUntil([&] { return m->phase() == Phase::Result; }, 10);
    t.Run(1.2);
    t.Shoot("result");

    // Round the island: the plaza and its lighthouse, the ramp park, the town.
    m = OpenLobby(t, false);
    if (!m) return 1;
    t.Run(0.5);
    if (auto* c = m->player ? m->player->GetComponent<CarController>() : nullptr) {
        const Vec3 o = lobby::IslandCentre() + Vec3{0, 0.6f, 0};
        const std::pair<Vec3, float> spots[] = {
            {{0, 0, -110}, 0.0f}, {{-150, 0, 10}, 0.0f}, {{40, 0, 60}, 60.0f}, {{0, 0, -228}, 90.0f}};
        const char* names[] = {"plaza", "ramp_park", "town", "loop"};
        for (int i = 0; i < 4; ++i) {
            c->Reposition(o + spots[i].first, Quat::Euler(0, spots[i].second, 0));
            t.Run(1.0);
            t.Shoot(names[i]);
        }
    }

    // Driven by hand: into portal 2, then off the course into the sea.
    m = OpenLobby(t, false);
    if (!m) return 1;
    t.Run(2.3);
    auto* car = m->player ? m->player->GetComponent<CarController>() : nullptr;
    if (!car) return 1;
    Pose at = lobby::PortalApproach(2);
    car->Reposition(at.position + Vec3{0, 0, 0}, at.rotation);
    if (auto* rb = car->rigid()) rb->SetVelocity(at.rotation * Vec3::Forward() * 12.0f);
    t.Run(0.8);
    t.Shoot("portal_up_close");
    t.RunUntil([&] { return m->phase() == Phase::InPortalLevel; }, 10);
    t.Run(0.5);
    Vec3 p = m->player->transform().position();
    car->Reposition({p.x + 30, 3, p.z + 20}, at.rotation);
    t.RunUntil([&] { return m->phase() == Phase::Failed; }, 10);
    t.Run(1.5);
    t.Shoot("failure_panel");
    Press(m, m->ui.LevelFailed.get(), "RetryBtn");
    t.Run(1.0);
    t.Shoot("retry_at_start");
    if (GameObject* hud = m->ui.Controlls.get()) Press(m, hud, "PauseBtn");
    t.Run(0.3);
    t.Shoot("pause_menu");

    // A mountain portal: into portal 13 and up its first climb by the autopilot.
    m = OpenLobby(t, true);
    if (!m) return 1;
    car = m->player ? m->player->GetComponent<CarController>() : nullptr;
    if (!car) return 1;
    for (int k = 1; k <= 12; ++k) Prefs::SetInt("LobbyPortalCleared_" + std::to_string(k), 1);
    at = lobby::PortalApproach(13);
    car->Reposition(at.position, at.rotation);
    t.RunUntil([&] { return m->phase() == Phase::InPortalLevel; }, 20);
    t.Run(1.0);
    t.Shoot("mountain_climb_start");
    t.Run(20);
    t.Shoot("mountain_climb_driving");
    return 0;
}
