#include <gtest/gtest.h>

#include "platform/ui/color_picker.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "ui/ui_test_support.h"

using namespace orin;
using orin::testing::UiTest;

namespace {

class ControlsTest : public UiTest {
protected:
    void Press(Key k) {
        Input::FeedKey(k, true);
        Step();
        Input::FeedKey(k, false);
        Step();
    }
};

TEST_F(ControlsTest, SliderFollowsTheFingerAndReportsOnlyChanges) {
    Slider* s = ui::CreateSlider(canvas, "Volume", 0, 1, 0.5f, {400, 40});
    std::vector<float> changes;
    s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    Step();
    // The handle track runs between the half-handle insets: 440 + 20 .. 840 - 20.
    Tap({460 + 360 * 0.25f, 360});
    EXPECT_NEAR(s->value(), 0.25f, 0.01f);
    Drag({460 + 90, 360}, {460 + 360 * 0.9f, 360}, 6);
    EXPECT_NEAR(s->value(), 0.9f, 0.01f);
    Drag({460, 360}, {2000, 360}, 3);  // beyond the end: held at the maximum
    EXPECT_EQ(s->value(), 1.0f);
    size_t n = changes.size();
    EXPECT_GE(n, 3u);
    s->SetValue(1.0f);  // no change, no call
    s->SetValueWithoutNotify(0.2f);
    EXPECT_EQ(changes.size(), n);
    EXPECT_FLOAT_EQ(s->value(), 0.2f);
    // The fill grows to the value.
    EXPECT_NEAR(s->fillRect->anchorMax.x, 0.2f, 1e-5f);

    s->wholeNumbers = true;
    s->minValue = 0;
    s->maxValue = 10;
    s->SetValue(3.4f);
    EXPECT_EQ(s->value(), 3.0f);
    s->SetValue(-5);
    EXPECT_EQ(s->value(), 0.0f);
    s->SetValue(std::nanf(""));
    EXPECT_EQ(s->value(), 0.0f);

    s->interactable = false;
    Tap({800, 360});
    EXPECT_EQ(s->value(), 0.0f);
    s->interactable = true;
    s->Select();
    Press(Key::Right);
    EXPECT_EQ(s->value(), 1.0f);  // the arrow keys nudge a selected slider
}

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
    GameObject* row = ui::CreateObject(canvas, "Quality", {600, 60});
    auto* group = row->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::string> log;
    const char* names[] = {"Low", "Medium", "High"};
    for (int i = 0; i < 3; ++i) {
        t.push_back(ui::CreateTabToggle(row, names[i], names[i], group));
        ui::Place(t.back()->gameObject(), {0.5f, 0.5f}, {-200.0f + 200.0f * i, 0}, {150, 60});
        std::string n = names[i];
        t.back()->onValueChanged.AddListener([&log, n](bool on) { log.push_back(n + (on ? "+" : "-")); });
    }
    Step();  // the group starts: with none on, the first turns on
    EXPECT_TRUE(t[0]->isOn());
    log.clear();
    Tap(Center(t[2]->gameObject()));
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"Low-", "High+"}));
    log.clear();
    Tap(Center(t[2]->gameObject()));  // tapping the one that is on keeps it on
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_TRUE(log.empty());
    t[2]->SetIsOn(false);
    EXPECT_TRUE(t[2]->isOn());
    // Its check mark shows only while on.
    EXPECT_EQ(t[2]->graphic->rendererAlpha, 1.0f);
    EXPECT_EQ(t[1]->graphic->rendererAlpha, 0.0f);

    group->allowSwitchOff = true;
    t[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    t[1]->SetIsOn(true);
    t[0]->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{t[0]}));
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());

    // A toggle outside any group flips freely; PressByPath flips it as a tap would.
    Toggle* music = ui::CreateToggle(canvas, "Music", "Music", true);
    ui::Place(music->gameObject(), {0.5f, 0}, {0, 100}, {260, 56});
    bool last = true;
    music->onValueChanged.AddListener([&](bool on) { last = on; });
    EXPECT_TRUE(ui::PressByPath("Canvas/Music"));
    EXPECT_FALSE(music->isOn());
    EXPECT_FALSE(last);
    GameObject::Destroy(t[1]->gameObject());
    Step();
    EXPECT_EQ(group->toggles().size(), 2u);  // a destroyed toggle leaves its group
}

