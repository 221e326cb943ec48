#pragma once
// Draw-line tests: the real "DrawLine" scene, headless, with the service stand-ins of a shipped
// game kept across scene changes, and a finger that draws in world units.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../services/fake_ad_adapters.h"
#include "../services/services_fixture.h"
#include "core/game_manager.h"
#include "core/helper.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "drawline/drawline_car_controller.h"
#include "drawline/drawline_game_play.h"
#include "drawline/line.h"
#include "drawline/line_autoplay.h"
#include "drawline/lines_drawer.h"
#include "platform/engine/engine.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/text.h"
#include "services/firebase_analytics.h"
#include "services/remote_config_manager.h"

namespace orin::testing {

class DrawLineTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        GameObject* services = GameObject::Create("Services");
        services->AddComponent<FirebaseAnalytics>();
        services->AddComponent<RemoteConfigManager>();
        direct = services->AddComponent<FakeDirectAdapter>();
        mediation = services->AddComponent<FakeMediationAdapter>();
        // Open replaces the scene, so without this the raw direct and mediation pointers would
        // dangle after the first load.
        GameObject::DontDestroyOnLoad(services);
        Frames(6);
    }

    // Opens a level the way the level selection does; waits until the player may draw.
    Drawline_GamePlay* Open(int level) {
        auto& gm = GameManager::Instance();
        gm.sessionStatus = 1;
        gm.currentGameMode = GameMode::DrawLine;
        gm.CurrentLevel = level;
        SceneManager::LoadScene("DrawLine");
        Frames(2);
        game = Drawline_GamePlay::instance;
        if (!game) return nullptr;
        // The outcome of this wait is not returned: a non-null result means the scene has a
        // controller, and a test that depends on the phase checks it itself.
        StepUntil([&] { return game->phase() == Drawline_GamePlay::Phase::Waiting; }, 60);
        return game;
    }
    // A finger pressed at the first point, moved through the rest a frame each, lifted.
    void Draw(const std::vector<Vec2>& pts, bool lift = true) {
        // Guards pts[0] and pts.back(). A single point skips the loop and becomes a tap: pressed
        // and lifted at the same place.
        if (pts.empty()) return;
        Input::FeedTouch(1, TouchPhase::Began, DrawLineAutoplay::WorldToScreen(pts[0]));
        Frames(1);
        for (size_t i = 1; i < pts.size(); ++i) {
            Input::FeedTouch(1, TouchPhase::Moved, DrawLineAutoplay::WorldToScreen(pts[i]));
            Frames(1);
        }
        // Finger 1 stays down here, so the caller has to feed the Ended touch later.
        if (!lift) return;
        Input::FeedTouch(1, TouchPhase::Ended, DrawLineAutoplay::WorldToScreen(pts.back()));
        Frames(2);
    }
    // Evenly spaced points with both ends included. The segment count is cut to a whole number, so
    // gaps can exceed spacing: a distance of 1.1 at 0.2 gives 5 segments of 0.22 and six points. A
    // distance below spacing still gives both ends.
    static std::vector<Vec2> Straight(Vec2 a, Vec2 b, float spacing = 0.2f) {
        std::vector<Vec2> out;
        int n = std::max(1, static_cast<int>(Vec2::Distance(a, b) / spacing));
        for (int i = 0; i <= n; ++i) out.push_back(Vec2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(n)));
        return out;
    }
    std::vector<Line*> Lines() const {
        return game && game->linesDrawer ? game->linesDrawer->gameObject()->GetComponentsInChildren<Line>(true)
                                         : std::vector<Line*>{};
    }
    drawline::CarController* Car() const { return game ? game->car() : nullptr; }
    bool WaitForPanel() {
        return StepUntil([&] {
            sdk::Worker::DrainAll();
            return game->completionShown();
        }, 60 * 12);
    }
    // Both adapters change together, so a test does not depend on which one the game asks.
    void RewardedReady(bool ready) { direct->rewardedReady = mediation->rewardedReady = ready; }
    bool PayReward() {
        for (auto* pending : {&direct->pendingReward, &mediation->pendingReward})
            if (*pending) {
                // The slot is emptied before the callback runs, so one reward cannot be paid twice
                // and a request made inside the callback is not wiped afterwards.
                auto pay = std::move(*pending);
                *pending = nullptr;
                pay();
                return true;
            }
        return false;
    }
    // Sums interstitial and rewarded calls over both adapters, so a count of 1 means one ad for
    // that placement, whichever adapter showed it.
    int Shown(const std::string& what) const {
        return direct->Count("ShowInterstitialAd:" + what) + mediation->Count("ShowInterstitial:" + what) +
               direct->Count("ShowAdmobRewardedVideo:" + what) + mediation->Count("ShowRewardedVideo:" + what);
    }
    static int EventCount(const std::string& name, const std::string& value) {
        int n = 0;
        for (auto& r : sdk::Analytics::Sink()) n += r.name == name && r.value == value;
        return n;
    }
    static nlohmann::json SaveFile() {
        std::ifstream in(Orin_SaveLoad::GetSavePath());
        // With exceptions off, a missing or broken file gives a discarded value instead of
        // throwing.
        return nlohmann::json::parse(in, nullptr, false);
    }
    static std::string TextOf(GameObject* panel, const std::string& child) {
        GameObject* g = Helper::FindChildByName(panel, child);
        Text* t = g ? g->GetComponent<Text>() : nullptr;
        // The marker makes a failed comparison name the child that was not found, where a null
        // pointer would crash the test.
        return t ? t->text : std::string("<missing " + child + ">");
    }

    FakeDirectAdapter* direct = nullptr;
    FakeMediationAdapter* mediation = nullptr;
    Drawline_GamePlay* game = nullptr;
};

}  // namespace orin::testing
