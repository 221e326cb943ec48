// The world a player picks in the level selection is the world the level is played in.
#include <gtest/gtest.h>

#include "../frontend/frontend_fixture.h"
#include "core/game_manager.h"
#include "core/save_data.h"
#include "platform/engine/scene_manager.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky.h"
#include "platform/engine/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "presentation/skybox_switcher.h"

namespace orin {
namespace {

// Drives the level selection's world chooser through the real scene, first by pressing UI paths
// and then by keys alone. Both tests set the mode on the shared GameManager before opening the
// scene, and read the pick back from its currentSelectedEnvironment. The first test also raises
// the saved level to open a world, then loads the gameplay scene to see that the pick reaches the
// sky and the world objects. Frames must run between an input or scene load and the checks that
// depend on it.
class WorldChooserTest : public testing::FrontendTest {
protected:
    // Down and up are fed in separate frames, so two calls with the same key count as two presses
    // rather than one long hold.
    void Key(orin::Key k) {
        Input::FeedKey(k, true);
        Frames(1);
        Input::FeedKey(k, false);
        Frames(1);
    }
    // Gives an empty string when there is no event system or nothing is selected, so a lost
    // selection fails a name comparison instead of dereferencing null.
    static std::string Selected() {
        EventSystem* es = EventSystem::current();
        GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
        return go ? go->name : "";
    }
};

TEST_F(WorldChooserTest, APickedWorldOpensOnlyOnceWonAndIsTheWorldOfTheLevel) {
    GameManager::LoadSaveOnce();
    auto& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::GT_STUNTS;
    gm.currentSelectedEnvironment = EnvironmentEnum::MOUNTAINS;  // the garage's draw: not open yet
    Open("LevelSelection");
    Frames(30);
    auto* label = ui::FindByPath("Canvas/Screen/WorldButton")->GetComponentInChildren<Text>(true);
    // MOUNTAINS is set but still locked, so the button must fall back to the level's own world
    // instead of naming it.
    EXPECT_EQ(label->text, "WORLD: LEVEL'S OWN");
    ASSERT_TRUE(ui::PressByPath("Canvas/Screen/WorldButton"));
    Frames(2);
    GameObject* cover = ui::FindByPath("Canvas/Screen/WorldChooser");
    ASSERT_TRUE(cover->activeInHierarchy());
    Transform* screen = cover->transform().parent();
    EXPECT_EQ(screen->GetChild(screen->childCount() - 1), &cover->transform()) << "drawn over every control of the screen";
    EXPECT_FALSE(ui::PressByPath("Canvas/Screen/OffersButton")) << "nothing beneath the chooser takes a press";
    EXPECT_FALSE(ui::PressByPath("Canvas/Screen/WorldChooser/Card/Worlds/NIGHT")) << "locked until GT level 2";
    EXPECT_EQ(ui::FindByPath("Canvas/Screen/WorldChooser/Card/Worlds/NIGHT/TextInfo")->GetComponent<Text>()->text,
              "Unlocks after Level 2");
    ASSERT_TRUE(ui::PressByPath("Canvas/Screen/WorldChooser/Card/Done"));
    Frames(2);
    EXPECT_FALSE(ui::FindByPath("Canvas/Screen/WorldChooser")->activeInHierarchy());

    // Level 1 won: NIGHT opens; the level is played under its sky.
    SaveData::Instance().GtStuntsModeLevel = 2;
    ASSERT_TRUE(ui::PressByPath("Canvas/Screen/WorldButton"));
    Frames(2);
    ASSERT_TRUE(ui::PressByPath("Canvas/Screen/WorldChooser/Card/Worlds/NIGHT"));
    EXPECT_EQ(gm.currentSelectedEnvironment, EnvironmentEnum::NIGHT);
    EXPECT_EQ(label->text, "WORLD: NIGHT");
    ASSERT_EQ(SaveData::Instance().environments.size(), 5u);

    gm.sessionStatus = 1;
    gm.CurrentLevel = 1;
    SceneManager::LoadScene("GamePlay_GT");
    Frames(6);
    auto* sw = GameObject::FindObjectOfType<SkyboxSwitcher>();
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->appliedEnvironment(), 2);
    ASSERT_TRUE(RenderSettings::skybox);
    EXPECT_GT(RenderSettings::skybox->stars, 0.0f);
    GameObject* night = GameObject::Find("World_NIGHT");
    ASSERT_TRUE(night);
    EXPECT_TRUE(night->activeInHierarchy());
    // A hidden world is expected to be missing from Find altogether, so null is the pass here.
    // With NIGHT these four make up the five environments counted above.
    for (const char* other : {"World_SUNNY", "World_MOUNTAINS", "World_CITY", "World_DESSERT"})
        EXPECT_EQ(GameObject::Find(other), nullptr) << other << " stays hidden";
}

// Keys alone reach the chooser, move through its cards and close it with the back key.
TEST_F(WorldChooserTest, TheKeyboardOpensTheChooserPicksAWorldAndClosesIt) {
    GameManager::LoadSaveOnce();
    SaveData::Instance().CareerModeLevel = 12;
    auto& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::CAREER;
    Open("LevelSelection");
    Frames(40);
    // Tries at most four Rights, then four Ups, checking the selection before each press. If the
    // second Right lands on WorldButton, the loop stops at i = 2; if none does, the assert below
    // fails.
    for (int i = 0; i < 8 && Selected() != "WorldButton"; ++i) Key(i < 4 ? Key::Right : Key::Up);
    ASSERT_EQ(Selected(), "WorldButton");
    Key(Key::Enter);
    ASSERT_TRUE(ui::FindByPath("Canvas/Screen/WorldChooser")->activeInHierarchy());
    EXPECT_EQ(Selected(), "LevelsOwn");
    // The chooser opens on LevelsOwn and NIGHT is two cards along, so it takes two Rights.
    Key(Key::Right);
    Key(Key::Right);
    EXPECT_EQ(Selected(), "NIGHT");
    Key(Key::Enter);
    EXPECT_EQ(gm.currentSelectedEnvironment, EnvironmentEnum::NIGHT);
    Key(Key::Escape);
    EXPECT_FALSE(ui::FindByPath("Canvas/Screen/WorldChooser")->activeInHierarchy());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LevelSelection") << "the back key closes the chooser first";
}

}  // namespace
}  // namespace orin