TEST_F(ControlsTest, InputFieldTypingCaretLimitAndEditEvents) {
    InputField* f = ui::CreateInputField(canvas, "Name", "Enter name", {400, 70});
    std::vector<std::string> values, ends;
    f->onValueChanged.AddListener([&](const std::string& s) { values.push_back(s); });
    f->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    f->characterLimit = 8;
    Step();
    Input::FeedText("ignored");  // not focused: typing goes nowhere
    Step();
    EXPECT_EQ(f->text(), "");

    Tap(Center(f->gameObject()));
    ASSERT_TRUE(f->isFocused());
    EXPECT_TRUE(f->placeholder->enabled());
    Input::FeedText("Racer");
    Step();
    EXPECT_EQ(f->text(), "Racer");
    EXPECT_EQ(f->textComponent->text, "Racer");
    EXPECT_FALSE(f->placeholder->enabled());
    Press(Key::Left);
    Press(Key::Left);
    Input::FeedText("X");  // in at the caret, two from the end
    Step();
    EXPECT_EQ(f->text(), "RacXer");
    Press(Key::Backspace);
    EXPECT_EQ(f->text(), "Racer");
    Press(Key::End);
    Input::FeedText("<b>1234567");  // mark-up is text here; the limit cuts the rest
    Step();
    EXPECT_EQ(f->text(), "Racer<b>");
    EXPECT_EQ(f->textComponent->supportRichText, false);
    EXPECT_TRUE(ends.empty());
    Press(Key::Enter);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Racer<b>"}));
    EXPECT_EQ(values.back(), "Racer<b>");

    // A tap elsewhere also ends the edit.
    Tap(Center(f->gameObject()));
    ASSERT_TRUE(f->isFocused());
    Tap({50, 50});
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(ControlsTest, InputFieldFiltersAndWholeCharacters) {
    InputField* f = ui::CreateInputField(canvas, "Field", "", {400, 70});
    Step();
    EXPECT_TRUE(ui::TypeByPath("Canvas/Field", "Zoë ✓\x01\n"));
    EXPECT_EQ(f->text(), "Zoë ✓");  // control characters never get in
    f->ActivateInputField();
    f->Backspace();
    f->Backspace();
    EXPECT_EQ(f->text(), "Zoë");  // a multi-byte character goes in one press
    f->DeactivateInputField();

    f->contentType = InputField::ContentType::IntegerNumber;
    f->SetText("");
    EXPECT_TRUE(ui::TypeByPath("Canvas/Field", "-12a3-4.5"));
    EXPECT_EQ(f->text(), "-12345");
    f->characterLimit = 3;
    f->SetText("987654");
    EXPECT_EQ(f->text(), "987");
    f->interactable = false;
    EXPECT_FALSE(ui::TypeByPath("Canvas/Field", "1"));
    EXPECT_EQ(f->text(), "987");
}

}  // namespace

namespace {

// The colour picker's sliders and the colour agree both ways, in every sixth of the hue circle.
TEST(ColorPickerTest, HueSaturationAndBrightnessRoundTripInEverySector) {
    const orin::Color cases[] = {
        orin::Color::RGB255(255, 0, 0),    orin::Color::RGB255(255, 200, 0), orin::Color::RGB255(40, 220, 10),
        orin::Color::RGB255(0, 180, 200),  orin::Color::RGB255(20, 30, 240), orin::Color::RGB255(200, 0, 160),
        orin::Color::RGB255(128, 128, 128), orin::Color::RGB255(0, 0, 0),    orin::Color::RGB255(250, 250, 250),
    };
    for (const orin::Color& c : cases) {
        float h, s, v;
        orin::ColorPicker::ToHsv(c, h, s, v);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        orin::Color back = orin::ColorPicker::FromHsv(h, s, v);
        EXPECT_NEAR(back.r, c.r, 1e-4f);
        EXPECT_NEAR(back.g, c.g, 1e-4f);
        EXPECT_NEAR(back.b, c.b, 1e-4f);
    }
    // Hue wraps round: 1.25 is 0.25 (yellow-green).
    orin::Color wrapped = orin::ColorPicker::FromHsv(1.25f, 1, 1), quarter = orin::ColorPicker::FromHsv(0.25f, 1, 1);
    EXPECT_NEAR(wrapped.r, quarter.r, 1e-5f);
    EXPECT_NEAR(wrapped.g, quarter.g, 1e-5f);
}

}  // namespace
