/*
 * Builds the whole user interface of a bonus run in one call and hands its parts to the objects
 * that drive them. BuildBonusUi makes two canvases: a base one for the HUD, countdown, banner,
 * caption and skip button, and an overlay for the pause menu, controls page, completion panel and
 * loading cover. Clicks travel from the buttons through Ref-checked lambdas to the level manager
 * or to BonusKeys, while the manager, the NitroManager and the countdown receive pointers to the
 * widgets. The HUD has to be built before the pause wiring, which searches it by name.
 */
#include "content/bonus/bonus_ui.h"

#include <cctype>

#include "content/controls_page_panel.h"
#include "content/ui/level_ui_kit.h"
#include "content/ui/loading_screen_panel.h"
#include "content/ui/stunt_ui.h"
#include "frontend/controls_page.h"
#include "frontend/ui_sound.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "stunt/bonus/bonus_keys.h"
#include "stunt/bonus/bonus_level_manager.h"
#include "stunt/loading_screen.h"
#include "stunt/nitro_manager.h"
#include "stunt/race_start_count_down.h"
#include "stunt/speed_indicator.h"

namespace orin {

namespace {

using ui::Place;

using level_ui::ActionButton;
using level_ui::kGold;
using level_ui::OnClick;

// An outlined label that shrinks a long car name into its box.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color c, Vec2 anchor, Vec2 pos,
            Vec2 box) {
    // Best fit may shrink the text from the requested size down to half of it, with a floor of 12:
    // size 34 may fall to 17, and the floor only takes over for sizes below 24.
    Text* t = level_ui::Outlined(level_ui::Label(parent, name, text, size, c, anchor, pos, box));
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = size;
    t->resizeTextMinSize = std::max(12, size / 2);
    return t;
}

// A button that clicks.
Button* ClickingButton(GameObject* parent, const std::string& name, const std::string& label, Color c, Vec2 anchor, Vec2 pos,
               Vec2 size) {
    Button* b = ActionButton(parent, name, label, c, anchor, pos, size);
    // The sound is attached here, so a caller adds just the button's own action with a further
    // OnClick, as the completion panel does.
    OnClick(b, [] { UiSound::Click(); });
    return b;
}

// Everything hangs under one stretched root, so hiding that root hides the whole driving screen.
// The pause button gets no action here because BonusKeys does not exist yet; BuildBonusUi adds it
// afterwards.
GameObject* Hud(GameObject* canvas, BonusLevelManager& m) {
    const auto& th = ui::DefaultTheme();
    GameObject* hud = ui::CreateObject(canvas, "HUD", {1280, 720});
    ui::Stretch(hud);
    Ref<BonusLevelManager> mgr(&m);
    DrivingControls* controls = DrivingControls::Create(hud);
    // The lambda captures no car and asks for the active vehicle on each call, so it follows a
    // change of car and gives 0 while there is none.
    controls->steerShown = [] {
        CarController* car = VehicleKit::activePlayerVehicle();
        return car ? car->steerInput : 0.0f;
    };
    Button* pause = ui::CreateIconButton(hud, "PauseBtn", Sprites::Pause(), th.secondary, 78);
    Place(pause->gameObject(), {0, 1}, {62, -58}, {78, 78});
    Button* reset = ui::CreateIconButton(hud, "ResetBtn", Sprites::Restart(), th.primary, 78);
    Place(reset->gameObject(), {0, 1}, {152, -58}, {78, 78});
    // A reset is ignored while the time scale is 0, when the game stands still. The Ref is tested
    // before the manager is used.
    OnClick(reset, [mgr] { if (mgr && Time::timeScale() > 0) mgr->ResetPlayerCar(); });

    Image* tag = ui::CreatePanel(hud, "BonusTag", ui::Shade(th.panel, 0.9f), {300, 64}, 32);
    // Top right: the countdown's lights take the top centre at the start.
    Place(tag->gameObject(), {1, 1}, {-180, -52}, {300, 64});
    // Display-only panels are taken out of raycasts so that they do not catch touches meant for
    // the controls.
    tag->raycastTarget = false;
    Label(tag->gameObject(), "Title", "BONUS RUN", 34, kGold, {0.5f, 0.5f}, {0, 0}, {280, 56});

    Image* speedBox = ui::CreatePanel(hud, "Speedometer", ui::Shade(th.panel, 0.8f), {230, 64}, 32);
    Place(speedBox->gameObject(), {0.5f, 0}, {0, 52}, {230, 64});
    speedBox->raycastTarget = false;
    // The text is laid out large and scaled down by 0.34: the 640 by 168 box becomes about 218 by
    // 57 and fits the 230 by 64 panel, and size 130 shows as about 44. Change box, font sizes and
    // scale together.
    Text* speed = ui::CreateText(speedBox->gameObject(), "KMH Label", "0 <size=80>kmph</size>", 130, Color::White(),
                                 TextAnchor::MiddleCenter, FontStyle::Bold, {640, 168});
    Place(speed->gameObject(), {0.5f, 0.5f}, {0, 0}, {640, 168});
    speed->raycastTarget = false;
    speed->horizontalOverflow = HorizontalWrapMode::Overflow;
    speed->resizeTextForBestFit = true;
    speed->resizeTextMaxSize = 130;
    speed->resizeTextMinSize = 60;
    speed->transform().SetLocalScale({0.34f, 0.34f, 1});
    speed->gameObject()->AddComponent<SpeedIndicator>()->textComponent = speed;

    Image* nitroFill = ui::CreateFillBar(hud, "NitroBar", Color::RGB255(40, 190, 255), 1, {200, 26});
    // CreateFillBar returns the fill image, and its parent is the bar as a whole. Placing the
    // parent, and hanging the label and flare on it, keeps them together when the bar moves.
    GameObject* barBg = nitroFill->gameObject()->parentObject();
    Place(barBg, {1, 0}, {-150, 420}, {200, 26});
    Text* nl = ui::CreateText(barBg, "Label", "NITRO", 18, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold, {200, 24});
    Place(nl->gameObject(), {0.5f, 1}, {0, 14}, {200, 24});
    Image* flare = ui::CreateImage(barBg, "Flare", Sprites::Circle(), Color::RGB255(200, 240, 255, 220), {34, 34});
    Place(flare->gameObject(), {0, 0.5f}, {0, 0}, {34, 34});
    flare->raycastTarget = false;
    flare->gameObject()->SetActive(false);
    // The bar, flare and nitro button are wired only if the NitroManager already exists when the
    // HUD is built; nothing here tries again later.
    if (auto* nm = NitroManager::Instance()) {
        nm->nitroFillBar = nitroFill;
        nm->nitroFillBarFlare = flare->rectTransform();
        nm->nitroTriggerBtn = controls->nosButton.get();
    }
    return hud;
}

}  // namespace

