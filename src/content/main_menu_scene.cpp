// The main menu: a stunt park behind the menu, Play, draw-line, daily rewards, the rating prompt,
// the studio's other games, free coins, settings, profile, quit confirmation, the update panel and
// the menu music.
#include <algorithm>
#include <cctype>

#include "content/audio/music_tracks.h"
#include "content/frontend_widgets.h"
#include "content/menu_extras.h"
#include "frontend/orin_daily_rewards.h"
#include "services/rate_us_manager.h"
#include "content/settings_window_panel.h"
#include "content/ui/loading_screen_panel.h"
#include "core/game_manager.h"
#include "content/vehicles/vehicle_templates.h"
#include "frontend/orin_main_menu.h"
#include "frontend/player_profile_window.h"
#include "frontend/settings_window.h"
#include "frontend/sounds_continuer.h"
#include "frontend/update_game_check.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "presentation/radio.h"
#include "stunt/loading_screen.h"
#include "stunt/vehicle_list.h"

namespace orin::content {

namespace {
// Builds the main menu scene entirely in code. A stage with a car and a swaying camera goes up
// first, then the canvas with its buttons, hidden dialogs and loading cover. Objects holding the
// menu logic, the update check and the music follow, each kept inactive until its fields are
// filled in. Click handlers come last, because they capture pointers to the widgets and components
// made before them. Windows are shown and hidden by switching the parent object of their panel.
constexpr int kThisBuild = 12;  // the build number the update panel compares with

// Adds a looping scale tween that swells the object to the given scale and back. One way takes the
// given seconds, so the defaults grow it by 6 percent in 0.8 s and return it in another 0.8 s.
TweenAnimation* Pulse(GameObject* go, float scale = 1.06f, float seconds = 0.8f) {
    auto* a = go->AddComponent<TweenAnimation>();
    a->animationType = TweenAnimation::Kind::Scale;
    a->endValueV3 = {scale, scale, 1};
    a->duration = seconds;
    a->loops = -1;
    a->loopType = LoopType::Yoyo;
    a->ease = Ease::InOutSine;
    a->realTime = true;
    return a;
}

// A wide menu button with an icon on its left.
Button* MenuButton(GameObject* parent, const std::string& name, const std::string& label, Color color, Vec2 size,
                   SpritePtr icon) {
    // The icon and label inset are derived from the button's height, so they scale with it. PLAY
    // is 116 high: its icon is 58 square, placed 63.8 in from the left edge, and the label starts
    // at 104.4, past the icon.
    Button* b = ui::CreateButton(parent, name, label, color, size);
    // A null icon skips the label inset too, so the text keeps the area CreateButton gave it, as
    // on DRAW LINE.
    if (icon) {
        Image* ic = ui::CreateImage(b->gameObject(), "Icon", std::move(icon), Color::White(), {size.y * 0.5f, size.y * 0.5f});
        ui::Place(ic->gameObject(), {0, 0.5f}, {size.y * 0.55f, 0}, {size.y * 0.5f, size.y * 0.5f});
        // The icon lies over the button, so it is taken out of pointer hits and leaves them to the
        // button.
        ic->raycastTarget = false;
        // The label is found by its child name. If CreateButton named it otherwise, the inset
        // would be skipped without an error and the text could run under the icon.
        if (Transform* text = b->gameObject()->transform().Find("Text"))
            ui::Stretch(text->gameObject(), size.y * 0.9f, 4, 14, 4);
    }
    return b;
}

// Sets up the 3D backdrop: the park, the currently selected car and a camera hung from a turning
// pivot. It touches no UI, so it can run before the canvas exists.
void BuildStage() {
    BuildStuntParkStage();
    // With an empty vehicle list there is no index to clamp to, so the car is left out and the
    // camera is still built.
    if (VehicleList::Count() > 0) {
        GameObject* car = BuildVehicleModel(VehicleList::ClampIndex(GameManager::Instance().CurrentPlayer), nullptr);
        car->name = "MenuCar";
        car->transform().SetPosition({1.5f, 0.02f, 6});
        car->transform().SetEulerAngles({0, 210, 0});
    }
    // The camera sways slowly in front of the car, the park behind it.
    GameObject* pivot = GameObject::Create("CameraPivot");
    // The pivot shares the car's x and z, so turning it carries the camera around the car at a
    // constant distance, about 7.0 units on the ground (from offsets 2.4 and 6.6).
    pivot->transform().SetPosition({1.5f, 0, 6});
    pivot->transform().SetEulerAngles({0, -10, 0});
    GameObject* cam = BuildMenuCamera({0, 0, 0}, {0, 0, 1}, 50);
    // Parent first, then local position, then LookAt: the aim depends on where the camera ends up
    // with the pivot at its starting yaw of -10. The camera keeps that local rotation afterwards,
    // so the aim point swings along with the pivot.
    cam->transform().SetParent(&pivot->transform(), false);
    cam->transform().SetLocalPosition({-2.4f, 1.6f, -6.6f});
    // Aimed a little right of the car, so the car stands left of the menu's buttons.
    cam->transform().LookAt(Vec3{3.0f, 1.0f, 6.0f});
    // Turns the pivot from its starting yaw of -10 to 10 and back, 14 s each way, so a full sway
    // takes 28 s. Changing the start angle above makes the arc lopsided.
    auto* sway = pivot->AddComponent<TweenAnimation>();
    sway->animationType = TweenAnimation::Kind::LocalRotate;
    sway->endValueV3 = {0, 10, 0};
    sway->duration = 14;
    sway->loops = -1;
    sway->loopType = LoopType::Yoyo;
    sway->ease = Ease::InOutSine;
}

// Makes a modal with a centred body text and leaves it hidden. It returns the inner panel, to
// which callers add their buttons; what must be switched on to show the dialog is the panel's
// parent.
Image* Dialog(GameObject* canvas, const std::string& name, const std::string& title, const std::string& body,
              Color accent, Vec2 size = {700, 360}) {
    Image* panel = BuildModal(canvas, name, size, title, accent);
    Text* t = ui::CreateText(panel->gameObject(), "Body", body, 28, Color::RGB255(226, 232, 255), TextAnchor::MiddleCenter,
                             FontStyle::Normal, {size.x - 80, 120});
    // The text is 80 narrower than the panel, a margin of 40 on each side: 620 wide in the default
    // 700. It sits 20 above centre, leaving the lower part for the buttons.
    ui::Place(t->gameObject(), {0.5f, 0.5f}, {0, 20}, {size.x - 80, 120});
    // Hides the modal's root rather than the panel itself. Hiding only the panel would leave the
    // root active, and showing the root later would not bring the panel back.
    panel->gameObject()->parentObject()->SetActive(false);
    return panel;
}
}  // namespace

// Assembles the scene in dependency order. Siblings created later draw over earlier ones, so the
// order of the blocks is also the stacking order. Most click handlers hold raw pointers to objects
// made here and must not outlive them.
void BuildMainMenuScene() {
    BuildStage();

    GameObject* canvasRoot = ui::CreateCanvas("Canvas");
    // A soft shade at the top keeps the header readable over the park.
    Image* shade = ui::CreateImage(canvasRoot, "Shade", Sprites::Gradient(), Color::RGB255(8, 12, 32, 150));
    ui::Stretch(shade->gameObject());
    // The shade is stretched over the canvas, so it must not take pointer hits itself.
    shade->raycastTarget = false;
    GameObject* canvas = BuildScreenRoot(canvasRoot);

    GameObject* logo = BuildLogo(canvas, 0.9f);
    ui::Place(logo, {0.5f, 1}, {-40, -100}, {504, 153});

    // Profile (top left).
    Button* profileBtn = ui::CreateButton(canvas, "ProfileButton", "", Color::RGB255(12, 18, 38, 215), {320, 72});
    ui::Place(profileBtn->gameObject(), {0, 1}, {24, -24}, {320, 72}, {0, 1});
    Image* avatar = ui::CreateImage(profileBtn->gameObject(), "Avatar", Sprites::Circle(), Palette::orange, {56, 56});
    ui::Place(avatar->gameObject(), {0, 0.5f}, {38, 0}, {56, 56});
    avatar->raycastTarget = false;
    Text* initial = ui::CreateText(avatar->gameObject(), "Initial", "P", 30, Color::White());
    ui::Stretch(initial->gameObject());
    // The button was made with an empty label, which is reused for the player's name. The avatar
    // holds a second Text, "Initial", so this search relies on the label having been added before
    // it.
    Text* playerName = profileBtn->GetComponentInChildren<Text>(true);
    playerName->alignment = TextAnchor::MiddleLeft;
    // The avatar is 56 wide and centred at 38, so it ends at 66; the name starts at 80, 14 clear
    // of it.
    ui::Stretch(playerName->gameObject(), 80, 4, 12, 4);
    // A name of up to 16 characters stays on one line, smaller if it must, never split.
    playerName->horizontalOverflow = HorizontalWrapMode::Overflow;
    playerName->resizeTextForBestFit = true;
    // Capping at the label's own font size means fitting can only shrink the name, down to 12,
    // never enlarge it.
    playerName->resizeTextMaxSize = playerName->fontSize;
    playerName->resizeTextMinSize = 12;

    // Coins and settings (top right).
    Text* coins = BuildCoinCounter(canvas);
    Button* settingsBtn = ui::CreateIconButton(canvas, "SettingsButton", Sprites::Gear(), Palette::blue, 72);
    ui::Place(settingsBtn->gameObject(), {1, 1}, {-300, -24}, {72, 72}, {1, 1});
    Button* dailyBtn = MenuButton(canvas, "DailyRewardsButton", "DAILY", Palette::pink, {220, 64}, Sprites::Star());
    ui::Place(dailyBtn->gameObject(), {1, 1}, {-24, -112}, {220, 64}, {1, 1});

    // Main actions (right side).
    Button* play = MenuButton(canvas, "PlayButton", "PLAY", Palette::orange, {360, 116}, Sprites::Arrow());
    // The three main buttons are stacked with even gaps of 18. PLAY spans 2 to 118 about the
    // screen's middle, DRAW LINE -100 to -16 and FREE COINS -202 to -118, so changing one height
    // means moving its neighbours.
    ui::Place(play->gameObject(), {1, 0.5f}, {-70, 60}, {360, 116}, {1, 0.5f});
    Pulse(play->gameObject());
    Button* drawLine = MenuButton(canvas, "DrawLineButton", "DRAW LINE", Palette::purple, {360, 84}, nullptr);
    ui::Place(drawLine->gameObject(), {1, 0.5f}, {-70, -58}, {360, 84}, {1, 0.5f});
    Button* watch = MenuButton(canvas, "WatchVideoButton", "FREE COINS", Palette::green, {360, 84}, Sprites::Coin());
    // MenuButton tints its icons white, so the coin is recoloured afterwards.
    if (Transform* icon = watch->gameObject()->transform().Find("Icon")) icon->gameObject()->GetComponent<Image>()->color = Palette::yellow;
    ui::Place(watch->gameObject(), {1, 0.5f}, {-70, -160}, {360, 84}, {1, 0.5f});

    // Store links and quit (bottom left).
    Button* rate = MenuButton(canvas, "RateUsButton", "RATE US", Palette::yellow, {230, 70}, Sprites::Star());
    // The bottom row is measured from the left corner: RATE US ends at 254 with the next button at
    // 270, and MORE GAMES ends at 570 with quit at 590. Widening one means shifting those after
    // it.
    ui::Place(rate->gameObject(), {0, 0}, {24, 30}, {230, 70}, {0, 0});
    Button* more = MenuButton(canvas, "MoreGamesButton", "MORE GAMES", Palette::blue, {300, 70}, Sprites::Home());
    ui::Place(more->gameObject(), {0, 0}, {270, 30}, {300, 70}, {0, 0});
    Button* quit = ui::CreateIconButton(canvas, "QuitButton", Sprites::Cross(), Palette::red, 70);
    ui::Place(quit->gameObject(), {0, 0}, {590, 30}, {70, 70}, {0, 0});

    // Over the open park left of the menu's buttons, clear of the store links below.
    Text* message = BuildMessageLine(canvas, "MessageText", -200, 700, {0.5f, 0.5f}, -200);

    // Quit confirmation.
    Image* exitPanel = Dialog(canvas, "ExitDialogue", "QUIT GAME?", "Do you really want to leave Orin Stunts?", Palette::red);
    Button* exitNo = ui::CreateButton(exitPanel->gameObject(), "NoButton", "NO", Palette::blue, {220, 76});
    ui::Place(exitNo->gameObject(), {0.5f, 0}, {-130, 60}, {220, 76});
    Button* exitYes = ui::CreateButton(exitPanel->gameObject(), "YesButton", "YES", Palette::red, {220, 76});
    ui::Place(exitYes->gameObject(), {0.5f, 0}, {130, 60}, {220, 76});
    GameObject* exitDialogue = exitPanel->gameObject()->parentObject();
    exitDialogue->GetComponent<ModalPanel>()->firstSelected = exitNo;  // Enter on an open quit dialog keeps playing

    // Update panel.
    Image* updatePanel = Dialog(canvas, "UpdatePanel", "UPDATE AVAILABLE",
                                "A new version of Orin Stunts is out with new levels and fixes.", Palette::green);
    Button* later = ui::CreateButton(updatePanel->gameObject(), "LaterButton", "LATER", Palette::navyLight, {220, 76});
    ui::Place(later->gameObject(), {0.5f, 0}, {-130, 60}, {220, 76});
    Button* update = ui::CreateButton(updatePanel->gameObject(), "UpdateButton", "UPDATE", Palette::green, {220, 76});
    ui::Place(update->gameObject(), {0.5f, 0}, {130, 60}, {220, 76});

    // Profile window.
    Image* profilePanel = BuildModal(canvas, "ProfileWindow", {720, 420}, "PROFILE", Palette::orange);
    GameObject* profileRoot = profilePanel->gameObject()->parentObject();
    // Dialog hides the modals it makes, but this window comes straight from BuildModal and has to
    // be hidden here.
    profileRoot->SetActive(false);
    Text* nameLabel = ui::CreateText(profilePanel->gameObject(), "NameLabel", "YOUR NAME", 26, Palette::muted,
                                     TextAnchor::MiddleCenter, FontStyle::Bold, {400, 40});
    ui::Place(nameLabel->gameObject(), {0.5f, 1}, {0, -130}, {400, 40});
    InputField* nameField = ui::CreateInputField(profilePanel->gameObject(), "PlayerNameField", "Enter your name", {500, 74});
    ui::Place(nameField->gameObject(), {0.5f, 1}, {0, -200}, {500, 74});
    // The name label on the profile button is fitted for this same length, so change the two
    // together.
    nameField->characterLimit = 16;
    // The longest name the field takes stays inside it as it is typed.
    if (Text* typed = nameField->textComponent.get()) {
        typed->horizontalOverflow = HorizontalWrapMode::Overflow;
        typed->resizeTextForBestFit = true;
        typed->resizeTextMaxSize = typed->fontSize;
        typed->resizeTextMinSize = 16;
    }
    Button* profileSave = ui::CreateButton(profilePanel->gameObject(), "SaveButton", "SAVE", Palette::green, {240, 76});
    ui::Place(profileSave->gameObject(), {0.5f, 0}, {0, 56}, {240, 76});
    Button* profileClose = ui::CreateIconButton(profilePanel->gameObject(), "CloseButton", Sprites::Cross(), Palette::red, 64);
    ui::Place(profileClose->gameObject(), {1, 1}, {-18, -18}, {64, 64}, {1, 1});
    // Between the name field and SAVE, inside the window.
    Text* profileMessage = BuildMessageLine(profilePanel->gameObject(), "MessageText", -71, 640);
    // The name field is selected first, ready for typing when the window opens.
    profileRoot->GetComponent<ModalPanel>()->firstSelected = nameField;

    SettingsWindow* settings = BuildSettingsWindow(canvas, QualitySelector::Toggles);

    // Placed on the canvas root after the menu's own screen root, so the cover draws over the menu
    // and its dialogs.
    LoadingScreen* loading = BuildLoadingScreen(canvasRoot, "LoadingPanel");
    // This cover shows a bar only: the screen animates it rather than counting a percentage.
    if (loading->pecentageText) loading->pecentageText->gameObject()->SetActive(false);

    // The menu itself.
    GameObject* host = GameObject::Create("MainMenu");
    // The host stays inactive while the component is added and its fields are set, so its start-up
    // callbacks run only at SetActive(true) below. Adding it to an active object would let them
    // run with the fields still null.
    host->SetActive(false);
    auto* menu = host->AddComponent<Orin_MainMenu>();
    menu->NextScene = Scenes::PlayerSelection;
    menu->availableCoins = coins;
    menu->loadingPanel = loading->gameObject();
    menu->loadingFillBar = loading->FillBar;
    menu->ExitDialogue = exitDialogue;
    menu->watchVideoBtn = watch;
    menu->playerNameText = playerName;
    menu->playerInitialText = initial;
    menu->settingsWindow = settings->gameObject();
    menu->profileWindow = profileRoot;
    menu->messageText = message;
    host->SetActive(true);

    // The extras keep this callback, so it goes through a Ref that is tested before each use, and
    // a call after the menu is gone does nothing.
    Ref<Orin_MainMenu> menuRef(menu);
    MenuExtras extras = BuildMenuExtras(canvas, [menuRef] {
        if (menuRef) menuRef->MoreFunBtn();
    });
    // The featured-game tile belongs with the menu's buttons, under every window and dialog.
    extras.featuredTile->transform().SetSiblingIndex(dailyBtn->transform().GetSiblingIndex() + 1);

    // The profile root is already hidden here, so the component gets its fields before the window
    // is first opened.
    auto* profile = profileRoot->AddComponent<PlayerProfileWindow>();
    profile->playerNameIF = nameField;
    profile->messageText = profileMessage;
    profile->_mainMenu = menu;

    GameObject* updateHost = GameObject::Create("UpdateGameCheck");
    updateHost->SetActive(false);
    auto* check = updateHost->AddComponent<UpdateGameCheck>();
    check->CurrentBundle = kThisBuild;
    // The modal's root is handed over, not the inner panel, since the root is what Dialog switched
    // off.
    check->updatePanel = updatePanel->gameObject()->parentObject();
    updateHost->SetActive(true);

    // Menu music from here until a gameplay scene.
    GameObject* music = GameObject::Create("MenuMusic");
    music->SetActive(false);
    auto* musicSource = music->AddComponent<AudioSource>();
    musicSource->volume = 0.45f;
    // Lets the music play on while the audio listener is paused.
    musicSource->ignoreListenerPause = true;
    musicSource->outputAudioMixerGroup = AudioMixer::Group("Music");
    auto* continuer = music->AddComponent<SoundsContinuer>();
    continuer->thisAudioSource = musicSource;
    // Player selection, where PLAY leads, is not listed, so the music carries on into it. A new
    // gameplay scene has to be added here or the menu music will follow the player in.
    continuer->scenesInWhichObjIsToBeDestroyed = {Scenes::GamePlay, Scenes::EndLess, Scenes::MyParkingMode,
                                                  Scenes::DrawLine};
    // The theme first, as soon as it is made (the splash screen has it made already), then the
    // menus' other track, and round again.
    auto* theme = music->AddComponent<Radio>();
    theme->audios = MenuTracks();
    // Playback starts with the first entry of MenuTracks, so the order of that list decides what
    // is heard first.
    theme->randomPlayAtStart = false;
    theme->audioPlayer = music;
    music->SetActive(true);

    OnClick(play, [menu] { menu->PlayBtn(); });
    OnClick(drawLine, [menu] { menu->SelectDrawLineMode(); });
    OnClick(watch, [menu] { menu->WatchVideoForCoins(); });
    OnClick(rate, [menu] { menu->ShowRateUs(); });
    // Opens the same page as the featured-game callback above, but calls the ad hook first, as the
    // settings button does.
    OnClick(more, [menu] {
        menu->IS_CallAd("Store");
        menu->MoreFunBtn();
    });
    // The extras struct is a local of this function, so the handler keeps its own copy.
    OnClick(dailyBtn, [extras] { extras.daily->ShowDailyRewardsPanel(true); });
    OnClick(quit, [menu] { menu->OpenExitDialogue(); });
    // NO only hides the dialog; YES goes through the menu's own Exit.
    OnClick(exitNo, [exitDialogue] { exitDialogue->SetActive(false); });
    OnClick(exitYes, [menu] { menu->Exit(); });
    OnClick(settingsBtn, [menu, settings] {
        menu->IS_CallAd("Setting");
        settings->gameObject()->SetActive(true);
    });
    OnClick(profileBtn, [profileRoot] { profileRoot->SetActive(true); });
    OnClick(profileSave, [profile] { profile->Save(); });
    nameField->onSubmit.AddListener([profile](const std::string&) { profile->Save(); });  // Enter saves
    OnClick(profileClose, [profileRoot] { profileRoot->SetActive(false); });
    OnClick(later, [check] { check->CancelUpdate(); });
    OnClick(update, [check] { check->AcceptUpdate(); });
    // Puts the focus on PLAY once its handler is attached, so a keyboard or gamepad player can
    // start at once.
    play->Select();
}

// Ties the scene name to the builder, so the name here must match the one used to load the menu.
ORIN_SCENE("MainMenu") { BuildMainMenuScene(); }

}  // namespace orin::content
