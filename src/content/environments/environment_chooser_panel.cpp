#include "content/environments/environment_chooser_panel.h"

#include "content/frontend_widgets.h"
#include "platform/engine/game_object.h"
#include "core/game_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "presentation/environment_selection.h"

namespace orin {

namespace {

struct WorldCard {
    EnvironmentEnum env;
    const char* label;
    Color color;
    // Level of the mode's list after which the world opens: career, GT, mountain climb,
    // multiplayer, time trial (career levels), racing (tracks).
    int career, gt, climb, multi, trial, racing;
};

// The sea is open from the start; the others come one by one as the player wins levels.
const WorldCard kCards[] = {
    {EnvironmentEnum::SUNNY, "SUNNY", Color::RGB255(38, 150, 214), 0, 0, 0, 0, 0, 0},
    {EnvironmentEnum::NIGHT, "NIGHT", Color::RGB255(44, 52, 120), 3, 2, 2, 2, 3, 3},
    {EnvironmentEnum::MOUNTAINS, "MOUNTAINS", Color::RGB255(70, 140, 96), 5, 3, 1, 3, 5, 5},
    {EnvironmentEnum::CITY, "CITY", Color::RGB255(214, 112, 64), 7, 4, 4, 4, 7, 7},
    {EnvironmentEnum::DESSERT, "DESERT", Color::RGB255(214, 164, 76), 9, 5, 5, 5, 9, 9},
};

constexpr float kW = 168, kH = 88, kGap = 10;

Button* Card(GameObject* row, const std::string& name, const std::string& label, Color color, float x) {
    Button* b = ui::CreateButton(row, name, "", color, {kW, kH});
    ui::Place(b->gameObject(), {0.5f, 0.5f}, {x, 0}, {kW, kH});
    Text* t = ui::CreateText(b->gameObject(), "Label", label, 22, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold,
                             {kW - 36, 34});
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 14;
    t->resizeTextMaxSize = 22;
    ui::Place(t->gameObject(), {0.5f, 1}, {-6, -28}, {kW - 36, 34});
    Image* sel = ui::CreateImage(b->gameObject(), "Selected", Sprites::RoundedFrame(20, 5), content::Palette::yellow);
    ui::Stretch(sel->gameObject(), -6, -6, -6, -6);
    sel->raycastTarget = false;
    sel->gameObject()->SetActive(false);
    b->colors.disabledColor = Color::RGB255(110, 116, 140);
    return b;
}

}  // namespace

EnvironmentSelection* BuildEnvironmentChooser(GameObject* canvas) {
    // The pill under the coin counter names the world in force and opens the chooser.
    Button* pill = ui::CreateButton(canvas, "WorldButton", "", content::Palette::navyLight, {240, 40});
    ui::Place(pill->gameObject(), {1, 1}, {-150, -114}, {240, 40});
    Text* pillText = pill->GetComponentInChildren<Text>(true);
    if (pillText) {
        pillText->fontSize = 20;
        pillText->resizeTextForBestFit = true;
        pillText->resizeTextMinSize = 12;
        pillText->resizeTextMaxSize = 20;
    }

    // The chooser: a dim cover with a card of six choices and DONE.
    Image* cover = ui::CreateImage(canvas, "WorldChooser", nullptr, Color::RGB255(6, 8, 20, 190));
    ui::Stretch(cover->gameObject());
    GameObject* coverObj = cover->gameObject();
    auto* modal = coverObj->AddComponent<ModalPanel>();
    Image* card = ui::CreatePanel(coverObj, "Card", Color::RGB255(20, 28, 58, 245), {1200, 300}, 26);
    ui::Place(card->gameObject(), {0.5f, 0.5f}, {0, 0}, {1200, 300});
    Text* title = ui::CreateText(card->gameObject(), "Title", "CHOOSE YOUR WORLD", 34, content::Palette::yellow,
                                 TextAnchor::MiddleCenter, FontStyle::Bold, {700, 50});
    ui::Place(title->gameObject(), {0.5f, 1}, {0, -40}, {700, 50});
    GameObject* row = ui::CreateObject(card->gameObject(), "Worlds", {6 * kW + 5 * kGap, kH});
    ui::Place(row, {0.5f, 0.5f}, {0, 0}, {6 * kW + 5 * kGap, kH});
    Button* done = ui::CreateButton(card->gameObject(), "Done", "DONE", content::Palette::orange, {200, 60});
    ui::Place(done->gameObject(), {0.5f, 0}, {0, 46}, {200, 60});

    // The chooser reads its worlds when it is enabled: it wakes once they are all in.
    coverObj->SetActive(false);
    auto* chooser = coverObj->AddComponent<EnvironmentSelection>();
    Ref<EnvironmentSelection> ref(chooser);
    Ref<Text> label(pillText);
    auto showChoice = [label] {
        if (!label) return;
        int env = static_cast<int>(GameManager::Instance().currentSelectedEnvironment);
        std::string name = "LEVEL'S OWN";
        for (const WorldCard& c : kCards)
            if (static_cast<int>(c.env) == env) name = c.label;
        label->text = "WORLD: " + name;
    };
    const float x0 = -(6 * kW + 5 * kGap) * 0.5f + kW * 0.5f;
    Button* own = Card(row, "LevelsOwn", "LEVEL'S OWN", content::Palette::navyLight, x0);
    content::OnClick(own, [ref, showChoice] {
        if (ref) ref->SelectEnvironment(0);
        showChoice();
    });
    modal->firstSelected = own;
    for (int i = 0; i < 5; ++i) {
        const WorldCard& c = kCards[i];
        Button* b = Card(row, c.label, c.label, c.color, x0 + static_cast<float>(i + 1) * (kW + kGap));
        Text* info = ui::CreateText(b->gameObject(), "TextInfo", "", 15, Color::White(), TextAnchor::MiddleCenter,
                                    FontStyle::Bold, {kW - 10, 26});
        info->resizeTextForBestFit = true;
        info->resizeTextMinSize = 11;
        info->resizeTextMaxSize = 15;
        ui::Place(info->gameObject(), {0.5f, 0}, {0, 20}, {kW - 10, 26});
        Image* lock = ui::CreateImage(b->gameObject(), "Lock", Sprites::Lock(), Color::RGB255(255, 255, 255, 230), {30, 30});
        ui::Place(lock->gameObject(), {1, 1}, {-4, -2}, {30, 30});
        lock->raycastTarget = false;
        GameplayEnvironment e;
        e.environmentType = c.env;
        e.environmentSelectBtn = b;
        e.locked = c.career > 0;
        e.unlockAfterCareerLevels = c.career;
        e.unlockAfterGtStuntsLevels = c.gt;
        e.unlockAfterMountainClimbLevels = c.climb;
        e.unlockAfterMultiplayerLevels = c.multi;
        e.unlockAfterTimeTrialLevels = c.trial;
        e.unlockAfterRacingLevels = c.racing;
        chooser->environments.push_back(e);
        const int env = static_cast<int>(c.env);
        content::OnClick(b, [ref, env, showChoice] {
            if (ref) ref->SelectEnvironment(env);
            showChoice();
        });
    }
    Ref<GameObject> coverRef(coverObj);
    content::OnClick(done, [coverRef] {
        if (coverRef) coverRef->SetActive(false);
    });
    content::OnClick(pill, [coverRef] {
        if (!coverRef) return;
        coverRef->transform().SetAsLastSibling();  // over every other control of the screen
        coverRef->SetActive(true);
    });
    // Opened once as the screen opens: the locks are saved and worked out, and a world the garage
    // drew that this mode has not opened yet gives way to the level's own.
    coverObj->SetActive(true);
    coverObj->SetActive(false);
    showChoice();
    return chooser;
}

}  // namespace orin
