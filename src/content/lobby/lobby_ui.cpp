/*
 * Builds the lobby's widget tree and ties it to the FreeModeManager in both directions. Widgets
 * the controller has to drive are stored in its fields, while buttons and bound labels call back
 * into it through a Ref that they test before use. LobbyKeys sits on the controller's own object
 * and turns key presses and focus loss into pause, resume and reset calls, depending on the
 * current phase. The driving screens and result panels share one canvas; the pause menu, controls
 * page and loading cover go on a second one with a higher order.
 */
#include "content/lobby/lobby_ui.h"

#include <cmath>
#include <functional>

#include "content/controls_page_panel.h"
#include "content/lobby/lobby_world.h"
#include "content/ui/control_hints_panel.h"
#include "content/ui/hud_bindings.h"
#include "content/ui/level_ui_kit.h"
#include "content/ui/loading_screen_panel.h"
#include "core/delayed_counter.h"
#include "core/game_manager.h"
#include "core/helper.h"
#include "frontend/controls_page.h"
#include "frontend/ui_sound.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_actions.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "services/ad_safe_area.h"
#include "stunt/lobby/free_mode_manager.h"
#include "stunt/loading_screen.h"
#include "stunt/nitro_manager.h"
#include "stunt/speed_indicator.h"

namespace orin::lobby {

namespace {

using level_ui::ActionButton;
using level_ui::kGold;
using level_ui::Label;
using level_ui::Modal;
using level_ui::OnClick;
using level_ui::PauseMenuParts;
using level_ui::RewardPanelsParts;
using level_ui::PauseMenu;
using level_ui::RewardPanels;
using level_ui::Titled;
using ui::Place;

// A button with the menus' click.
Button* Action(GameObject* parent, const std::string& name, const std::string& label, Color c, Vec2 anchor, Vec2 pos,
               Vec2 size = {200, 74}) {
    Button* b = ActionButton(parent, name, label, c, anchor, pos, size);
    // The click sound is attached here, and callers attach the button's real work with a second
    // OnClick.
    OnClick(b, [] { UiSound::Click(); });
    return b;
}

// Shared by the result and failure panels, which pass the same two value names, so the name alone
// does not tell the panels apart.
void CounterRow(GameObject* card, const std::string& label, const std::string& valueName, float y) {
    level_ui::ValueRowStyle style;
    style.icon = Sprites::Coin();
    style.counter = true;
    level_ui::ValueRow(card, label, valueName, y, style);
}

// A rounded read-out with an icon at its left end and a number beside it. The corner radius is
// half the height, which makes the ends round. Pass null for valueOut when the text is not needed
// later. Neither image is a raycast target, so the pill does not take touches meant for the
// driving controls.
GameObject* Pill(GameObject* parent, const std::string& name, SpritePtr icon, Vec2 anchor, Vec2 pos, Vec2 size, Text** valueOut) {
    const auto& th = ui::DefaultTheme();
    Image* pill = ui::CreatePanel(parent, name, ui::Shade(th.panel, 0.9f), size, size.y * 0.5f, true);
    Place(pill->gameObject(), anchor, pos, size);
    pill->raycastTarget = false;
    Image* ic = ui::CreateImage(pill->gameObject(), "Icon", std::move(icon), kGold, {44, 44});
    Place(ic->gameObject(), {0, 0.5f}, {32, 0}, {44, 44});
    ic->raycastTarget = false;
    Text* t = Label(pill->gameObject(), "Value", "0", 30, Color::White(), {0.5f, 0.5f}, {22, 0}, {size.x - 60, 50});
    if (valueOut) *valueOut = t;
    return pill->gameObject();
}

// "CLEARED" appears just while a cleared portal's counter stands at 1. With the counter at 3, a
// cleared portal shows 3 and its suffix like an uncleared one, so progress on a repeat run stays
// visible.
std::string PortalState(int k) {
    if (FreeModeManager::PortalCleared(k) && FreeModeManager::PortalCounter(k) == 1) return "CLEARED";
    return std::to_string(FreeModeManager::PortalCounter(k)) + FreeModeManager::LabelSuffix(k);
}

// The nearest portal in front of the car, for the HUD's guide line.
std::string NearestPortalLine() {
    CarController* car = VehicleKit::activePlayerVehicle();
    if (!car) return "";
    Vec3 p = car->transform().position();
    // Portals count from 1, so 0 means none was found. The strict comparison keeps the lower
    // number when two gates are equally far.
    int best = 0;
    float bestD = 1e9f;
    for (int k = 1; k <= FreeModeManager::kPortals; ++k) {
        float d = Vec3::Distance(p, PortalGate(k));
        if (d < bestD) bestD = d, best = k;
    }
    // An empty string means no guide text: no gate was found, or the nearest is over 700 m away.
    // The distance below is cut to whole metres, so 349.9 reads "349 m".
    if (best == 0 || bestD > 700) return "";
    return "PORTAL " + std::to_string(best) + "   " + PortalState(best) + "   " + std::to_string(static_cast<int>(bestD)) + " m";
}

// "Coral Gate 3  (portal 1, level 3 of 8)" for the level being played or just finished.
std::string PlayedLevelLine(const FreeModeManager& m) {
    // The entry is an index into Levels and is checked first, because the bound labels can ask for
    // this line when no valid level is current.
    int e = m.currentEntry();
    if (e < 0 || e >= static_cast<int>(m.Levels.size())) return "";
    int k = 1;
    while (k < FreeModeManager::kPortals && e > FreeModeManager::PortalBase(k + 1)) ++k;
    // Levels within a portal count from 1, which is why the loop advances on > and not on >=. If
    // PortalBase(2) were 8, entry 8 would be level 8 of portal 1 and entry 9 level 1 of portal 2.
    int c = e - FreeModeManager::PortalBase(k);
    return m.Levels[static_cast<size_t>(e)].level.title + "   (portal " + std::to_string(k) + ", level " + std::to_string(c) +
           " of " + std::to_string(FreeModeManager::PortalLevelCount(k)) + ")";
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool LobbyKeys::CanPause() const {
    // Pausing is allowed in the two driving phases alone, and not once the controller is leaving.
    // Transfers and result screens therefore ignore the pause key, the pause button and focus
    // loss.
    if (!manager || manager->leaving()) return false;
    auto p = manager->phase();
    return p == FreeModeManager::Phase::Roaming || p == FreeModeManager::Phase::InPortalLevel;
}

void LobbyKeys::Pause() {
    // An open menu ends the call here, so losing focus while paused does not call PauseGame a
    // second time.
    if (!manager || !pauseMenu || pauseMenu->activeSelf() || !CanPause()) return;
    pauseMenu->SetActive(true);
    manager->PauseGame();
}

void LobbyKeys::Update() {
    // This runs before the key checks below, so the guide follows the phase even while something
    // else has captured the keys. SetActive is called on a change only, not on each frame.
    if (guide && manager) {
        bool show = manager->phase() == FreeModeManager::Phase::Roaming;
        if (guide->activeSelf() != show) guide->SetActive(show);
    }
    if (!manager || EventSystem::keysCaptured()) return;
    // Read once, before the toggle is handled; the reset test at the end relies on this earlier
    // value.
    bool open = pauseMenu && pauseMenu->activeSelf();
    // When another modal, such as the controls page, lies over the pause menu, the keys are left
    // to it. Without this, one Escape press could act on both layers.
    if (ModalPanel* top = ModalPanel::Top(); open && top && top->gameObject() != pauseMenu.get()) return;
    // Escape is ignored while a text field is being edited, but the Pause action still counts.
    bool toggle = (Input::GetKeyDown(Key::Escape) && !InputField::AnyEditing()) || InputActions::Pressed(Action::Pause);
    // B can close the menu but not open it, since it is read only while the menu is open.
    bool back = open && Input::GetGamepadButtonDown(GamepadButton::B);
    if (pauseMenu && (toggle || back)) {
        if (open) {
            pauseMenu->SetActive(false);
            manager->ResumeGame();
        } else if (!back) {
            Pause();
        }
    }
    // As open holds the state from before the toggle, a reset pressed in the same frame that
    // closes the menu is ignored. The time scale test blocks resets while the game is frozen for
    // some other reason.
    if (InputActions::Pressed(Action::Reset) && CanPause() && !open && Time::timeScale() > 0) manager->ResetPlayerCar();
}

void LobbyKeys::OnApplicationFocus(bool focused) {
    // Regaining focus does not resume the game; the player closes the menu when ready. The guards
    // in Pause apply here too, so losing focus during a transfer does nothing.
    if (!focused) Pause();
}

void FlashFade::OnEnable() {
    // Showing the object again restarts the full fade, because the remaining time is reset on each
    // enable.
    left_ = seconds;
    // BuildLobbyUi adds the component before it assigns graphic, so a null graphic has to be
    // tolerated here.
    if (graphic) graphic->SetAlpha(0.95f);
}

void FlashFade::Update() {
    if (!graphic) return;
    left_ -= static_cast<float>(Time::unscaledDeltaTime());
    // Alpha falls in a straight line from 0.95: with 0.7 seconds in total and 0.35 left it is
    // 0.475. The last step can take left_ below zero, hence the max. As the divisor, seconds must
    // be above zero.
    graphic->SetAlpha(std::max(0.0f, 0.95f * left_ / seconds));
    // Hiding the object is what lets a later SetActive(true) trigger OnEnable and flash again.
    if (left_ <= 0) gameObject()->SetActive(false);
}

// ---------------------------------------------------------------------------------------------

void BuildLobbyUi(FreeModeManager& m) {
    const auto& th = ui::DefaultTheme();
    // The callbacks below capture this Ref, not the reference m, and check it on each call, so a
    // click or label update after the controller is gone does nothing.
    Ref<FreeModeManager> ctl(&m);
    GameObject* root = ui::CreateCanvas("Canvas", 0);
    GameObject* canvas = ui::CreateObject(root, "LobbyScreen", {1280, 720});
    ui::Stretch(canvas);
    canvas->AddComponent<AdSafeArea>();
    if (auto* es = EventSystem::current()) es->keyboardNavigation = false;  // the arrows steer

    // The driving HUD: hidden during transfers and while a result shows.
    GameObject* hud = ui::CreateObject(canvas, "Controlls", {1280, 720});
    ui::Stretch(hud);
    DrivingControls* controls = DrivingControls::Create(hud);
    // The car is looked up on each call, so the shown steering follows whichever vehicle is active
    // now, and rests at 0 when there is none.
    controls->steerShown = [] {
        CarController* car = VehicleKit::activePlayerVehicle();
        return car ? car->steerInput : 0.0f;
    };
    // The nitro bar above the NOS button, with a flare riding on its end while burning.
    Image* nitroFill = ui::CreateFillBar(hud, "NitroBar", Color::RGB255(40, 190, 255), 1, {200, 26});
    // CreateFillBar returns the moving fill. Its parent is the whole bar, and that is what has to
    // be positioned and carry the label and the flare.
    GameObject* barBg = nitroFill->gameObject()->parentObject();
    Place(barBg, {1, 0}, {-150, 420}, {200, 26});
    Label(barBg, "Label", "NITRO", 18, Color::White(), {0.5f, 1}, {0, 14}, {200, 24});
    Image* flare = ui::CreateImage(barBg, "Flare", Sprites::Circle(), Color::RGB255(200, 240, 255, 220), {34, 34});
    Place(flare->gameObject(), {0, 0.5f}, {0, 0}, {34, 34});
    flare->raycastTarget = false;
    flare->gameObject()->SetActive(false);
    // The bar, flare and button are handed over once, here, so the NitroManager must already exist
    // when the UI is built.
    if (auto* nm = NitroManager::Instance()) {
        nm->nitroFillBar = nitroFill;
        nm->nitroFillBarFlare = flare->rectTransform();
        nm->nitroTriggerBtn = controls->nosButton.get();
    }
    // Its click handler is attached near the end of this function, once the pause menu exists.
    Button* pause = ui::CreateIconButton(hud, "PauseBtn", Sprites::Pause(), th.secondary, 78);
    Place(pause->gameObject(), {0, 1}, {62, -58}, {78, 78});
    Button* reset = ui::CreateIconButton(hud, "ResetBtn", Sprites::Restart(), th.primary, 78);
    Place(reset->gameObject(), {0, 1}, {152, -58}, {78, 78});
    OnClick(reset, [ctl] {
        if (ctl) ctl->ResetPlayerCar();
    });
    Text* coins = nullptr;
    Pill(hud, "Coins", Sprites::Coin(), {1, 1}, {-110, -52}, {190, 58}, &coins);
    auto* counter = coins->gameObject()->AddComponent<DelayedCounter>();
    counter->textUi = coins;
    counter->countingDelay = 0.03f;
    // The controller gets the counter, not the Text, so coin changes go through the delayed
    // counting.
    m.ui.coinsText = counter;
    // The guide: the nearest portal, its progress and how far it is.
    Image* guideBox = ui::CreatePanel(hud, "PortalGuide", ui::Shade(th.panel, 0.85f), {460, 52}, 26);
    Place(guideBox->gameObject(), {0.5f, 1}, {0, -52}, {460, 52});
    guideBox->raycastTarget = false;
    Text* guide = Label(guideBox->gameObject(), "Text", "", 24, Color::White(), {0.5f, 0.5f}, {0, 0}, {440, 44});
    BindLabel(guide, [ctl] {
        // LobbyKeys hides the box outside roaming; the same phase test here also skips the search
        // through the portals.
        if (!ctl || ctl->phase() != FreeModeManager::Phase::Roaming) return std::string();
        return NearestPortalLine();
    });
    // The speed read-out over the pedals' side, as in the stunt levels.
    Image* speedBox = ui::CreatePanel(hud, "Speedometer", ui::Shade(th.panel, 0.8f), {230, 64}, 32);
    Place(speedBox->gameObject(), {0.5f, 0}, {0, 52}, {230, 64});
    speedBox->raycastTarget = false;
    // The text is laid out large and then scaled to 0.34, so the 640 by 168 box covers about 218
    // by 57 and fits the 230 by 64 panel. Change the scale and the box together.
    Text* speed = Label(speedBox->gameObject(), "KMH Label", "0 <size=80>kmph</size>", 130, Color::White(), {0.5f, 0.5f},
                        {0, 0}, {640, 168});
    speed->horizontalOverflow = HorizontalWrapMode::Overflow;
    speed->resizeTextForBestFit = true;
    speed->resizeTextMaxSize = 130;
    speed->resizeTextMinSize = 60;
    speed->transform().SetLocalScale({0.34f, 0.34f, 1});
    speed->gameObject()->AddComponent<SpeedIndicator>()->textComponent = speed;
    m.ui.Controlls = hud;
    // The first time a player drives: the controls, one at a time (the stunt levels' own hints).
    content::BuildControlHints(hud, "stunt", [ctl] {
        if (!ctl) return false;
        auto p = ctl->phase();
        // Hints wait until the player can really drive: a driving phase, no pause and a drivable
        // car must all hold.
        return (p == FreeModeManager::Phase::Roaming || p == FreeModeManager::Phase::InPortalLevel) && !ctl->paused() &&
               content::PlayerCarDrivable();
    }, -130);

    // The portal level's number: "PORTAL 3" over "3 / 8".
    Image* levelPanel = ui::CreatePanel(canvas, "LevelNoPanel", ui::Shade(th.panel, 0.92f), {300, 92}, 24);
    Place(levelPanel->gameObject(), {0.5f, 1}, {0, -62}, {300, 92});
    levelPanel->raycastTarget = false;
    Text* portalTitle = Label(levelPanel->gameObject(), "PortalTitle", "PORTAL", 22, kGold, {0.5f, 1}, {0, -22}, {280, 30});
    BindLabel(portalTitle, [] { return "PORTAL " + std::to_string(GameManager::Instance().LobbyPortalNbr); });
    Text* levelNo = Label(levelPanel->gameObject(), "LevelNo", "1 / 8", 38, Color::White(), {0.5f, 0}, {0, 30}, {280, 46});
    m.ui.LevelNo = levelNo;

    // The entry flash.
    Image* flash = ui::CreateImage(canvas, "FlashImg", Sprites::White(), Color{1, 1, 1, 0.95f}, {1280, 720});
    ui::Stretch(flash->gameObject());
    flash->raycastTarget = false;
    auto* fade = flash->gameObject()->AddComponent<FlashFade>();
    fade->graphic = flash;
    // The flash starts hidden; the controller shows it through m.ui.FlashImg, and FlashFade hides
    // it again.
    flash->gameObject()->SetActive(false);
    m.ui.FlashImg = flash->gameObject();

    // The result panel.
    GameObject* resultLayer = nullptr;
    // Modal returns the card that takes the content and passes out the layer around it. The
    // controller is given the layer, so showing or hiding it affects the whole panel.
    GameObject* result = Modal(canvas, "LevelComplete", {640, 450}, &resultLayer);
    Titled(result, "title", "PORTAL LEVEL COMPLETE!", 40, {0, -48}, {600, 64});
    Text* finished = Label(result, "LevelTitle", "", 26, kGold, {0.5f, 1}, {0, -124}, {580, 40});
    BindLabel(finished, [ctl] { return ctl ? PlayedLevelLine(*ctl) : std::string(); });
    CounterRow(result, "Coins collected", "CollectedCoinsValue", -180);
    CounterRow(result, "Total coins", "TotalCoinsValue", -242);
    Button* next = Action(result, "NextBtn", "DRIVE ON", th.success, {0.5f, 0}, {110, 60}, {240, 74});
    Button* home = Action(result, "HomeBtn", "MAIN MENU", th.secondary, {0.5f, 0}, {-150, 60}, {220, 74});
    OnClick(next, [ctl] {
        if (ctl) ctl->Next();
    });
    OnClick(home, [ctl] {
        if (ctl) ctl->MainMenu();
    });
    m.ui.LevelComplete = resultLayer;

    // The failure panel.
    GameObject* failLayer = nullptr;
    GameObject* fail = Modal(canvas, "LevelFailed", {700, 450}, &failLayer);
    Titled(fail, "title", "YOU FELL OFF!", 44, {0, -48}, {640, 64});
    Text* failed = Label(fail, "LevelTitle", "", 26, kGold, {0.5f, 1}, {0, -124}, {620, 40});
    BindLabel(failed, [ctl] { return ctl ? PlayedLevelLine(*ctl) : std::string(); });
    CounterRow(fail, "Coins collected", "CollectedCoinsValue", -180);
    CounterRow(fail, "Total coins", "TotalCoinsValue", -242);
    // Three buttons of width 200 at -215, 0 and 215 leave gaps of 15 and span 630 of the card's
    // 700.
    Button* retry = Action(fail, "RetryBtn", "RETRY", th.success, {0.5f, 0}, {215, 60}, {200, 74});
    Button* lobbyBtn = Action(fail, "LobbyBtn", "LOBBY", th.primary, {0.5f, 0}, {0, 60}, {200, 74});
    Button* failHome = Action(fail, "HomeBtn", "MAIN MENU", th.secondary, {0.5f, 0}, {-215, 60}, {200, 74});
    OnClick(retry, [ctl] {
        if (ctl) ctl->RetryPortalLevel();
    });
    // RetryLevel starts the lobby over, as RESTART LOBBY in the pause menu does, while RETRY above
    // repeats just the portal level through RetryPortalLevel.
    OnClick(lobbyBtn, [ctl] {
        if (ctl) ctl->RetryLevel();
    });
    OnClick(failHome, [ctl] {
        if (ctl) ctl->MainMenu();
    });
    m.ui.LevelFailed = failLayer;

    // The double-reward offer and its popup.
    RewardPanelsParts rewards = RewardPanels(canvas, [ctl] { if (ctl) ctl->SkipCountdownTimer(); },
                                             [ctl] { if (ctl) ctl->CloseSuccessPanel(); },
                                             {.offerTitle = "DOUBLE YOUR COINS!", .popUpTitle = "COINS DOUBLED!",
                                              .popUpText = "", .clickSound = true});
    m.CountdownForRewardedInterAd = rewards.offer;
    m.CountdownText = rewards.countdownText;
    m.rewardedInterSuccessPopUp = rewards.successPopUp;

    // The pause menu and the loading cover on a canvas over everything.
    GameObject* overlayRoot = ui::CreateCanvas("LobbyOverlay", 10);
    GameObject* overlay = ui::CreateObject(overlayRoot, "OverlayScreen", {1280, 720});
    ui::Stretch(overlay);
    overlay->AddComponent<AdSafeArea>();
    // Four buttons 78 high at a step of 92 leave gaps of 14 and take 354 of the card's 560, so a
    // fifth would still need the title's space checked.
    PauseMenuParts pauseParts = PauseMenu(
        overlay,
        {{"ResumeBtn", "RESUME", th.success, [ctl] { if (ctl) ctl->ResumeGame(); }, true},
         {"ResetCarBtn", "RESET CAR", th.primary,
          [ctl] {
              if (!ctl) return;
              // The game resumes before the car is put back, matching LobbyKeys, which also resets
              // only while time is running.
              ctl->ResumeGame();
              ctl->ResetPlayerCar();
          },
          true},
         {"RetryBtn", "RESTART LOBBY", ui::Shade(th.primary, 0.8f), [ctl] { if (ctl) ctl->RetryLevel(); }},
         {"HomeBtn", "MAIN MENU", th.secondary, [ctl] { if (ctl) ctl->MainMenu(); }}},
        {.size = {520, 560}, .buttonSize = {320, 78}, .buttonStep = 92});
    GameObject* pauseLayer = pauseParts.layer;
    GameObject* card = pauseParts.card;
    ControlsPage* controlsPage = content::BuildControlsPage(overlay);
    Button* keys = ui::CreateIconButton(card, "ControlsBtn", Sprites::Gear(), th.secondary, 60);
    Place(keys->gameObject(), {1, 1}, {-16, -18}, {60, 60}, {1, 1});
    OnClick(keys, [controlsPage] {
        if (controlsPage) controlsPage->gameObject()->SetActive(true);
    });
    Ref<GameObject> pauseMenu(pauseLayer);
    OnClick(pause, [ctl, pauseMenu] {
        if (!ctl || !pauseMenu) return;
        // LobbyKeys is added further down, so it is looked up at the click and not captured. Going
        // through its Pause applies the same checks as the key does.
        if (auto* k = ctl->gameObject()->GetComponent<LobbyKeys>()) k->Pause();
    });
    // Placed on the controller's object and not on a canvas, so hiding a screen does not stop the
    // keys from being read.
    auto* keysComp = m.gameObject()->AddComponent<LobbyKeys>();
    keysComp->manager = &m;
    keysComp->pauseMenu = pauseLayer;
    keysComp->guide = guideBox->gameObject();

    LoadingScreen* loading = BuildLoadingScreen(overlay, "LoadingScreen");
    m.ui.Loading = loading->gameObject();
}

}  // namespace orin::lobby
