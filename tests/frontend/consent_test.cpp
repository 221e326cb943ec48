/*
 * Drives the consent scene by its object paths and checks what an answer leaves in the
 * preferences, which scene follows, and which graphics quality the game starts with. Answers are
 * checked across Relaunch(), so a value read after it has come through the files. The quality
 * tests that open the scene give Application a memory size and a ceiling first, since the level is
 * read straight after Open(). A stored GRAPHICS_QUALITY outranks both.
 */
#include <gtest/gtest.h>

#include "frontend/consent_script.h"
#include "frontend_fixture.h"
#include "platform/engine/application.h"
#include "platform/engine/prefs.h"

using namespace orin;
using orin::testing::FrontendTest;

namespace {

class ConsentTest : public FrontendTest {};

TEST_F(ConsentTest, NoContinuesForThisLaunchOnlyAndYesIsRememberedForGood) {
    Open("ConsentScene");
    EXPECT_TRUE(Active("Canvas/ConsentDialog"));
    EXPECT_FALSE(Active("Canvas/LoadingScreen"));
    EXPECT_EQ(Application::sleepTimeout, -1);

    ASSERT_TRUE(Press("Canvas/ConsentDialog/Panel/NoButton"));
    EXPECT_TRUE(WaitForScene("SplashScreen"));
    // HasKey tells a missing key from a stored 0: a refusal leaves neither key behind, so the next
    // launch finds no answer.
    EXPECT_FALSE(Prefs::HasKey("IsFirsttime1"));
    EXPECT_FALSE(Prefs::HasKey("IsFirsttime"));

    // Declined: the next launch asks again.
    Relaunch();
    Open("ConsentScene");
    EXPECT_TRUE(Active("Canvas/ConsentDialog"));
    ASSERT_TRUE(Press("Canvas/ConsentDialog/Panel/YesButton"));
    EXPECT_EQ(Prefs::GetInt("IsFirsttime1"), 1);
    EXPECT_EQ(Prefs::GetInt("IsFirsttime"), 1);
    EXPECT_FALSE(Active("Canvas/ConsentDialog"));
    EXPECT_TRUE(Active("Canvas/LoadingScreen"));
    EXPECT_TRUE(WaitForScene("SplashScreen"));

    // Accepted: from now on the cover shows for 0.6 s and the splash follows, no dialog.
    Relaunch();
    Open("ConsentScene");
    EXPECT_FALSE(Active("Canvas/ConsentDialog"));
    EXPECT_TRUE(Active("Canvas/LoadingScreen"));
    // 0.5 s falls inside the 0.6 s cover, so the scene has not changed yet. The limit of 1.0 s
    // below then catches a late splash, which the default of 10 s would let through.
    Seconds(0.5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "ConsentScene");
    EXPECT_TRUE(WaitForScene("SplashScreen", 1.0));
}

TEST_F(ConsentTest, LinksOpenTheConfiguredAddresses) {
    Open("ConsentScene");
    // Counted from the current size, because the list may already hold addresses opened before
    // this test.
    size_t before = Application::openedUrls().size();
    ASSERT_TRUE(Press("Canvas/ConsentDialog/Panel/PrivacyPolicyButton"));
    ASSERT_TRUE(Press("Canvas/ConsentDialog/Panel/TermsButton"));
    const auto& urls = Application::openedUrls();
    ASSERT_EQ(urls.size(), before + 2);
    EXPECT_EQ(urls[before], "https://orin-stunts.example/privacy");
    EXPECT_EQ(urls[before + 1], "https://orin-stunts.example/terms");
}

TEST_F(ConsentTest, QualityByDeviceMemory) {
    struct Case { int mb; int level; };
    // The values sit on both sides of each step: 4095 gives level 0 and 4096 gives 1, 6143 still
    // gives 1 and 6144 gives 2. The -1 passed to GetInt below tells a stored level 0 from nothing
    // stored.
    for (Case c : {Case{2048, 0}, Case{4095, 0}, Case{4096, 1}, Case{6143, 1}, Case{6144, 2}, Case{12288, 2}}) {
        Application::SetSystemMemorySize(c.mb);
        auto* consent = GameObject::Create("Consent")->AddComponent<ConsentScript>();
        consent->SetQualitySettingByDefault();
        EXPECT_EQ(Application::qualityLevel(), c.level) << c.mb << " MB";
        EXPECT_EQ(Prefs::GetInt("GRAPHICS_QUALITY", -1), c.level) << c.mb << " MB";
    }
}

TEST_F(ConsentTest, AFreshStartRunsAtTheDevicesDefaultQualityWithoutStoringIt) {
    // A software rasteriser (or High measured too slow) caps the default at Medium, whatever the
    // memory; elsewhere the memory decides. Nothing is stored either way.
    struct Case { int mb; int ceiling; int level; };
    // The result is the lower of the memory's level and the ceiling: 24576 MB gives 2 and is cut
    // to 1 by a ceiling of 1, while 2048 MB gives 0 and stays there under the same ceiling.
    for (Case c : {Case{24576, 1, 1}, Case{24576, 2, 2}, Case{4096, 2, 1}, Case{2048, 1, 0}}) {
        Relaunch();
        // Memory and ceiling are set after Relaunch(), so nothing the relaunch resets can undo
        // them.
        Application::SetSystemMemorySize(c.mb);
        Application::SetDeviceQualityCeiling(c.ceiling);
        Open("ConsentScene");
        EXPECT_EQ(Application::qualityLevel(), c.level) << c.mb << " MB, ceiling " << c.ceiling;
        EXPECT_TRUE(Application::qualityIsDeviceDefault());
        EXPECT_FALSE(Prefs::HasKey("GRAPHICS_QUALITY"));
    }
    // The operation a scene may bind still applies and stores the (capped) default.
    Application::SetSystemMemorySize(24576);
    Application::SetDeviceQualityCeiling(1);
    GameObject::Create("Consent")->AddComponent<ConsentScript>()->SetQualitySettingByDefault();
    EXPECT_EQ(Prefs::GetInt("GRAPHICS_QUALITY", -1), 1);
}

TEST_F(ConsentTest, ThePlayersChosenQualityWinsOverTheDeviceDefaultAtEveryLaunch) {
    Application::SetSystemMemorySize(24576);
    Application::SetDeviceQualityCeiling(1);
    Open("ConsentScene");
    ASSERT_EQ(Application::qualityLevel(), 1);
    Prefs::SetInt("GRAPHICS_QUALITY", 2);  // chosen in the settings window
    Relaunch();
    Application::SetDeviceQualityCeiling(1);
    // 0 is neither the capped default (1) nor the player's choice (2), so the 2 read below has to
    // come from opening the scene.
    Application::SetQualityLevel(0);
    Open("ConsentScene");
    EXPECT_EQ(Application::qualityLevel(), 2);
    EXPECT_FALSE(Application::qualityIsDeviceDefault());
    EXPECT_EQ(Prefs::GetInt("GRAPHICS_QUALITY", -1), 2);
    // A lower ceiling found later (a slow frame-time measurement) leaves a choice alone.
    Application::SetDeviceQualityCeiling(1);
    EXPECT_EQ(Application::qualityLevel(), 2);
}

TEST_F(ConsentTest, AMissingSplashSceneKeepsThePlayerOnTheDialog) {
    Open("ConsentScene");
    auto* consent = GameObject::FindObjectOfType<ConsentScript>();
    ASSERT_NE(consent, nullptr);
    // Replaced on the live component before the press, so the failure comes at the moment Yes is
    // accepted.
    consent->SplashScreen = "NoSuchScene";
    Log::StartCapture();
    ASSERT_TRUE(Press("Canvas/ConsentDialog/Panel/YesButton"));
    EXPECT_TRUE(Log::CapturedContains("NoSuchScene"));
    Log::StopCapture();
    // Half a second of frames gives a delayed load or a late switch to the cover time to show
    // itself.
    Frames(30);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "ConsentScene");
    EXPECT_TRUE(Active("Canvas/ConsentDialog"));
    EXPECT_FALSE(Active("Canvas/LoadingScreen"));
}

}  // namespace
