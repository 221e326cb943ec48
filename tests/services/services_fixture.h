#pragma once
// Scene tests that talk to the service stand-ins: online by default, no remote document unless
// a test writes one, and frames that first let every service thread finish, so the services'
// answers arrive on a known frame.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/remote_config_service.h"
#include "platform/sdk/sdk_threads.h"
#include "test_support.h"

namespace orin::testing {

class ServicesTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalArea);
        remoteDoc = dataDir / "remote-config-source.json";
        sdk::RemoteConfigService::SetSource(remoteDoc.string());
    }
    void TearDown() override {
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalArea);
        SceneTest::TearDown();
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            sdk::Worker::DrainAll();
            Step(1, dt);
        }
    }
    void Seconds(double s, double dt = 1.0 / 60.0) { Frames(static_cast<int>(s / dt + 0.5), dt); }
    void WriteRemote(const nlohmann::json& doc) {
        std::ofstream out(remoteDoc);
        out << doc.dump(2);
    }
    void SetOnline(bool online) {
        Application::SetInternetReachability(online ? NetworkReachability::ReachableViaLocalArea
                                                    : NetworkReachability::NotReachable);
    }
    // A new process on the same device: memory gone, data folder and preferences kept.
    void Restart() {
        sdk::Worker::DrainAll();
        Prefs::Save();
        Engine::ResetAll();
        clock = std::make_shared<ManualClock>();
        Engine::Get().SetClock(clock);
        Application::SetPersistentDataPath(dataDir);
        Prefs::Reload();
        sdk::RemoteConfigService::SetSource(remoteDoc.string());
        Engine::Get().Tick();
    }
    std::filesystem::path remoteDoc;
};

}  // namespace orin::testing
