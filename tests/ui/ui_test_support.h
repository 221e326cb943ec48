#pragma once
// UI test fixture: a fresh scene with a canvas, and taps fed through the input layer.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_builder.h"
#include "test_support.h"

namespace orin::testing {

class UiTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Input::SetScreenSize({1280, 720});
        canvas = ui::CreateCanvas("Canvas");
    }
    static Vec2 Center(GameObject* go) { return go->GetComponent<RectTransform>()->ScreenCenter(); }
    // A finger down and up at p, one frame each.
    void Tap(Vec2 p, int finger = 1) {
        ui::TouchDown(p, finger);
        Step();
        ui::TouchUp(p, finger);
        Step();
    }
    void Drag(Vec2 from, Vec2 to, int steps = 10, int finger = 1) {
        ui::TouchDown(from, finger);
        Step();
        for (int i = 1; i <= steps; ++i) {
            ui::TouchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), finger);
            Step();
        }
        ui::TouchUp(to, finger);
        Step();
    }
    GameObject* canvas = nullptr;
};

}  // namespace orin::testing
