#pragma once
// Headless scene-test fixture: a fresh engine, a manual clock and a temporary data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace orin::testing {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetAll();
        clock = std::make_shared<ManualClock>();
        Engine::Get().SetClock(clock);
        static int counter = 0;
        dataDir = std::filesystem::temp_directory_path() /
                  ("orin-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Application::SetLaunchBrowser(false);
        Application::isHeadless = true;
        Application::drawHeadlessFrames = true;
        Prefs::Reload();
        Engine::Get().Tick();  // first frame: establishes the clock origin
    }
    void TearDown() override {
        Engine::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    // Runs n frames of dt real seconds each.
    void Step(int n = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(dt);
            Engine::Get().Tick();
        }
    }
    // Runs frames until pred() holds or maxFrames pass; returns whether it held.
    template <class P>
    bool StepUntil(P pred, int maxFrames = 6000, double dt = 1.0 / 60.0) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step(1, dt);
        }
        return pred();
    }
    // For a test that plays a level and reads no picture: frames paint no UI and build no
    // camera views from here on (the game logic, layout and input run as ever).
    static void DrawNothing() { Application::drawHeadlessFrames = false; }
    std::shared_ptr<ManualClock> clock;
    std::filesystem::path dataDir;
};

}  // namespace orin::testing
