/*
 * Plays a desktop user at the keyboard: keys and text are fed into Input, the scene steps, and the
 * field's text, focus and submissions are compared with what was typed. Edit opens each editing
 * session through a real Enter press, and Key and Type then work on whatever holds the focus.
 * Since Enter opens an idle field but submits a focused one, the order of key presses matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/input_field.h"
#include "ui/ui_test_support.h"

using namespace orin;
using orin::testing::UiTest;

namespace {

// What a screen's back-key check sees during each frame.
struct EditingProbe : Component {
    // One entry per frame since the probe was added, so the index tells which frame saw what.
    std::vector<bool> seen;
    void Update() override { seen.push_back(InputField::AnyEditing()); }
};

// The name field as a desktop player uses it.
class TextFieldTest : public UiTest {
public:
    // The base SetUp comes first because it makes the canvas the field is placed on.
    void SetUp() override {
        UiTest::SetUp();
        field = ui::CreateInputField(canvas, "Name", "Your name", {400, 70});
        field->onSubmit.AddListener([this](const std::string& t) { submitted.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string&) { ++ended; });
        Step();
    }
    // Takes two frames, one with the key down and one after its release. Modifiers go down before
    // the key so that the press frame already sees them. The parameter type is written orin::Key
    // because the method's own name hides it here.
    void Key(orin::Key k, bool ctrl = false, bool shift = false) {
        if (ctrl) Input::FeedKey(Key::LeftCtrl, true);
        if (shift) Input::FeedKey(Key::LeftShift, true);
        Input::FeedKey(k, true);
        Step();
        Input::FeedKey(k, false);
        if (ctrl) Input::FeedKey(Key::LeftCtrl, false);
        if (shift) Input::FeedKey(Key::LeftShift, false);
        Step();
    }
    void Type(const std::string& s) {
        Input::FeedText(s);
        Step();
    }
    // Starts an edit of "Ada Lovelace" with the caret at the end.
    void Edit(const std::string& text = "Ada Lovelace") {
        field->SetTextWithoutNotify(text);
        field->Select();
        Key(Key::Enter);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(field->isFocused());
    }
    InputField* field = nullptr;
    std::vector<std::string> submitted;
    int ended = 0;
};

TEST_F(TextFieldTest, EditingKeysWorkAsOnADesktop) {
    // The lambdas get the fixture as a TextFieldTest reference, which is why its helpers are
    // public. Traced from "Ada Lovelace" with the caret at the end: two Lefts put the caret before
    // "ce", so Backspace takes the "a" and leaves "Ada Lovelce"; eight Shift+Lefts select
    // "Lovelace" and leave "Ada ".
    struct Case {
        const char* name;
        std::function<void(TextFieldTest&)> keys;
        const char* expect;
    } cases[] = {
        {"Ctrl+A then typing replaces everything", [](TextFieldTest& t) { t.Key(Key::A, true); t.Type("Grace"); }, "Grace"},
        {"Home, then typing goes first", [](TextFieldTest& t) { t.Key(Key::Home); t.Type("Dr "); }, "Dr Ada Lovelace"},
        {"Left twice, Backspace", [](TextFieldTest& t) { t.Key(Key::Left); t.Key(Key::Left); t.Key(Key::Backspace); }, "Ada Lovelce"},
        {"Home, Delete", [](TextFieldTest& t) { t.Key(Key::Home); t.Key(Key::Delete); }, "da Lovelace"},
        {"Shift+Left selects, Backspace removes the selection",
         [](TextFieldTest& t) { for (int i = 0; i < 8; ++i) t.Key(Key::Left, false, true); t.Key(Key::Backspace); }, "Ada "},
        {"End after Home, typing appends", [](TextFieldTest& t) { t.Key(Key::Home); t.Key(Key::End); t.Type("!"); }, "Ada Lovelace!"},
        {"letters from an input method", [](TextFieldTest& t) { t.Key(Key::A, true); t.Type("Zoë Ψ"); }, "Zoë Ψ"},
    };
    for (const Case& c : cases) {
        Edit();
        c.keys(*this);
        EXPECT_EQ(field->text(), c.expect) << c.name;
        // Ends the edit before the next round. With the field still focused, the Enter inside Edit
        // would submit instead of opening it.
        Key(Key::Escape);
    }
}

TEST_F(TextFieldTest, PasteTakesOneLineAndCopyCutUseTheClipboard) {
    Input::SetClipboardText("Mary\nAnning");
    Edit("");
    Key(Key::V, true);
    EXPECT_EQ(field->text(), "Mary Anning");
    Key(Key::A, true);
    Key(Key::X, true);
    EXPECT_EQ(field->text(), "");
    // The clipboard started with a line break, so finding a space there shows that the cut wrote
    // it.
    EXPECT_EQ(Input::GetClipboardText(), "Mary Anning");
}

TEST_F(TextFieldTest, EnterSubmitsAndKeepsTheFocusEscapeCancelsAndIsNotABackKey) {
    Edit("Ada");
    Type(" L");
    Key(Key::Enter);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], "Ada L");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), field->gameObject());  // focus stays
    EXPECT_FALSE(Input::textInputWanted());

    // Enter again edits again; Escape puts the text back and submits nothing.
    Key(Key::Enter);
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputWanted());
    Type("xyz");
    auto* probe = GameObject::Create("Screen")->AddComponent<EditingProbe>();
    // Fed by hand because Key would step twice; a single Step gives the probe exactly one entry,
    // the frame of the Escape press.
    Input::FeedKey(Key::Escape, true);
    Step();
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_TRUE(probe->seen[0]);  // the Escape that cancels is not also the screen's back key
    Input::FeedKey(Key::Escape, false);
    Step();
    EXPECT_FALSE(probe->seen.back());
    // Back to the text this edit began with, "Ada L", not the earlier "Ada".
    EXPECT_EQ(field->text(), "Ada L");
    EXPECT_EQ(submitted.size(), 1u);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(InputField::AnyEditing());
}

}  // namespace
