/*
 * Lays out the mode's whole interface in code, under one canvas designed at 1280 by 720: the HUD,
 * the pause, fail and completion dialogs, the reward panels and the loading cover. Control runs
 * from the buttons to the controller, through callbacks that test a shared Ref before calling it.
 * State runs the other way: the controller receives handles to the texts, bars and panels it has
 * to change, so it must exist before the build. The coin count and the loading percentage are
 * bound to functions that read their source instead.
 */
#include "content/drawline/drawline_ui.h"

#include <functional>

#include "content/ui/hud_bindings.h"
#include "content/ui/level_ui_kit.h"
#include "content/ui/loading_screen_panel.h"
#include "core/delayed_counter.h"
#include "core/save_data.h"
#include "drawline/drawline_game_play.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/tweens.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "services/ad_safe_area.h"
#include "stunt/loading_screen.h"

namespace orin {

namespace {

using ui::Place;

using level_ui::ActionButton;
using level_ui::kGold;
using level_ui::Label;
using level_ui::Modal;
using level_ui::OnClick;
using level_ui::RewardPanelsParts;
using level_ui::RewardPanels;
using level_ui::Titled;

// The same RGB is written out again in drawline_world.cpp for the pen cursor, the fingertip and
// the hint trail. Change them together to keep the gauge matching the pen.
const Color kInk = Color::RGB255(99, 102, 241);

// Fixes the width and the coin icon, so both rows of the completion card line up.
Text* ValueRow(GameObject* card, const std::string& label, const std::string& valueName, float y) {
    return level_ui::ValueRow(card, label, valueName, y, {.width = 500, .icon = Sprites::Coin()});
}

// Puts the counter on the text's own object and returns the counter, not the text, because the
// controller's reward fields hold something that counts up to a value.
DelayedCounter* Counter(Text* t) {
    auto* dc = t->gameObject()->AddComponent<DelayedCounter>();
    dc->textUi = t;
    dc->countingDelay = 0.04f;
    return dc;
}

}  // namespace

// Fills the controller's fields as it goes. The returned object is the canvas root, while the
// screens hang from the stretched child that carries AdSafeArea, so new screens belong under that
// child.
GameObject* BuildDrawLineUi(Drawline_GamePlay& c) {
    const auto& th = ui::DefaultTheme();
    GameObject* root = ui::CreateCanvas("Canvas", 0);
    GameObject* canvas = ui::CreateObject(root, "DrawLineScreen", {1280, 720});
    ui::Stretch(canvas);
    canvas->AddComponent<AdSafeArea>();
    // There may be no current event system, in which case keyboard navigation is simply not
    // switched on.
    if (auto* es = EventSystem::current()) es->keyboardNavigation = true;
    // The callbacks live on after this function returns. Each copies this Ref and tests it, so a
    // click does nothing once the Ref is empty.
    Ref<Drawline_GamePlay> ctl(&c);

    // HUD: nothing in it takes taps but its buttons, so the pen works everywhere else.
    GameObject* hud = ui::CreateObject(canvas, "HUD", {1280, 720});
    ui::Stretch(hud);
    c.UI.hud = hud;
    Button* pause = ui::CreateIconButton(hud, "PauseBtn", Sprites::Pause(), th.secondary, 78);
    // Anchor {0, 1} is the top left corner and negative y goes down. The two buttons are 78 wide
    // and 90 apart, which leaves a gap of 12.
    Place(pause->gameObject(), {0, 1}, {62, -58}, {78, 78});
    OnClick(pause, [ctl] { if (ctl) ctl->Pause(); });
    Button* restart = ui::CreateIconButton(hud, "RestartBtn", Sprites::Restart(), th.primary, 78);
    Place(restart->gameObject(), {0, 1}, {152, -58}, {78, 78});
    OnClick(restart, [ctl] { if (ctl) ctl->Restart(); });

    Image* levelBox = ui::CreatePanel(hud, "LevelBox", ui::Shade(th.panel, 0.9f), {220, 64}, 32);
    Place(levelBox->gameObject(), {0.5f, 1}, {0, -50}, {220, 64});
    // Plain images have to opt out of taps one by one. A new HUD image that doesn't would swallow
    // strokes that start on it.
    levelBox->raycastTarget = false;
    c.UI.levelText = Label(levelBox->gameObject(), "LevelText", "Level 1", 34, Color::White(), {0.5f, 0.5f}, {0, 0}, {210, 56});
    Text* hint = Label(hud, "HintText", "", 26, Color::White(), {0.5f, 1}, {0, -106}, {760, 40});
    // A long hint shrinks to one line rather than running into the level's box.
    hint->resizeTextForBestFit = true;
    hint->resizeTextMinSize = 16;
    hint->resizeTextMaxSize = 26;
    // The hint has no panel behind it, so the dark outline is what separates its white letters
    // from the pale sky and clouds.
    auto* ho = hint->gameObject()->AddComponent<Outline>();
    ho->effectColor = {0.03f, 0.05f, 0.14f, 0.75f};
    ho->effectDistance = {2, -2};
    c.UI.hintText = hint;

    // Ink left, under the coins.
    Image* coinsPill = ui::CreatePanel(hud, "Coins", ui::Shade(th.panel, 0.9f), {190, 58}, 29, true);
    Place(coinsPill->gameObject(), {1, 1}, {-110, -52}, {190, 58});
    coinsPill->raycastTarget = false;
    Image* coinIcon = ui::CreateImage(coinsPill->gameObject(), "Icon", Sprites::Coin(), kGold, {44, 44});
    Place(coinIcon->gameObject(), {0, 0.5f}, {32, 0}, {44, 44});
    coinIcon->raycastTarget = false;
    Text* coins = Label(coinsPill->gameObject(), "Value", "0", 30, Color::White(), {0.5f, 0.5f}, {22, 0}, {130, 50});
    // The label gets a function, not a value, so the balance is read from the save data at each
    // call and no copy is kept here.
    BindLabel(coins, [] { return std::to_string(SaveData::Instance().Coins); });
    Image* ink = ui::CreateFillBar(hud, "InkBar", kInk, 1, {190, 22});
    // CreateFillBar returns the fill, whose parent is the bar's background. The background is what
    // gets placed and labelled; moving the fill would shift it inside its own frame.
    GameObject* inkBg = ink->gameObject()->parentObject();
    Place(inkBg, {1, 1}, {-110, -112}, {190, 22});
    Label(inkBg, "Label", "INK", 18, Color::White(), {0, 0.5f}, {-26, 0}, {50, 24});
    c.UI.inkFill = ink;

    // Pause.
    {
        // Modal yields two objects: the card, which takes the contents, and the layer, which goes
        // to the controller as the panel to show or hide. The other dialogs below follow the same
        // pattern.
        GameObject* layer = nullptr;
        GameObject* card = Modal(canvas, "PausePanel", {520, 480}, &layer);
        Titled(card, "title", "PAUSED", 48, {0, -48}, {480, 70});
        // Three buttons 80 high at steps of 98 leave gaps of 18: 170, 268, 366 down from the
        // card's top.
        Button* resume = ActionButton(card, "ResumeBtn", "RESUME", th.success, {0.5f, 1}, {0, -170}, {320, 80});
        Button* again = ActionButton(card, "RestartBtn", "RESTART", th.primary, {0.5f, 1}, {0, -268}, {320, 80});
        Button* home = ActionButton(card, "HomeBtn", "HOME", th.secondary, {0.5f, 1}, {0, -366}, {320, 80});
        OnClick(resume, [ctl] { if (ctl) ctl->Resume(); });
        OnClick(again, [ctl] { if (ctl) ctl->Restart(); });
        OnClick(home, [ctl] { if (ctl) ctl->MainMenu(); });
        c.UI.pausePanel = layer;
    }

    // The car left the world: try again.
    {
        GameObject* layer = nullptr;
        GameObject* card = Modal(canvas, "TryAgainPanel", {600, 400}, &layer);
        Titled(card, "title", "TRY AGAIN", 46, {0, -48}, {560, 70});
        // Starts empty; the controller gets the handle so that it can write the reason.
        c.UI.failReason = Label(card, "ReasonText", "", 30, Color::RGB255(255, 140, 120), {0.5f, 1}, {0, -140}, {540, 50});
        Label(card, "Hint", "Draw a different road", 24, th.textMuted, {0.5f, 1}, {0, -192}, {540, 40},
              TextAnchor::MiddleCenter, FontStyle::Normal);
        Button* again = ActionButton(card, "RestartBtn", "RESTART", th.primary, {0.5f, 0}, {110, 64}, {220, 76});
        Button* home = ActionButton(card, "HomeBtn", "HOME", th.secondary, {0.5f, 0}, {-130, 64}, {200, 76});
        OnClick(again, [ctl] { if (ctl) ctl->Restart(); });
        OnClick(home, [ctl] { if (ctl) ctl->MainMenu(); });
        c.UI.failPanel = layer;
    }

    // Completion.
    {
        GameObject* layer = nullptr;
        GameObject* card = Modal(canvas, "CompletePanel", {640, 540}, &layer);
        Titled(card, "title", "LEVEL COMPLETE!", 46, {0, -48}, {600, 70});
        Image* star = ui::CreateImage(card, "Trophy", Sprites::Star(), kGold, {100, 100});
        Place(star->gameObject(), {0.5f, 1}, {0, -152}, {100, 100});
        star->raycastTarget = false;
        // With isFrom set, endValueV3 is where the tween starts: the star grows from 0.3 to its
        // normal size in 0.45 seconds, and OutBack carries it slightly past that size before it
        // settles.
        auto* pop = star->gameObject()->AddComponent<TweenAnimation>();
        pop->animationType = TweenAnimation::Kind::Scale;
        pop->endValueV3 = {0.3f, 0.3f, 1};
        pop->isFrom = true;
        pop->duration = 0.45f;
        pop->ease = Ease::OutBack;
        c.UI.completeLevelText = Label(card, "LevelTitleText", "", 28, th.textMuted, {0.5f, 1}, {0, -228}, {580, 40});
        c.UI.coinsText = Counter(ValueRow(card, "Level reward", "RewardValue", -284));
        c.UI.totalCoinsText = Counter(ValueRow(card, "Total coins", "TotalCoinsValue", -344));
        // The three buttons share the default size and stand 210 apart, so a wider default would
        // make them touch.
        Button* home = ActionButton(card, "HomeBtn", "HOME", th.secondary, {0.5f, 0}, {-210, 60});
        Button* again = ActionButton(card, "RestartBtn", "REPLAY", th.primary, {0.5f, 0}, {0, 60});
        Button* next = ActionButton(card, "NextBtn", "NEXT", th.success, {0.5f, 0}, {210, 60});
        OnClick(home, [ctl] { if (ctl) ctl->MainMenu(); });
        OnClick(again, [ctl] { if (ctl) ctl->Restart(); });
        OnClick(next, [ctl] { if (ctl) ctl->Next(); });
        c.UI.completePanel = layer;
    }

    // The double-reward offer and the popup after the reward came in.
    {
        RewardPanelsParts p = RewardPanels(canvas, [ctl] { if (ctl) ctl->SkipCountdownTimer(); },
                                           [ctl] { if (ctl) ctl->CloseSuccessPanel(); });
        // Unlike the other panels, these handles are stored on the controller itself and not in
        // its UI group.
        c.CountdownForRewardedInterAd = p.offer;
        c.CountdownText = p.countdownText;
        c.rewardedInterSuccessPopUp = p.successPopUp;
    }

    LoadingScreen* loading = BuildLoadingScreen(canvas, "Loading");
    c.UI.loading = loading->gameObject();
    c.UI.fillbar = loading->FillBar;
    if (Text* pct = loading->pecentageText.get()) {
        // The binding copies the Ref to the bar and shows 0% if it is empty. The cast cuts off the
        // fraction, so 0.426 reads 42% and 0.999 still reads 99%: 100% appears only with a full
        // bar.
        Ref<Image> fill = loading->FillBar;
        BindLabel(pct, [fill] { return std::to_string(fill ? static_cast<int>(fill->fillAmount * 100.0f) : 0) + "%"; });
    }
    // The tip is picked once, while the scene is built.
    if (Text* tip = loading->tipTextOnLoading.get()) tip->text = LoadingScreen::PickTip(LoadingScreen::ShippedTips());
    return root;
}

}  // namespace orin
