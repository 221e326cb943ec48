// The garage: the showroom turntable with the real car models, the stats and buying UI, and
// the mode-selection panel.
#include <algorithm>

#include "content/frontend_widgets.h"
#include "content/paint_shop_panel.h"
#include "frontend/customization/customization_handler.h"
#include "content/ui/loading_screen_panel.h"
#include "core/game_manager.h"
#include "core/save_data.h"
#include "frontend/bonus_run_offer.h"
#include "frontend/confirm_dialog.h"
#include "content/vehicles/vehicle_templates.h"
#include "frontend/garage_vehicles.h"
#include "frontend/mode_selection.h"
#include "frontend/orin_player_selection.h"
#include "frontend/screen_utils.h"
#include "frontend/showroom_turntable.h"
#include "frontend/ui_sound.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "stunt/loading_screen.h"
#include "stunt/vehicle_list.h"

namespace orin::content {

namespace {

// Title and tagline point at string literals, so copying a card is cheap and the text outlives it.
// The title is also used as the button's object name and inside the purchase question.
struct ModeCard {
    GameMode mode;
    const char* title;
    const char* tagline;
    Color color;
    std::vector<ModeUnlockMechanism> rules;  // empty: open from the start
};

// The modes in button order (the save record keeps their locks in this order). Positions 1
// and 7 are the coin-priced modes an unlock-all purchase opens without charge.
std::vector<ModeCard> ModeCards() {
    using T = ModeUnlockType;
    using L = LevelPassedType;
    // Positions count from zero, so MULTIPLAYER is 1 and ENDLESS is 7. The position is what the
    // unlock handlers pass to ModeSelection, so inserting or reordering a card would shift the
    // saved locks; a new mode belongs at the end. In a Coins rule the last number is the price.
    return {
        {GameMode::CAREER, "CAREER", "Stunt levels, one by one", Palette::orange, {}},
        {GameMode::MULTIPLAYER, "MULTIPLAYER", "Race rival drivers", Palette::pink,
         {{T::Coins, L::CareerModeLevels, 2500}, {T::RewardedVideo, L::CareerModeLevels, 3}}},
        {GameMode::GT_STUNTS, "GT STUNTS", "Mega ramps at full speed", Palette::blue, {}},
        {GameMode::MOUNTAIN_CLIMB, "MOUNTAIN CLIMB", "Up the steepest tracks", Palette::green,
         {{T::LevelPassed, L::CareerModeLevels, 3}, {T::RewardedVideo, L::CareerModeLevels, 2}}},
        {GameMode::TIME_TRIAL, "TIME TRIAL", "Beat your best times", Palette::teal,
         {{T::LevelPassed, L::CareerModeLevels, 2}}},
        {GameMode::RACING, "RACING", "30 race tracks", Palette::red,
         {{T::LevelPassed, L::MountainClimbModeLevels, 2}, {T::RewardedVideo, L::CareerModeLevels, 3}}},
        {GameMode::PARKING, "PARKING", "Park in the marked bay", Palette::purple,
         {{T::LevelPassed, L::GTStuntsModeLevels, 3}, {T::RewardedVideo, L::CareerModeLevels, 3}}},
        {GameMode::ENDLESS, "ENDLESS", "Dodge the traffic", Palette::yellow,
         {{T::Coins, L::CareerModeLevels, 4000}, {T::RewardedVideo, L::CareerModeLevels, 4}}},
        {GameMode::DrawLine, "DRAW LINE", "Draw the road, drive it", Color::RGB255(99, 102, 241), {}},
        {GameMode::FREE, "FREE MODE", "Levels at random", Color::RGB255(56, 189, 248), {}},
        {GameMode::LobbyMode, "FREE ROAM", "Open map, 15 portals", Color::RGB255(132, 204, 22), {}},
    };
}

}  // namespace

// Takes the stricter of the length and height limits as one uniform factor, so proportions are
// kept and nothing is enlarged. A car 1.25 times too long and 1.6 times too high gets min(0.8,
// 0.625) = 0.625; one within both limits stays at 1.
float ShowroomScale(const VehicleInfo& v) {
    float scale = 1.0f;
    if (v.looks.length > kShowroomMaxLength) scale = std::min(scale, kShowroomMaxLength / v.looks.length);
    if (v.looks.height > kShowroomMaxHeight) scale = std::min(scale, kShowroomMaxHeight / v.looks.height);
    return scale;
}

namespace {

// Adds one label with a bar under it and hands the bar back through the reference, empty, for the
// garage to fill later.
Text* StatRow(GameObject* panel, const std::string& label, int row, Image*& bar, Color color) {
    // Rows are 62 apart, with the label 14 above the row's line and the bar 14 below. Row 3 lies
    // at -286, so its bar ends at -311, still inside the 330-high panel; a fifth row would not
    // fit.
    float y = -100.0f - row * 62.0f;
    Text* t = ui::CreateText(panel, label + "Label", label, 22, Palette::muted, TextAnchor::MiddleLeft, FontStyle::Bold,
                             {300, 30});
    ui::Place(t->gameObject(), {0, 1}, {26, y + 14}, {300, 30}, {0, 0.5f});
    bar = ui::CreateFillBar(panel, label + "Bar", color, 0.0f, {318, 22});
    // The returned image is only the fill. Its parent is the bar's frame, so that is what has to
    // be positioned.
    ui::Place(bar->gameObject()->parentObject(), {0, 1}, {26, y - 14}, {318, 22}, {0, 0.5f});
    bar->gameObject()->name = label + "_Bar";
    return t;
}

// Builds the mode cards and links each to two objects: ModeSelection, which handles locks and
// unlocking, and the garage, which enters the mode. ui_ must already hold the garage's coin text,
// and it receives the finished panel.
void BuildModePanel(GameObject* canvas, Orin_PlayerSelection* garage, Selection_Elements& ui_, ConfirmDialog* confirm) {
    // Opaque: nothing of the garage behind (its pulsing SELECT) shows through the grid.
    Image* panel = BuildBackdrop(canvas, Color::RGB255(30, 60, 140), Color::RGB255(10, 14, 36), "ModeSelection");
    panel->raycastTarget = true;
    GameObject* backdrop = panel->gameObject();
    // Kept inactive while it is filled, so that ModeSelection does not start up on an empty list.
    // The last step of this function switches it on.
    backdrop->SetActive(false);
    GameObject* root = BuildScreenRoot(backdrop, "Panel");
    Text* title = BuildTitle(root, "Title", "SELECT MODE", 54, {600, 70});
    ui::Place(title->gameObject(), {0.5f, 1}, {0, -62}, {600, 70});
    Button* back = BuildBackButton(root);
    Text* coins = BuildCoinCounter(root, "ModeCoins");

    // Three rows of cards fit above a banner too (the strip takes the bottom 100 of 720).
    ScrollRect* scroll = ui::CreateScrollGrid(root, "Modes", {1180, 520}, {272, 150}, {18, 10}, 4);
    PlaceColumn(scroll->gameObject(), 1180, 4, 104);
    GameObject* content = scroll->content->gameObject();
    // Eleven cards in four columns make three rows. Three times 150 plus two gaps of 10 is 470,
    // and the padding brings it to 492, within the 520 of the view. A twelfth card still fits; a
    // thirteenth starts a row that has to be scrolled to.
    if (auto* grid = content->GetComponent<GridLayoutGroup>()) grid->padding = {0, 0, 10, 12};
    // Over the title row, clear of the cards and their buttons.
    Text* info = BuildMessageLine(root, "InfoText", -62, 600, {0.5f, 1});

    // This list dies when the function returns, so the click handlers copy the index, price and
    // question and do not refer to the card.
    auto cards = ModeCards();
    auto* modes = root->AddComponent<ModeSelection>();
    modes->modesCoinsText = coins;
    // Two counters show the same balance, one here and one in the garage behind. ModeSelection
    // gets both, so a purchase made here can update the two together.
    modes->playersCoinsText = ui_.availableCashText;
    modes->InfoText = info;
    for (size_t i = 0; i < cards.size(); ++i) {
        const ModeCard& c = cards[i];
        Button* b = ui::CreateButton(content, std::string(c.title), "", c.color, {272, 150});
        if (Text* t = b->GetComponentInChildren<Text>(true)) {
            // The button was created with an empty label, so its text object may be switched off.
            // The lookup includes inactive children for the same reason.
            t->gameObject()->SetActive(true);
            t->text = c.title;
            t->fontSize = 30;
            t->resizeTextMaxSize = 30;
            t->alignment = TextAnchor::MiddleCenter;
            ui::Place(t->gameObject(), {0.5f, 1}, {0, -30}, {252, 44});
        }
        Text* tag = ui::CreateText(b->gameObject(), "Tagline", c.tagline, 20, Color::RGB255(255, 255, 255, 235),
                                   TextAnchor::MiddleCenter, FontStyle::Normal, {250, 60});
        ui::Place(tag->gameObject(), {0.5f, 0}, {0, 46}, {250, 56});
        // Lock overlay below the title: how the mode opens, and the coin price as its own button.
        // Opaque, so a locked card reads as its rule alone (the tagline is under it).
        Image* lock = ui::CreateImage(b->gameObject(), "Lock", Sprites::RoundedRect(18), Color::RGB255(10, 12, 30));
        // Leaves the top 52 of the 150-high card free, just where the title's box ends (centre 30,
        // half height 22). The overlay is then 264 by 94, and the positions of its padlock, text
        // and buttons are worked out from that size.
        ui::Stretch(lock->gameObject(), 4, 4, 4, 52);
        // Touches pass through the overlay and its decorations to the card's own button, so
        // pressing a locked card still runs the mode's handlers. Only the small unlock buttons
        // take presses for themselves.
        lock->raycastTarget = false;
        Image* padlock = ui::CreateImage(lock->gameObject(), "Padlock", Sprites::Lock(), Palette::yellow, {30, 30});
        ui::Place(padlock->gameObject(), {0, 1}, {22, -18}, {28, 28});
        padlock->raycastTarget = false;
        // Between the top of the overlay and the buttons' row (their tops stand 52 below the
        // overlay's top), with a few pixels to spare so no line runs under a button.
        Text* desc = ui::CreateText(lock->gameObject(), "Description", "", 16, Color::White(), TextAnchor::MiddleCenter,
                                    FontStyle::Bold, {214, 44});
        // The shift of 14 to the right makes room for the padlock: the text box covers 39 to 253
        // of the overlay's 264, and the padlock ends at 36.
        ui::Place(desc->gameObject(), {0.5f, 1}, {14, -25}, {214, 44});
        desc->lineSpacing = 0.9f;
        desc->resizeTextForBestFit = true;  // three lines of the longest rule shrink into the box
        desc->resizeTextMaxSize = 16;
        desc->resizeTextMinSize = 12;
        desc->raycastTarget = false;

        GameModeEntry entry;
        entry.mode = c.mode;
        entry.modeBtn = b;
        // Only the starting state: a mode with any rule counts as locked until ModeSelection
        // applies what the save says.
        entry.isLocked = !c.rules.empty();
        entry.unlockMechanisms = c.rules;
        bool coinRule = std::any_of(c.rules.begin(), c.rules.end(),
                                    [](auto& r) { return r.unlockType == ModeUnlockType::Coins; });
        bool videoRule = std::any_of(c.rules.begin(), c.rules.end(),
                                     [](auto& r) { return r.unlockType == ModeUnlockType::RewardedVideo; });
        const int index = static_cast<int>(i);
        if (coinRule) {
            Button* buy = ui::CreateButton(lock->gameObject(), "UnlockButton", "UNLOCK", Palette::green, {100, 38});
            ui::Place(buy->gameObject(), {0, 0}, {56, 23}, {100, 38});
            // The price comes from the first coin rule. It is fixed into the question and the
            // handler now, so both show and test the same number.
            int price = 0;
            for (auto& r : c.rules)
                if (r.unlockType == ModeUnlockType::Coins) {
                    price = r.value;
                    break;
                }
            const std::string question = "Unlock " + std::string(c.title) + " for " + frontend::GroupDigits(price) + " coins?";
            // Coins are spent after a YES; short of coins, the panel says so at once.
            OnClick(buy, [modes, index, confirm, price, question] {
                // The balance is read at the press, since it can change after the panel is built.
                // At a price of 2500, a player with 2499 goes straight to UnlockModeWithCoins,
                // which handles the refusal, and one with 2500 is asked first. Without a dialog
                // the purchase is attempted unasked.
                if (!confirm || SaveData::Instance().Coins < price) {
                    modes->UnlockModeWithCoins(index);
                    return;
                }
                confirm->Ask(question, [modes, index] { modes->UnlockModeWithCoins(index); });
            });
        }
        if (videoRule) {
            // Two lines ("WATCH 3 VIDEOS" / "TO UNLOCK") large enough to read on a phone.
            const float w = coinRule ? 148.0f : 240.0f;
            Button* video = ui::CreateButton(lock->gameObject(), "WatchVideo", "", Palette::orange, {w, 38});
            ui::Place(video->gameObject(), {1, 0}, {-(w * 0.5f + 6), 23}, {w, 38});
            if (Text* t = video->GetComponentInChildren<Text>(true)) {
                t->gameObject()->SetActive(true);
                ui::Stretch(t->gameObject(), 4, 1, 4, 1);
                t->fontSize = 16;
                t->resizeTextForBestFit = true;
                t->resizeTextMaxSize = 16;
                t->resizeTextMinSize = 13;
                t->lineSpacing = 0.88f;
            }
            entry.rewardedVideoButton = video->gameObject();
            OnClick(video, [modes, index] { modes->WatchVideoForMode(index); });
        }
        // The entry is stored as a copy, so it must be complete by now, the video button included.
        // One entry is pushed per card without exception, which keeps the index held by the
        // handlers equal to the position in this list.
        modes->_gameModes.push_back(entry);

        // The mode's button: its mode, the mode interstitial, then on into the mode.
        OnClick(b, [garage] { garage->ModeAdBtn(); });
        // Adds a second handler to the same button, after the ad one. GT STUNTS, TIME TRIAL and
        // FREE MODE also call Play, and the mode must be selected before that call. For the other
        // modes the selecting method alone decides what comes next.
        switch (c.mode) {
            case GameMode::CAREER: OnClick(b, [garage] { garage->SelectCareerMode(); }); break;
            case GameMode::MULTIPLAYER: OnClick(b, [garage] { garage->SelectMultiplayerMode(); }); break;
            case GameMode::GT_STUNTS: OnClick(b, [garage] { garage->SelectGtStuntsMode(); garage->Play(); }); break;
            case GameMode::MOUNTAIN_CLIMB: OnClick(b, [garage] { garage->SelectMountainClimbMode(); }); break;
            case GameMode::TIME_TRIAL: OnClick(b, [garage] { garage->SelectTimeTrialMode(); garage->Play(); }); break;
            case GameMode::RACING: OnClick(b, [garage] { garage->SelectRacingMode(); }); break;
            case GameMode::PARKING: OnClick(b, [garage] { garage->SelectParkingMode(); }); break;
            case GameMode::ENDLESS: OnClick(b, [garage] { garage->SelectEndLessMode(); }); break;
            case GameMode::DrawLine: OnClick(b, [garage] { garage->SelectDrawLineMode(); }); break;
            case GameMode::FREE: OnClick(b, [garage] { garage->SelectFreeMode(); garage->Play(); }); break;
            case GameMode::LobbyMode: OnClick(b, [garage] { garage->SelectLobbyMode(); }); break;
            // A mode without a case here would still get a card, but pressing it would run only
            // ModeAdBtn. Each new entry in ModeCards therefore needs a case too.
            default: break;
        }
    }
    OnClick(back, [garage] { garage->BackFromCareerMode(); });
    // ui_ refers to the garage's own Selection_UI, so this assignment is how the garage learns
    // which object to show and hide.
    ui_.carrerModeSelection = backdrop;
    // Created (and its saved locks applied) now; the garage hides it as it opens.
    backdrop->SetActive(true);
}

}  // namespace

// Builds the stage and widgets first, then the garage component on an inactive host, and hands it
// every widget and car before switching it on. Click handlers come last. Several steps depend on
// this order, as noted where they occur.
void BuildPlayerSelectionScene() {
    // The showroom.
    GameObject* turntable = BuildShowroomStage();
    GameObject* cam = BuildMenuCamera({-1.9f, 2.5f, -9.8f}, {-1.2f, 0.6f, 0}, 35);
    auto* spinner = turntable->AddComponent<ShowroomTurntable>();


    GameObject* canvasRoot = ui::CreateCanvas("Canvas");
    GameObject* canvas = BuildScreenRoot(canvasRoot);
    Button* back = BuildBackButton(canvas);
    Text* title = BuildTitle(canvas, "Title", "GARAGE", 40, {260, 60});
    ui::Place(title->gameObject(), {0, 1}, {124, -62}, {260, 60}, {0, 0.5f});
    title->alignment = TextAnchor::MiddleLeft;
    Text* cash = BuildCoinCounter(canvas, "CoinCounter");

    Text* name = BuildTitle(canvas, "CarName", "", 56, {700, 76});
    // Name, stars and message line share an offset of 120 to the right of centre, because the
    // stats panel takes up the left side. Moving one means moving all three.
    ui::Place(name->gameObject(), {0.5f, 1}, {120, -54}, {700, 76});
    name->color = Palette::yellow;
    UiSound::AddTypingSound(name);
    GameObject* starRow = ui::CreateObject(canvas, "Stars", {260, 46});
    ui::Place(starRow, {0.5f, 1}, {120, -118}, {260, 46});
    std::vector<Ref<GameObject>> stars;
    // Each slot is a faint star with a bright one on top. Centres run from 22 to 238 in steps of
    // 54, so five stars of 44 exactly fill the 260-wide row.
    for (int i = 0; i < 5; ++i) {
        Image* slot = ui::CreateImage(starRow, "StarSlot" + std::to_string(i), Sprites::Star(), Color::RGB255(255, 255, 255, 50), {44, 44});
        ui::Place(slot->gameObject(), {0, 0.5f}, {22 + i * 54.0f, 0}, {44, 44});
        slot->raycastTarget = false;
        Image* star = ui::CreateImage(slot->gameObject(), "Star", Sprites::Star(), Palette::yellow, {44, 44});
        ui::Stretch(star->gameObject());
        star->raycastTarget = false;
        // Only the bright star is recorded. Hiding it leaves the faint slot visible, so a car with
        // three stars still shows that the scale goes to five.
        stars.emplace_back(star->gameObject());
    }

    // Stats.
    Image* statsPanel = ui::CreatePanel(canvas, "StatsPanel", Color::RGB255(14, 20, 44, 215), {370, 330}, 22);
    ui::Place(statsPanel->gameObject(), {0, 0.5f}, {30, 10}, {370, 330}, {0, 0.5f});
    Text* statsTitle = ui::CreateText(statsPanel->gameObject(), "StatsTitle", "PERFORMANCE", 26, Color::White(),
                                      TextAnchor::MiddleLeft, FontStyle::Bold, {300, 40});
    ui::Place(statsTitle->gameObject(), {0, 1}, {26, -34}, {300, 40}, {0, 0.5f});
    // StatRow sets these through its reference parameter. They are passed to the garage further
    // down, which makes the order of the calls unimportant but the pairing of label and pointer
    // essential.
    Image *speed = nullptr, *handling = nullptr, *accel = nullptr, *grip = nullptr;
    StatRow(statsPanel->gameObject(), "SPEED", 0, speed, Palette::orange);
    StatRow(statsPanel->gameObject(), "HANDLING", 1, handling, Palette::blue);
    StatRow(statsPanel->gameObject(), "ACCELERATION", 2, accel, Palette::green);
    StatRow(statsPanel->gameObject(), "GRIP", 3, grip, Palette::purple);

    // Paging arrows either side of the car.
    Button* prev = ui::CreateIconButton(canvas, "PrevButton", Sprites::Arrow(), Palette::navyLight, 92);
    ui::Place(prev->gameObject(), {0.5f, 0.5f}, {-190, 10}, {92, 92});
    // Both arrows use one sprite, so the left one is turned by 180 degrees. Only the icon is
    // turned, not the button.
    if (Transform* icon = prev->gameObject()->transform().Find("Icon")) icon->SetLocalEulerAngles({0, 0, 180});
    Button* next = ui::CreateIconButton(canvas, "NextButton", Sprites::Arrow(), Palette::navyLight, 92);
    ui::Place(next->gameObject(), {1, 0.5f}, {-80, 10}, {92, 92});

    // Lock, price, buy, play, customize (bottom).
    Image* lockBadge = ui::CreatePanel(canvas, "LockedIndicator", Color::RGB255(12, 18, 38, 225), {210, 62}, 31);
    ui::Place(lockBadge->gameObject(), {0.5f, 0}, {120, 200}, {210, 62});
    lockBadge->raycastTarget = false;
    Image* lockIcon = ui::CreateImage(lockBadge->gameObject(), "LockIcon", Sprites::Lock(), Palette::yellow, {40, 40});
    ui::Place(lockIcon->gameObject(), {0, 0.5f}, {36, 0}, {40, 40});
    Text* lockText = ui::CreateText(lockBadge->gameObject(), "LockText", "LOCKED", 28, Color::White(), TextAnchor::MiddleLeft);
    ui::Stretch(lockText->gameObject(), 66, 0, 10, 0);

    Image* priceTag = ui::CreatePanel(canvas, "PriceTag", Color::RGB255(12, 18, 38, 225), {230, 62}, 31);
    ui::Place(priceTag->gameObject(), {0.5f, 0}, {-140, 60}, {230, 62});
    priceTag->raycastTarget = false;
    Image* coinIcon = ui::CreateImage(priceTag->gameObject(), "CoinIcon", Sprites::Coin(), Palette::yellow, {46, 46});
    ui::Place(coinIcon->gameObject(), {0, 0.5f}, {34, 0}, {46, 46});
    Text* price = ui::CreateText(priceTag->gameObject(), "Price", "0", 32, Palette::yellow, TextAnchor::MiddleCenter);
    ui::Stretch(price->gameObject(), 60, 0, 12, 0);
    Button* buy = ui::CreateButton(canvas, "BuyButton", "BUY", Palette::green, {250, 84});
    ui::Place(buy->gameObject(), {0.5f, 0}, {120, 60}, {250, 84});
    Button* play = ui::CreateButton(canvas, "PlayButton", "SELECT", Palette::orange, {300, 96});
    ui::Place(play->gameObject(), {1, 0}, {-40, 50}, {300, 96}, {1, 0});
    // Grows SELECT by 6% and back without end, 0.75 seconds each way. Running on real time keeps
    // it moving if game time is slowed or stopped.
    auto* pulse = play->gameObject()->AddComponent<TweenAnimation>();
    pulse->animationType = TweenAnimation::Kind::Scale;
    pulse->endValueV3 = {1.06f, 1.06f, 1};
    pulse->duration = 0.75f;
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    pulse->ease = Ease::InOutSine;
    pulse->realTime = true;
    // A locked car can also be won in the bonus run (where SELECT stands for an open car).
    Button* bonusRun = ui::CreateButton(canvas, "BonusRunButton", "", Palette::purple, {300, 96});
    ui::Place(bonusRun->gameObject(), {1, 0}, {-40, 50}, {300, 96}, {1, 0});
    Text* bonusTitle = ui::CreateText(bonusRun->gameObject(), "Title", "BONUS RUN", 30, Color::White(),
                                      TextAnchor::MiddleCenter, FontStyle::Bold, {280, 40});
    ui::Place(bonusTitle->gameObject(), {0.5f, 0.5f}, {0, 14}, {280, 40});
    bonusTitle->raycastTarget = false;
    Text* bonusDetail = ui::CreateText(bonusRun->gameObject(), "Detail", "", 20, Color::RGB255(255, 255, 255, 220),
                                       TextAnchor::MiddleCenter, FontStyle::Normal, {280, 30});
    ui::Place(bonusDetail->gameObject(), {0.5f, 0.5f}, {0, -20}, {280, 30});
    bonusDetail->raycastTarget = false;
    // The detail is written later by BonusRunOffer and its length is not known here, so it may
    // shrink from 20 down to 12 to stay on the button.
    bonusDetail->resizeTextForBestFit = true;
    bonusDetail->resizeTextMaxSize = 20;
    bonusDetail->resizeTextMinSize = 12;
    Button* customize = ui::CreateButton(canvas, "CustomizeButton", "PAINT", Palette::blue, {200, 80});
    // PAINT is centred almost exactly where BUY is, 120 right of the middle. They overlap, so only
    // one of them may be visible at a time.
    ui::Place(customize->gameObject(), {0.5f, 0}, {120, 58}, {200, 80});
    // Under the car's name and stars, clear of the stats, the arrows and the buttons below.
    Text* info = BuildMessageLine(canvas, "InfoText", -172, 640, {0.5f, 1}, 120);

    // Attached to the outer canvas and not to the inner screen root that holds the garage's
    // widgets, as are the dialog and the mode panel. They are siblings, which is what makes the
    // ordering further down possible.
    LoadingScreen* loading = BuildLoadingScreen(canvasRoot, "LoadingScreen");
    // This cover shows a bar only: the screen animates it rather than counting a percentage.
    if (loading->pecentageText) loading->pecentageText->gameObject()->SetActive(false);

    GameObject* host = GameObject::Create("PlayerSelection");
    // The host stays inactive while its fields are filled in. Otherwise the garage could start up
    // with no cars and null widgets.
    host->SetActive(false);
    auto* garage = host->AddComponent<Orin_PlayerSelection>();
    garage->PreviousScene = Scenes::MainMenu;
    garage->NextScene = Scenes::LevelSelection;
    // Cars are added in VehicleList order, so an index into Players means the same car as an index
    // into the list. All the models are built up front and hidden, which lets paging switch
    // objects on and off without building any.
    for (int i = 0; i < VehicleList::Count(); ++i) {
        PlayerAttributes a = GarageVehicles::Entry(VehicleList::At(i));
        // The turntable is the parent, so every car turns with it and its position and scale are
        // relative to it.
        GameObject* model = BuildVehicleModel(i, turntable);
        model->transform().SetLocalPosition({0, 0.3f, 0});
        // The biggest cars (the truck) are shown a little smaller, so that every car stands
        // between the stats and the arrows.
        model->transform().SetLocalScale(Vec3::One() * ShowroomScale(VehicleList::At(i)));
        model->SetActive(false);
        a.PlayerObject = model;
        // Players receives a copy, so PlayerObject has to be set before this line.
        garage->Players.push_back(a);
    }
    // A reference, not a copy: each assignment below writes into the garage itself. BuildModePanel
    // later reads availableCashText from it, so that field must be set before the call.
    Selection_Elements& s = garage->Selection_UI;
    s.LoadingScreen = loading->gameObject();
    s.FillBar = loading->FillBar;
    s.lockedIndicator = lockBadge->gameObject();
    s.availableCashText = cash;
    s.priceTag = priceTag->gameObject();
    s.nameText = name;
    s.Speed_Bar = speed;
    s.Handling_Bar = handling;
    s.Acceleration_Bar = accel;
    s.Grip_Bar = grip;
    s.InfoText = info;
    s.stars = stars;
    s.PlayLevelsBtn = play;
    s.NextBtn = next;
    s.PrevBtn = prev;
    s.buyBtn = buy;
    s.customizeBtn = customize;
    // Built before the mode panel because the coin buttons there capture this pointer by value. If
    // it were built later, they would hold null and buy without asking.
    ConfirmDialog* confirm = BuildConfirmDialog(canvasRoot, "PurchaseConfirm");
    garage->purchaseConfirm = confirm;
    BuildModePanel(canvasRoot, garage, s, confirm);
    CustomizationHandler* paintShop = BuildPaintShop(canvasRoot, canvas, garage, spinner, cam->GetComponentInChildren<Camera>(true));
    // The question sits over the mode panel, the loading cover over everything.
    confirm->gameObject()->transform().SetAsLastSibling();
    loading->gameObject()->transform().SetAsLastSibling();
    host->SetActive(true);
    // Added after the host is live, and its fields are set on the lines that follow. Nothing it
    // does while being added can rely on garage, button or detail.
    auto* offer = host->AddComponent<BonusRunOffer>();
    offer->garage = garage;
    offer->button = bonusRun;
    offer->detail = bonusDetail;
    bonusRun->gameObject()->SetActive(false);
    // The handler keeps a checked reference, so a press after the offer component has gone does
    // nothing.
    Ref<BonusRunOffer> offerRef(offer);
    OnClick(bonusRun, [offerRef] { if (offerRef) offerRef->Go(); });

    OnClick(back, [garage] { garage->BackBtn(); });
    OnClick(next, [garage] { garage->Next(); });
    OnClick(prev, [garage] { garage->Previous(); });
    OnClick(buy, [garage] { garage->AskToBuyCurrentPlayer(); });
    // SELECT only leads to the mode panel. The run itself is started from there, by the handlers
    // BuildModePanel put on the cards.
    OnClick(play, [garage] {
        garage->ShowAds();
        garage->OpenModeSelection();
    });
    // Nothing of a vehicle shows until the garage has read the save and shows the first one.
    for (GameObject* go : {lockBadge->gameObject(), priceTag->gameObject(), buy->gameObject(), play->gameObject(),
                           customize->gameObject(), prev->gameObject(), next->gameObject()})
        go->SetActive(false);
    // Clears the bright stars alone and leaves the five faint slots in view. The garage holds
    // references to the same objects and lights them for the car it shows.
    for (auto& star : stars) star->SetActive(false);
    // PAINT gets its handler here because the paint shop can only be built once the garage,
    // turntable and camera exist.
    OnClick(customize, [paintShop] { paintShop->Open(); });
}

ORIN_SCENE("PlayerSelection") { BuildPlayerSelectionScene(); }

}  // namespace orin::content