// Creates the widgets in order of dependency and returns those the caller may need to reach later.
// An empty prizeName picks the no-prize wording in the banner, caption and completion panel, while
// the layout stays the same. Fields of the manager are written directly, but click handlers keep a
// Ref because they run long after this returns.
BonusScreens BuildBonusUi(BonusLevelManager& m, RaceStartCountDown* countdown, const std::string& carName,
                          const std::string& prizeName) {
    const auto& th = ui::DefaultTheme();
    BonusScreens out;
    Ref<BonusLevelManager> mgr(&m);
    GameObject* canvasRoot = ui::CreateCanvas("Canvas", 0);
    GameObject* canvas = ui::CreateObject(canvasRoot, "BonusScreen", {1280, 720});
    ui::Stretch(canvas);
    if (auto* es = EventSystem::current()) es->keyboardNavigation = false;  // the arrows steer

    out.hud = Hud(canvas, m);
    // The manager and the countdown are given the same HUD root, so a replacement HUD would have
    // to be set in both.
    m.HUD = out.hud;
    BuildCountdownUi(canvas, countdown);
    if (countdown) countdown->hud = out.hud;

    // The opening banner.
    Image* banner = ui::CreatePanel(canvas, "BonusIndication", Color::RGB255(14, 20, 44, 225), {760, 170}, 30);
    Place(banner->gameObject(), {0.5f, 1}, {0, -130}, {760, 170});
    banner->raycastTarget = false;
    Label(banner->gameObject(), "Title", "BONUS RUN", 64, kGold, {0.5f, 1}, {0, -52}, {700, 80});
    Label(banner->gameObject(), "Prize",
          prizeName.empty() ? "Every car of the garage is yours: enjoy the ride!" : "Fly to the platform and win the " + prizeName + "!",
          28, Color::White(), {0.5f, 0}, {0, 38}, {720, 44});
    // With isFrom the given value is the start, not the end: the banner grows from 0.6 to its own
    // scale in 0.45 s, and OutBack carries it slightly too far before it settles.
    auto* pop = banner->gameObject()->AddComponent<TweenAnimation>();
    pop->animationType = TweenAnimation::Kind::Scale;
    pop->endValueV3 = {0.6f, 0.6f, 1};
    pop->isFrom = true;
    pop->duration = 0.45f;
    pop->ease = Ease::OutBack;
    out.banner = banner->gameObject();

    // The cut scene's caption and skip control (the timeline shows them).
    GameObject* caption = ui::CreateObject(canvas, "CutSceneCaption", {1280, 200});
    Place(caption, {0.5f, 0}, {0, 150}, {1280, 200});
    auto upper = [](std::string t) {
        // toupper needs a value in the range of unsigned char, hence the inner cast; a negative
        // char would be undefined behaviour. The lambda changes its own copy, so prizeName keeps
        // its case for the completion panel.
        for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return t;
    };
    Label(caption, "Car", "BONUS RUN WITH THE " + upper(carName), 32, Color::White(), {0.5f, 0.5f}, {0, 40}, {900, 50});
    Label(caption, "Prize", prizeName.empty() ? "THE ROAD IS YOURS" : "WIN THE " + upper(prizeName), 58, kGold,
          {0.5f, 0.5f}, {0, -26}, {1000, 76});
    caption->SetActive(false);
    out.caption = caption;
    Button* skip = ui::CreateButton(canvas, "SkipBtn", "SKIP", ui::Shade(th.panel, 1.2f), {170, 64});
    Place(skip->gameObject(), {1, 1}, {-110, -56}, {170, 64});
    skip->gameObject()->SetActive(false);
    // No click action is added here; the button goes to the caller in the result and to BonusKeys
    // below.
    out.skip = skip;

    // Pause menu, completion and loading cover over everything.
    GameObject* overlayRoot = ui::CreateCanvas("BonusOverlay", kStuntOverlayOrder);
    GameObject* overlay = ui::CreateObject(overlayRoot, "OverlayScreen", {1280, 720});
    ui::Stretch(overlay);

    // BonusKeys sits on the base canvas and not on the pause menu, so hiding the menu does not
    // switch it off. It is created first because the RESUME handler captures it; the finished menu
    // is then handed back through pauseMenu.
    auto* keys = canvas->AddComponent<BonusKeys>();
    keys->manager = &m;
    keys->skipButton = skip;
    Ref<BonusKeys> keysRef(keys);
    level_ui::PauseMenuParts pauseParts =
        level_ui::PauseMenu(overlay, {{"ResumeBtn", "RESUME", th.success, [keysRef] { if (keysRef) keysRef->Resume(); }},
                                      {"RetryBtn", "RESTART", th.primary, [mgr] { if (mgr) mgr->RetryLevel(); }},
                                      {"HomeBtn", "HOME", th.secondary, [mgr] { if (mgr) mgr->MainMenu(); }}});
    GameObject* pause = pauseParts.layer;
    GameObject* card = pauseParts.card;
    keys->pauseMenu = pause;
    // Hud returns only its root, so the button is found by name. Renaming "PauseBtn" in Hud alone
    // would leave it without its action and give no error.
    if (Button* pb = out.hud->transform().Find("PauseBtn") ? out.hud->transform().Find("PauseBtn")->gameObject()->GetComponent<Button>() : nullptr)
        OnClick(pb, [keysRef] { if (keysRef) keysRef->Pause(); });
    ControlsPage* controlsPage = content::BuildControlsPage(overlay);
    Button* controlsBtn = ui::CreateIconButton(card, "ControlsBtn", Sprites::Gear(), th.secondary, 60);
    Place(controlsBtn->gameObject(), {1, 1}, {-16, -18}, {60, 60}, {1, 1});
    OnClick(controlsBtn, [controlsPage] { if (controlsPage) controlsPage->gameObject()->SetActive(true); });
    out.pauseMenu = pause;

    // card is reused as an output: up to here it is the pause menu's card, from here on the
    // completion panel's. Additions to the pause card belong above this call.
    GameObject* done = level_ui::ModalLayer(overlay, "BonusComplete", {680, 470}, &card);
    out.completeTitle = Label(card, "title", prizeName.empty() ? "BONUS RUN DONE!" : "NEW CAR UNLOCKED!", 46,
                              Color::White(), {0.5f, 1}, {0, -48}, {640, 70});
    Image* star = ui::CreateImage(card, "Trophy", Sprites::Star(), kGold, {120, 120});
    Place(star->gameObject(), {0.5f, 1}, {0, -170}, {120, 120});
    star->raycastTarget = false;
    // The star swells to 1.12 and shrinks back, 0.7 s each way, without end. Real time keeps it
    // moving even when the time scale is 0.
    auto* spin = star->gameObject()->AddComponent<TweenAnimation>();
    spin->animationType = TweenAnimation::Kind::Scale;
    spin->endValueV3 = {1.12f, 1.12f, 1};
    spin->duration = 0.7f;
    spin->loops = -1;
    spin->loopType = LoopType::Yoyo;
    spin->ease = Ease::InOutSine;
    spin->realTime = true;
    out.completeCar = Label(card, "CarName", prizeName.empty() ? "Every car of the garage is already yours" : prizeName, 40,
                            kGold, {0.5f, 1}, {0, -262}, {620, 56});
    Label(card, "Hint", prizeName.empty() ? "" : "It waits for you in the garage", 24, Color::White(), {0.5f, 1}, {0, -310},
          {620, 36});
    // Both buttons share one row of the 680 wide card: GARAGE spans -30 to 270 and MENU -300 to
    // -80 from the centre, which leaves a gap of 50. A wider button needs a new offset.
    Button* garage = ClickingButton(card, "NextBtn", "GARAGE", th.success, {0.5f, 0}, {120, 66}, {300, 80});
    Button* menu = ClickingButton(card, "HomeBtn", "MENU", th.secondary, {0.5f, 0}, {-190, 66}, {220, 80});
    OnClick(garage, [mgr] { if (mgr) mgr->NextLevel(); });
    OnClick(menu, [mgr] { if (mgr) mgr->MainMenu(); });
    if (auto* modal = done->GetComponent<ModalPanel>()) modal->firstSelected = garage;
    out.complete = done;

    LoadingScreen* loading = BuildLoadingScreen(overlay, "LoadingScreen");
    // The manager is pointed at the cover's own bar and texts, so all these fields must come from
    // the same LoadingScreen object.
    m.LoadingScreen = loading->gameObject();
    m.FillBar = loading->FillBar;
    m.pecentageText = loading->pecentageText;
    m.tipTextOnLoading = loading->tipTextOnLoading;
    m.tips = LoadingScreen::ShippedTips();
    // The manager drives this cover's bar itself.
    loading->SetEnabled(false);
    return out;
}

}  // namespace orin
