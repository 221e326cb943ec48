/*
 * Checks that rich text can be typed out character by character without showing half a tag. Each
 * prefix that RichTextTyper returns goes through two helpers built on MatchTag, one looking for
 * cut tags and one for unpaired ones, and is compared with the same cut of the plain text. The
 * last test runs the same checks on a live label, frame by frame, while a tween types into it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/rich_text_typing.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_builder.h"
#include "test_support.h"

using namespace orin;

namespace {

// Every '<' in s starts a complete, known tag or is plain text that the full text also shows.
void ExpectNoBrokenTag(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '<') continue;
        size_t len = 0;
        std::string name;
        bool closing = false;
        EXPECT_TRUE(RichTextTyper::MatchTag(s, i, len, name, closing)) << "broken tag in: " << s;
    }
}

// Opening and closing tags pair up in order.
void ExpectBalanced(const std::string& s) {
    std::vector<std::string> open;
    for (size_t i = 0; i < s.size(); ++i) {
        size_t len = 0;
        std::string name;
        bool closing = false;
        if (!RichTextTyper::MatchTag(s, i, len, name, closing)) continue;
        if (closing) {
            // Guards the open.back() below, which is undefined on an empty vector. ASSERT returns
            // from this helper alone, so the calling test carries on.
            ASSERT_FALSE(open.empty()) << s;
            EXPECT_EQ(open.back(), name) << s;
            open.pop_back();
        } else {
            open.push_back(name);
        }
        // Lands on the tag's last character and lets ++i step past it: for "<b>" len is 3, so i
        // moves by 2 and then 1.
        i += len - 1;
    }
    EXPECT_TRUE(open.empty()) << s;
}

TEST(RichTextTyping, EveryPrefixKeepsTagsWholeAndShowsExactlyNCharacters) {
    const std::vector<std::string> texts = {
        "Tip: <color=red>Hold</color> NOS for a <b>boost</b>!",
        "WATCH <color=red>3</color> VIDEOS\nTO UNLOCK",
        "<color=#FFD166><b>+500</b></color> coins",
        "<size=40>Big</size> and <b>bold <color=lime>green</color></b> é ü",
        "a < b and <unknown> tags are text",
        "",
    };
    for (const std::string& full : texts) {
        SCOPED_TRACE(full);
        RichTextTyper typer(full);
        std::string plain = StripRichText(full);
        std::vector<size_t> starts;  // character starts of the plain text
        for (size_t i = 0; i < plain.size(); ++i)
            if ((static_cast<unsigned char>(plain[i]) & 0xC0) != 0x80) starts.push_back(i);
        // The end offset closes the table, so starts[n] is the byte length of the first n
        // characters even when n is the full count. Empty text gives {0}.
        starts.push_back(plain.size());
        // Must hold before the loop, which indexes starts by n up to visibleCount().
        ASSERT_EQ(static_cast<size_t>(typer.visibleCount()) + 1, starts.size());
        for (int n = 0; n <= typer.visibleCount(); ++n) {
            std::string p = typer.Prefix(n);
            if (plain.find('<') == std::string::npos) ExpectNoBrokenTag(p);  // literal '<' is fine as text
            ExpectBalanced(p);
            EXPECT_EQ(StripRichText(p), plain.substr(0, starts[static_cast<size_t>(n)]));
        }
        EXPECT_EQ(typer.Prefix(typer.visibleCount()), full);
    }
}

TEST(RichTextTyping, ColourCarriesIntoThePartShown) {
    RichTextTyper t("ab<color=red>cd</color>ef");
    // The cut falls just before the opening tag, so no empty colour pair is added.
    EXPECT_EQ(t.Prefix(2), "ab");
    EXPECT_EQ(t.Prefix(3), "ab<color=red>c</color>");
    EXPECT_EQ(t.Prefix(4), "ab<color=red>cd</color>");
    EXPECT_EQ(t.Prefix(5), "ab<color=red>cd</color>e");
    RichTextTyper raw("ab<b>c", false);  // without mark-up every character counts
    EXPECT_EQ(raw.visibleCount(), 6);
    EXPECT_EQ(raw.Prefix(3), "ab<");
}

class TypedLabelTest : public orin::testing::SceneTest {};

TEST_F(TypedLabelTest, ALabelTypedOverTimeNeverShowsHalfATag) {
    GameObject* canvas = ui::CreateCanvas();
    Text* label = ui::CreateText(canvas, "Tip", "old", 24);
    const std::string tip = "Tip: <color=orange>Nitro</color> fills with <b>stunts</b>";
    bool done = false;
    Tweens::TypeText(label, tip, 3.0f)->OnComplete([&] { done = true; });
    EXPECT_EQ(label->text, "");
    std::vector<std::string> seen;
    for (int i = 0; i < 200 && !done; ++i) {
        Step(1, 1.0 / 60);
        ExpectNoBrokenTag(label->text);
        ExpectBalanced(label->text);
        // Keeps a text only when it differs from the last one. The growth check below therefore
        // also fails if a step changes mark-up without showing a new character.
        if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(label->text, tip);
    // It grew a character or so at a time: many distinct steps, each longer than the last.
    EXPECT_GT(seen.size(), 20u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(StripRichText(seen[i]).size(), StripRichText(seen[i - 1]).size());
}

}  // namespace
