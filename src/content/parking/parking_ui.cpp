/*
 * Builds the whole screen tree of one parking level in code and connects it to the controller.
 * BuildParkingUi makes the canvas, then the HUD with its driving controls, then the dialogs,
 * calling one helper for each part. The helpers create objects, hook button clicks to controller
 * methods and return what must be kept. Most of the pointers land in the controller's parking_UI,
 * which it uses to show, hide and update the parts, while ParkingScreens carries a few back to the
 * caller. Creation order matters, because later siblings are drawn over earlier ones.
 */
#include "content/parking/parking_ui.h"

#include "content/ui/control_hints_panel.h"
#include "content/ui/level_ui_kit.h"

#include <functional>

#include "content/ui/loading_screen_panel.h"
#include "core/delayed_counter.h"
#include "parking/gear_selector.h"
#include "parking/parking_game_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "services/ad_safe_area.h"
#include "stunt/loading_screen.h"

namespace orin::parking {

namespace {

using ui::CreateText;
using ui::Place;

using level_ui::ActionButton;
using level_ui::kGold;
using level_ui::Label;
using level_ui::OnClick;
using level_ui::PauseMenuParts;
using level_ui::RewardPanelsParts;
using level_ui::ShownHook;
using level_ui::Titled;

const Color kGreen = Color::RGB255(70, 210, 120);

// The parking dialogs leave key focus as the parking screen sets it (keyboard navigation is off
// there: the arrows steer).
GameObject* Modal(GameObject* canvas, const std::string& name, Vec2 size, GameObject** layerOut) {
    return level_ui::Modal(canvas, name, size, layerOut, {.keepFocus = false});
}

// Both result cards use this row, so their coin lines match. The complete panel passes counter =
// true for numbers that count up, the fail panel passes false.
Text* ValueRow(GameObject* card, const std::string& label, const std::string& valueName, float y, bool counter) {
    return level_ui::ValueRow(card, label, valueName, y,
                              {.width = 500, .icon = Sprites::Coin(), .counter = counter, .countingDelay = 0.02f});
}

// next stays null when ResultButtons is called without a Next button, so only a caller that asked
// for it may use it.
struct Buttons {
    Button *home = nullptr, *retry = nullptr, *next = nullptr;
};

Buttons ResultButtons(GameObject* card, ParkingGameController& c, bool withNext) {
    const auto& th = ui::DefaultTheme();
    // The click handlers outlive this call, so they hold a Ref to the controller and test it on
    // each click instead of keeping the parameter.
    Ref<ParkingGameController> ctl(&c);
    Buttons b;
    // Three 180-wide buttons 200 apart fit the 640-wide cards with a margin.
    const Vec2 size{180, 74};
    // Without Next the remaining two buttons move to -110 and 110. At 180 wide they span -200 to
    // -20 and 20 to 200, centred on the card with a gap of 40.
    b.home = ActionButton(card, "HomeBtn", "HOME", th.secondary, {0.5f, 0}, {withNext ? -200.0f : -110.0f, 60}, size);
    b.retry = ActionButton(card, "RetryBtn", "RETRY", th.danger, {0.5f, 0}, {withNext ? 0.0f : 110.0f, 60}, size);
    OnClick(b.home, [ctl] { if (ctl) ctl->MainMenu(); });
    OnClick(b.retry, [ctl] { if (ctl) ctl->RetryLevel(); });
    if (withNext) {
        b.next = ActionButton(card, "NextBtn", "NEXT", th.success, {0.5f, 0}, {200, 60}, size);
        OnClick(b.next, [ctl] { if (ctl) ctl->NextLevel(); });
    }
    return b;
}

// The pill at the top right: how many more hits the car may take.
Text* HitsPill(GameObject* hud) {
    const auto& th = ui::DefaultTheme();
    Image* pill = ui::CreatePanel(hud, "HitsBox", ui::Shade(th.panel, 0.9f), {250, 62}, 31, true);
    Place(pill->gameObject(), {1, 1}, {-145, -52}, {250, 62});
    // The pill and its icon are only for show, so they must not take touches meant for the driving
    // controls beneath them.
    pill->raycastTarget = false;
    Image* icon = ui::CreateImage(pill->gameObject(), "Icon", Sprites::Cross(), Color::RGB255(255, 110, 90), {40, 40});
    Place(icon->gameObject(), {0, 0.5f}, {34, 0}, {40, 40});
    icon->raycastTarget = false;
    Label(pill->gameObject(), "Label", "HITS LEFT", 22, th.textMuted, {0, 0.5f}, {120, 0}, {120, 40}, TextAnchor::MiddleLeft);
    // The "3" is only the text at creation. The returned Text is kept as hitCounter, through which
    // the number can be changed later.
    return Label(pill->gameObject(), "HitCounter", "3", 38, Color::White(), {1, 0.5f}, {-36, 0}, {60, 54});
}

// The parking bar under the level badge, shown while the car stands in the bay: the bar is the
// fill image's parent, which is what the bay detector shows and hides.
GameObject* ParkingBar(GameObject* hud) {
    Image* fill = ui::CreateFillBar(hud, "ParkingBarBox", kGreen, 0, {420, 30});
    // CreateFillBar returns the inner fill, so the box that has to be placed and hidden is reached
    // through its parent.
    GameObject* bar = fill->gameObject()->parentObject();
    Place(bar, {0.5f, 1}, {0, -168}, {420, 30});
    Text* label = Label(bar, "Label", "PARKING...", 28, kGreen, {0.5f, 1}, {0, 24}, {420, 36});
    label->gameObject()->AddComponent<Outline>()->effectColor = {0, 0, 0, 0.8f};
    fill->gameObject()->name = "ParkingFillBar";
    // Only the parent is switched off; the fill and the label vanish with it and keep their own
    // active flags. Showing the parent again is therefore enough to bring back the whole bar.
    bar->SetActive(false);
    return fill->gameObject();
}

// The gear selector at the right edge: D at the top, N, R at the bottom.
GearSelector* GearBox(GameObject* hud, ParkingGameController& c) {
    const auto& th = ui::DefaultTheme();
    Image* panel = ui::CreatePanel(hud, "GearBox", ui::Shade(th.panel, 0.9f), {120, 280}, 28, true);
    Place(panel->gameObject(), {1, 0.5f}, {-78, 25}, {120, 280});
    Label(panel->gameObject(), "Title", "GEAR", 20, th.textMuted, {0.5f, 1}, {0, -20}, {110, 28});
    // The builder's slider lies flat: stand its track, fill and handle up.
    const float w = 48, h = 210;
    // The range 0 to 1 holds three stops: 0 beside D, 0.5 at N and 1 beside R, because the
    // direction set below puts the low end at the top.
    Slider* s = ui::CreateSlider(panel->gameObject(), "gearSlider", 0, 1, 0.5f, {w, h});
    Place(s->gameObject(), {0.5f, 0.5f}, {-22, -14}, {w, h});
    if (Transform* bg = s->transform().Find("Background")) {
        // Insets of 0.32 * 48 on the left and right leave a track about 17 wide in the middle of
        // the 48-wide slider.
        ui::Stretch(bg->gameObject(), w * 0.32f, 0, w * 0.32f, 0);
        if (auto* img = bg->gameObject()->GetComponent<Image>()) img->color = ui::Shade(th.panelLight, 1.3f);
    }
    // A gear is a position and not an amount, so only the handle is shown.
    if (Transform* fill = s->transform().Find("Fill Area")) fill->gameObject()->SetActive(false);
    if (Transform* area = s->transform().Find("Handle Slide Area")) {
        // Half a handle is kept free at the top and bottom, so the 48-tall handle stays inside the
        // slider at both ends. Its centre travels 210 - 48 = 162 units.
        ui::Stretch(area->gameObject(), 0, w * 0.5f, 0, w * 0.5f);
        if (Transform* handle = area->Find("Handle")) {
            ui::Rt(handle->gameObject())->sizeDelta = {0, w};
            if (auto* img = handle->gameObject()->GetComponent<Image>()) img->color = th.primary;
        }
    }
    s->direction = Slider::Direction::TopToBottom;
    // The slider is put at N without raising its change event, so building the panel doesn't count
    // as choosing a gear.
    s->SetValueWithoutNotify(0.5f);
    const char* names[3] = {"D", "N", "R"};
    // These strings are only the key hints printed under the gear names. D is the one whose key
    // differs from its letter.
    const char* keys[3] = {"F", "N", "R"};
    const Color colours[3] = {kGreen, th.textMuted, Color::RGB255(255, 120, 90)};
    for (int i = 0; i < 3; ++i) {
        // Follows the handle's three stops, 81 units apart around the slider's centre at -14, so
        // the names land at y = 75, -6 and -87. The name sits 8 above its stop and the key hint 16
        // below it, which centres the pair roughly on the handle.
        float y = -14 + (h * 0.5f - w * 0.5f) * (1.0f - static_cast<float>(i)) + 8;
        Label(panel->gameObject(), std::string("Gear") + names[i], names[i], 32, colours[i], {0.5f, 0.5f}, {28, y}, {50, 40});
        Label(panel->gameObject(), std::string("Key") + names[i], std::string("[") + keys[i] + "]", 15, th.textMuted,
              {0.5f, 0.5f}, {28, y - 24}, {50, 20}, TextAnchor::MiddleCenter, FontStyle::Normal);
    }
    // The hint beside the selector: a pulsing arrow until the first gear goes in.
    Image* hint = ui::CreateImage(panel->gameObject(), "HandPointer", Sprites::Arrow(), kGold, {60, 60});
    Place(hint->gameObject(), {0, 0.5f}, {-44, 0}, {60, 60});
    hint->raycastTarget = false;
    Text* hintText = Label(hint->gameObject(), "Text", "SELECT A GEAR", 22, kGold, {0.5f, 0.5f}, {-60, 52}, {220, 30});
    hintText->gameObject()->AddComponent<Outline>()->effectColor = {0, 0, 0, 0.7f};
    auto* pulse = hint->gameObject()->AddComponent<TweenAnimation>();
    pulse->animationType = TweenAnimation::Kind::Scale;
    pulse->endValueV3 = {1.25f, 1.25f, 1};
    pulse->duration = 0.5f;
    // With -1 the tween repeats without end. Yoyo plays it forwards and then backwards, so a full
    // pulse from 1 to 1.25 and back takes one second.
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    auto* gs = panel->gameObject()->AddComponent<GearSelector>();
    gs->gearSlider = s;
    gs->handPointer = hint->gameObject();
    // The panel starts hidden and the controller gets the panel itself to show it, while the
    // returned GearSelector goes to the caller.
    panel->gameObject()->SetActive(false);
    c.parking_UI.GearBox = panel->gameObject();
    return gs;
}

// Shown during the flight: cinema bars, the level's name and what to do.
GameObject* FadeScreen(GameObject* canvas, int level, const std::string& title, bool reverseBay) {
    GameObject* root = ui::CreateObject(canvas, "FadeScreen", {1280, 720});
    ui::Stretch(root);
    for (int i = 0; i < 2; ++i) {
        Image* bar = ui::CreateImage(root, i ? "BottomBar" : "TopBar", Sprites::White(), Color::RGB255(6, 8, 16), {1280, 108});
        // An offset of 54 is half the bar's height, so its outer edge lies on the screen's edge.
        // The width of 2600 is about twice the 1280 layout, which leaves no gap at the sides on
        // wide screens.
        Place(bar->gameObject(), {0.5f, i ? 0.0f : 1.0f}, {0, i ? 54.0f : -54.0f}, {2600, 108});
    }
    Titled(root, "LevelTitle", "LEVEL " + std::to_string(level) + "  -  " + title, 40, {0, -54}, {1100, 56});
    Text* hint = Label(root, "Goal", reverseBay ? "Back into the green bay - three hits allowed" : "Drive into the green bay - three hits allowed",
                       26, Color::RGB255(200, 255, 210), {0.5f, 0}, {0, 54}, {1100, 40});
    (void)hint;
    root->SetActive(false);
    return root;
}

GameObject* PausePanel(GameObject* canvas, ParkingGameController& c) {
    const auto& th = ui::DefaultTheme();
    Ref<ParkingGameController> ctl(&c);
    // The shared pause menu builds the card and its three main buttons. The handlers go in with
    // the button list, unlike those of the two small buttons added to the card afterwards.
    PauseMenuParts menu = level_ui::PauseMenu(canvas,
                                              {{"ResumeBtn", "RESUME", th.success, [ctl] { if (ctl) ctl->ResumeGame(); }},
                                               {"RetryBtn", "RESTART", th.primary, [ctl] { if (ctl) ctl->RetryLevel(); }},
                                               {"HomeBtn", "HOME", th.secondary, [ctl] { if (ctl) ctl->MainMenu(); }}},
                                              {.name = "LevelPausePanel", .size = {520, 540}, .clickSound = false});
    GameObject* card = menu.card;
    // These offsets count from the card's top: a centre at -458 and a height of 56 end at -486,
    // which leaves 54 below on the 540-tall card. With 190-wide buttons at -100 and 100 the gap
    // between them is 10.
    Button* rate = ActionButton(card, "RateUsBtn", "RATE US", ui::Shade(th.panelLight, 1.2f), {0.5f, 1}, {-100, -458}, {190, 56});
    Button* more = ActionButton(card, "MoreFunBtn", "MORE GAMES", ui::Shade(th.panelLight, 1.2f), {0.5f, 1}, {100, -458}, {190, 56});
    OnClick(rate, [ctl] { if (ctl) ctl->RateUs(); });
    OnClick(more, [ctl] { if (ctl) ctl->MoreFunBtn(); });
    return menu.layer;
}

GameObject* CompletePanel(GameObject* canvas, ParkingGameController& c, const std::string& title) {
    GameObject* layer = nullptr;
    GameObject* card = Modal(canvas, "LevelCompletePanel", {640, 420}, &layer);
    c.parking_UI.completePanelTitle = Titled(card, "completePanelTitle", "LEVEL COMPLETE", 46, {0, -48}, {600, 70});
    Label(card, "LevelName", title, 26, kGreen, {0.5f, 1}, {0, -126}, {560, 40});
    c.parking_UI.levelRewardCoins = ValueRow(card, "Level reward", "levelRewardCoins", -182, true);
    c.parking_UI.completetotalCoins = ValueRow(card, "Total coins", "completetotalCoins", -244, true);
    Buttons b = ResultButtons(card, c, true);
    // b.next is set here because ResultButtons was called with withNext = true; passing false
    // would make this line use a null pointer.
    c.parking_UI.completeNextBtn = b.next->gameObject();
    Ref<ParkingGameController> ctl(&c);
    // The hook sits on the layer, the object this function returns for showing and hiding. The
    // controller's reward step therefore runs when the panel appears and not while it is being
    // built.
    layer->AddComponent<ShownHook>()->onShown = [ctl] {
        if (ctl) ctl->OnEnableCongratzPanel();
    };
    return layer;
}

// Differs from the complete panel in three ways: there is no Next button, the coin total doesn't
// count up, and no hook runs when it is shown.
GameObject* FailPanel(GameObject* canvas, ParkingGameController& c) {
    GameObject* layer = nullptr;
    GameObject* card = Modal(canvas, "LevelFailPanel", {640, 440}, &layer);
    Titled(card, "title", "LEVEL FAILED", 46, {0, -48}, {600, 70});
    Label(card, "Reason", "Out of hits: three bumps are allowed.", 26, Color::RGB255(255, 130, 115), {0.5f, 1}, {0, -132},
          {580, 44});
    c.parking_UI.failtotalCoins = ValueRow(card, "Total coins", "failtotalCoins", -206, false);
    ResultButtons(card, c, false);
    return layer;
}

void RewardPanels(GameObject* canvas, ParkingGameController& c) {
    Ref<ParkingGameController> ctl(&c);
    RewardPanelsParts p = level_ui::RewardPanels(canvas, [ctl] { if (ctl) ctl->SkipCountdownTimer(); },
                                                 [ctl] { if (ctl) ctl->CloseSuccessPanel(); });
    // These three pointers are fields of the controller itself and not of parking_UI, unlike those
    // of the other panels.
    c.CountdownForRewardedInterAd = p.offer;
    c.CountdownText = p.countdownText;
    c.rewardedInterSuccessPopUp = p.successPopUp;
}

}  // namespace

ParkingScreens BuildParkingUi(ParkingGameController& c, int levelNumber, const std::string& levelTitle, bool reverseBay) {
    ParkingScreens out;
    const auto& th = ui::DefaultTheme();
    out.canvas = ui::CreateCanvas("Canvas", 0);
    GameObject* screen = ui::CreateObject(out.canvas, "ParkingScreen", {1280, 720});
    ui::Stretch(screen);
    screen->AddComponent<AdSafeArea>();
    // An event system may be absent, hence the test. With navigation left on, an arrow press could
    // also move the selection between buttons.
    if (auto* es = EventSystem::current()) es->keyboardNavigation = false;  // the arrows steer
    Ref<ParkingGameController> ctl(&c);

    GameObject* hud = ui::CreateObject(screen, "RaceCanvas", {1280, 720});
    ui::Stretch(hud);
    // The HUD is switched off before its children are added, so all of them are built under a
    // hidden parent. The same object goes both to the caller and to parking_UI.raceCanvas.
    hud->SetActive(false);
    out.hud = hud;
    c.parking_UI.raceCanvas = hud;
    content::BuildControlHints(screen, "parking", &content::PlayerCarDrivable);  // the first parking only

    // Driving controls first so the buttons sit above them.
    DrivingControls* controls = DrivingControls::Create(hud);
    // The parking levels have no use for the boost button of the shared driving controls. It may
    // be null, so it is looked up with a test before being hidden.
    if (GameObject* nos = controls->nosButton ? controls->nosButton->gameObject() : nullptr) nos->SetActive(false);
    c.mobileDrag = controls->gameObject();
    c.parking_UI.mobileControlPanels = controls->GetComponent<RectTransform>();

    Button* pause = ui::CreateIconButton(hud, "PauseBtn", Sprites::Pause(), th.secondary, 78);
    Place(pause->gameObject(), {0, 1}, {62, -58}, {78, 78});
    OnClick(pause, [ctl] {
        // A click counts only while the player is really driving: after the opening flight, before
        // completion has begun, not after a failure and not while time stands still. The last test
        // also keeps a second click from pausing twice.
        if (ctl && ctl->flightEnded() && !ctl->completionStarted() && !ctl->levelFailedFlag && Time::timeScale() > 0) ctl->PauseGame();
    });
    Button* cam = ui::CreateButton(hud, "CameraBtn", "CAM", th.primary, {110, 62});
    Place(cam->gameObject(), {1, 1}, {-80, -130}, {110, 62});
    // The button starts hidden and is handed out through ParkingScreens, so showing it is up to
    // the caller. The key hint below is a child of the HUD and not of the button, so it stays
    // visible without it.
    cam->gameObject()->SetActive(false);
    out.cameraButton = cam->gameObject();
    Label(hud, "CameraKey", "[C] camera", 16, th.textMuted, {1, 1}, {-80, -172}, {140, 22}, TextAnchor::MiddleCenter, FontStyle::Normal);

    // Level badge at the top centre.
    Image* badge = ui::CreatePanel(hud, "LevelBox", ui::Shade(th.panel, 0.9f), {220, 70}, 35);
    Place(badge->gameObject(), {0.5f, 1}, {0, -52}, {220, 70});
    badge->raycastTarget = false;
    Label(badge->gameObject(), "Label", "LEVEL", 22, th.textMuted, {0, 0.5f}, {62, 0}, {90, 40});
    c.parking_UI.gameLevel = Label(badge->gameObject(), "gameLevel", std::to_string(levelNumber), 40, Color::White(), {1, 0.5f},
                                   {-60, 0}, {100, 60});
    c.parking_UI.hitCounter = HitsPill(hud);
    c.parking_UI.parkingFillBar = ParkingBar(hud);
    out.gearSelector = GearBox(hud, c);

    // The screens from here on are siblings of the HUD and are created after it, so they cover it
    // when shown. The loading panel comes last and so lies over all the others.
    c.parking_UI.FadeScreen = FadeScreen(screen, levelNumber, levelTitle, reverseBay);
    c.parking_UI.LevelPausePanel = PausePanel(screen, c);
    c.parking_UI.LevelCompletePanel = CompletePanel(screen, c, levelTitle);
    c.parking_UI.LevelFailPanel = FailPanel(screen, c);
    RewardPanels(screen, c);
    LoadingScreen* loading = BuildLoadingScreen(screen, "LoadingPanel");
    c.parking_UI.LoadingPanel = loading->gameObject();
    return out;
}

}  // namespace orin::parking
