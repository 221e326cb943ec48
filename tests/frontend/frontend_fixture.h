#pragma once
// Front-end scene tests: the service stand-ins online, a 1280x720 screen, the game's scenes
// loaded by name, controls pressed by their object paths, analytics read from the sink.
#include <string>
#include <vector>

#include "../services/services_fixture.h"
#include "core/game_manager.h"
#include "core/date_time.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/engine/engine.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/ui_automation.h"
#include "services/firebase_analytics.h"

namespace orin::testing {

class FrontendTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Input::SetScreenSize({1280, 720});
        sdk::Analytics::ClearSink();
        // Today's daily reward was claimed, so the calendar does not open over the menu; the
        // calendar's own tests call DailyRewardDue().
        SaveData::Instance().dailyRewardsData.lastRewardClaimTime = DateTime::Now().ToText();
        // The intro cut scene was seen, so the start goes from the consent straight to the
        // splash; the intro's own tests call IntroDue().
        Prefs::SetInt("CutScene", 1);
    }
    static void IntroDue() { Prefs::DeleteKey("CutScene"); }
    static void DailyRewardDue() { SaveData::Instance().dailyRewardsData.lastRewardClaimTime = DateTime::MinValue().ToText(); }
    // Loads a scene as the game does and lets it build.
    void Open(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Frames(2);
    }
    // The analytics wrapper, ready to send (it survives scene loads).
    void StartAnalytics() {
        GameObject::Create("FirebaseAnalytics")->AddComponent<FirebaseAnalytics>();
        Frames(4);
    }
    bool Press(const std::string& path) {
        bool ok = ui::PressByPath(path);
        Frames(1);
        return ok;
    }
    bool Active(const std::string& path) {
        GameObject* go = ui::FindByPath(path);
        return go && go->activeInHierarchy();
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (auto& r : sdk::Analytics::Sink()) out.push_back(r.name);
        return out;
    }
    bool HasEvent(const std::string& name, const std::string& value) {
        for (auto& r : sdk::Analytics::Sink())
            if (r.name == name && r.parameter == name && r.value == value) return true;
        return false;
    }
    // Runs frames until the scene is active (or gives up after `seconds`).
    bool WaitForScene(const std::string& scene, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (SceneManager::ActiveSceneName() == scene) return true;
            Frames(1);
        }
        return SceneManager::ActiveSceneName() == scene;
    }
    // An empty scene to start from (so a later load of any screen is a change of scene).
    void OpenBlank() {
        static const bool registered = [] {
            SceneManager::Register("FrontendTestBlank", [] {});
            return true;
        }();
        (void)registered;
        Open("FrontendTestBlank");
    }
    // A new launch of the game on this device: memory gone, files kept, the save read again.
    void Relaunch() {
        Restart();
        Input::SetScreenSize({1280, 720});
    }
};

}  // namespace orin::testing
