// The level selection: one scrolling grid of level buttons per mode, the race-track chooser
// for racing, and the loading screen into the level.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "content/environments/environment_chooser_panel.h"
#include "content/frontend_widgets.h"
#include "content/store_offers.h"
#include "platform/engine/message_receiver.h"
#include "content/ui/loading_screen_panel.h"
#include "core/game_manager.h"
#include "core/save_data.h"
#include "frontend/confirm_dialog.h"
#include "frontend/level_tile_picture.h"
#include "frontend/locked_tap_hint.h"
#include "frontend/screen_utils.h"
#include "frontend/orin_level_selection.h"
#include "frontend/race_tracks.h"
#include "frontend/setting_racing_tracks.h"
#include "frontend/ui_sound.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "parking/parking_level.h"
#include "stunt/level_table.h"
#include "stunt/loading_screen.h"

namespace orin::content {

namespace {

// Levels a mode's stunt list ships, or the fallback when it has none.
int ShippedLevelCount(GameMode mode, int fallback) {
    // A missing table and a table without levels are treated alike, so a mode with neither still
    // gets `fallback` tiles, 6 for the stunt modes below.
    auto table = LevelTable::LoadForMode(static_cast<int>(mode));
    return table && !table->levels.empty() ? static_cast<int>(table->levels.size()) : fallback;
}

// Modes without a case, LobbyMode for one, fall through to the general title.
std::string ModeTitle(GameMode m) {
    switch (m) {
        case GameMode::CAREER: return "CAREER";
        case GameMode::TIME_TRIAL: return "TIME TRIAL";
        case GameMode::GT_STUNTS: return "GT STUNTS";
        case GameMode::MOUNTAIN_CLIMB: return "MOUNTAIN CLIMB";
        case GameMode::MULTIPLAYER: return "MULTIPLAYER";
        case GameMode::RACING: return "RACING";
        case GameMode::PARKING: return "PARKING";
        case GameMode::DrawLine: return "DRAW LINE";
        default: return "SELECT LEVEL";
    }
}

// A scrolling grid of `count` level buttons named "1".."count", switched off until the
// level selection switches them on in batches. Returns the scroller; *panel is its content.
GameObject* LevelGrid(GameObject* canvas, const std::string& name, int count, Color color, GameObject** panel,
                      Text* message, const std::string& pictures = "") {
    // Three rows of five fit above a banner too; longer lists scroll (a finger, the wheel a row a
    // notch, the focus moving, or the page badges over the grid's edges).
    ScrollRect* scroll = ui::CreateScrollGrid(canvas, name, {1140, 500}, {190, 130}, {22, 18}, 5);
    // Replaces the fixed 500 height given above: the grid now runs from 20 above the screen root's
    // lower edge to 130 below its upper edge, which leaves the title and the coin counter free.
    PlaceColumn(scroll->gameObject(), 1140, 20, 130);
    // A tile is 130 high and the row spacing is 18, which makes 148. Change this together with the
    // sizes passed to CreateScrollGrid, or a wheel notch stops between rows.
    scroll->scrollSensitivity = 148;  // a row of tiles and its spacing
    GameObject* content = scroll->content->gameObject();
    for (auto* badgeName : {"MoreAbove", "MoreBelow"}) {
        Transform* t = scroll->gameObject()->transform().Find(badgeName);
        if (!t) continue;
        // The badges pointing at more levels turn the page.
        auto* badge = t->gameObject()->GetComponent<Image>();
        // The badge is the page button's target graphic, so it has to take taps itself for the
        // button to get them.
        if (badge) badge->raycastTarget = true;
        auto* page = t->gameObject()->AddComponent<Button>();
        page->targetGraphic = badge;
        page->navigable = false;
        const int dir = std::string(badgeName) == "MoreBelow" ? 1 : -1;
        OnClick(page, [scroll, dir] { scroll->ScrollByPage(dir, 40); });
    }
    for (int i = 1; i <= count; ++i) {
        Button* b = ui::CreateButton(content, std::to_string(i), "", color, {190, 130});
        // CreateButton's label is renamed because in this grid it holds the level number, and a
        // second label, BestTime, joins it further down.
        if (Transform* t = b->gameObject()->transform().Find("Text")) t->gameObject()->name = "LevelNo";
        char file[64];
        // Level 3 of "career" gives images/levels/career/level_03.png. With no picture folder the
        // string is still formatted, but nothing is looked up with it.
        std::snprintf(file, sizeof file, "images/levels/%s/level_%02d.png", pictures.c_str(), i);
        std::error_code ec;
        auto picturePath = pictures.empty() ? std::filesystem::path() : Resources::Resolve(file);
        // The error_code form makes a failed file check read as "no picture" instead of throwing,
        // so a level whose image can't be found falls back to the plain number tile.
        const bool pictured = !picturePath.empty() && std::filesystem::is_regular_file(picturePath, ec);
        // Looked up before BestTime is created below, so that label cannot be picked up in place
        // of the number.
        Text* no = b->GetComponentInChildren<Text>(true);
        if (pictured) {
            // The level's own picture fills the tile; its number sits on a badge in the corner.
            Image* pic = ui::CreateImage(b->gameObject(), "Preview", nullptr, Color::White(), {180, 120});
            ui::Stretch(pic->gameObject(), 5, 5, 5, 5);
            pic->raycastTarget = false;
            // First among the tile's children, so the picture is drawn behind the number, the time
            // and the lock.
            pic->transform().SetSiblingIndex(0);
            // It starts switched off because it has no sprite yet; LevelTilePicture below is given
            // both this image and the file that belongs in it.
            pic->gameObject()->SetActive(false);
            auto* loader = b->gameObject()->AddComponent<LevelTilePicture>();
            loader->picture = pic;
            loader->resource = file;
            Image* badge = ui::CreateImage(b->gameObject(), "NoBadge", Sprites::RoundedRect(12), Color::RGB255(10, 14, 34, 200),
                                           {64, 44});
            ui::Place(badge->gameObject(), {0, 1}, {8, -8}, {64, 44}, {0, 1});
            badge->raycastTarget = false;
            if (no) {
                // The number moves into the badge, so it has to be stretched again to fit its new
                // parent. Both the font size and the upper limit for resizing are lowered to 32,
                // so the text cannot grow past the badge.
                no->transform().SetParent(&badge->transform(), false);
                no->fontSize = 32;
                no->resizeTextMaxSize = 32;
                ui::Stretch(no->gameObject(), 2, 2, 2, 2);
            }
        } else if (no) {
            no->fontSize = 64;
            no->resizeTextMaxSize = 64;
            ui::Stretch(no->gameObject(), 8, 26, 8, 6);
        }
        if (pictured) {
            // The best time reads on a dark strip over the picture.
            Image* strip = ui::CreateImage(b->gameObject(), "TimeStrip", nullptr, Color::RGB255(10, 14, 34, 150), {180, 28});
            ui::Place(strip->gameObject(), {0.5f, 0}, {0, 19}, {180, 28});
            strip->raycastTarget = false;
        }
        // Created after the strip, so the time is drawn over it. The text starts empty and gets no
        // value in this function.
        Text* best = ui::CreateText(b->gameObject(), "BestTime", "", 20, Color::White(), TextAnchor::MiddleCenter,
                                    FontStyle::Bold, {180, 30});
        ui::Place(best->gameObject(), {0.5f, 0}, {0, 20}, {180, 30});
        // Comes after the picture, the strip and the time, so its translucent shade darkens all of
        // them on a locked tile.
        Image* lock = ui::CreateImage(b->gameObject(), "Lock", Sprites::RoundedRect(20), Color::RGB255(10, 12, 30, 120));
        ui::Stretch(lock->gameObject());
        // The lock covers the whole tile, so it must let taps through; otherwise they would not
        // reach the button or its LockedTapHint.
        lock->raycastTarget = false;
        Image* pad = ui::CreateImage(lock->gameObject(), "Padlock", Sprites::Lock(), Color::RGB255(255, 255, 255, 230), {44, 44});
        ui::Place(pad->gameObject(), {1, 0}, {-30, 30}, {44, 44});
        b->colors.disabledColor = Color::RGB255(120, 130, 160);
        pad->raycastTarget = false;
        // A tap on a locked level says what opens it.
        if (i > 1) {
            // Level 1 has no level before it and gets no hint. Tile 5 says "Win level 4 to open
            // level 5". The tiles share the screen's one message line.
            auto* hint = b->gameObject()->AddComponent<LockedTapHint>();
            hint->button = b;
            hint->messageText = message;
            hint->message = "Win level " + std::to_string(i - 1) + " to open level " + std::to_string(i);
        }
        b->gameObject()->SetActive(false);
    }
    // The scroller is switched off as well as its tiles, so showing a grid takes both: the
    // scroller itself and the tiles inside its content.
    scroll->gameObject()->SetActive(false);
    *panel = content;
    return scroll->gameObject();
}

// What BuildTrackChooser hands back for wiring. The card stands in for a level grid: `root` is
// used as racing's scroller and `levels` as its panel.
struct Chooser {
    GameObject* root = nullptr;
    // An empty object: racing has no level tiles, but the level selection is given a panel for it
    // as for the other modes.
    GameObject* levels = nullptr;
    GameObject* buttons = nullptr;
    SettingRacingTracks* tracks = nullptr;
    Button* race = nullptr;
    Button* buy = nullptr;
};

// Adds one "label: value" row to the card and returns the value's text; the caption is never
// touched again.
Text* CardField(GameObject* card, const std::string& name, const std::string& label, int row) {
    // Row 1 sits at -136 and row 7 at -352. The 36 step leaves 4 between rows 32 high. Across, the
    // caption runs from 40 to 230 right of the card's middle, and the value starts at 230.
    float y = -100.0f - row * 36.0f;
    Text* l = ui::CreateText(card, name + "Label", label, 20, Palette::muted, TextAnchor::MiddleLeft, FontStyle::Bold,
                             {190, 32});
    ui::Place(l->gameObject(), {0.5f, 1}, {40, y}, {190, 32}, {0, 0.5f});
    Text* v = ui::CreateText(card, name, "", 24, Color::White(), TextAnchor::MiddleLeft, FontStyle::Bold, {260, 32});
    ui::Place(v->gameObject(), {0.5f, 1}, {230, y}, {260, 32}, {0, 0.5f});
    return v;
}

// Builds the card and gives its parts to a SettingRacingTracks on the card itself. `coins` is the
// screen's own balance label, passed on so that the card needs no second one. The BUY button gets
// no handler here, because the question it asks needs the dialog that the scene builds later.
Chooser BuildTrackChooser(GameObject* canvas, Text* coins) {
    Chooser c;
    Image* card = ui::CreatePanel(canvas, "RacingTracks", Color::RGB255(14, 20, 44, 235), {1080, 480}, 26);
    ui::Place(card->gameObject(), {0.5f, 0.5f}, {0, -40}, {1080, 480});
    c.root = card->gameObject();
    c.levels = ui::CreateObject(c.root, "Levels", {10, 10});
    Image* frame = ui::CreatePanel(c.root, "PictureFrame", Color::RGB255(255, 255, 255), {480, 300}, 18, false);
    ui::Place(frame->gameObject(), {0, 1}, {40, -40}, {480, 300}, {0, 1});
    Image* picture = ui::CreateImage(frame->gameObject(), "TrackImage", nullptr, Color::White(), {464, 284});
    ui::Stretch(picture->gameObject(), 8, 8, 8, 8);
    // Created after the picture and with the same insets of 8, so the shade covers the picture
    // exactly and leaves the white frame visible.
    Image* lockImage = ui::CreateImage(frame->gameObject(), "TrackLocked", Sprites::RoundedRect(14), Color::RGB255(8, 10, 26, 190));
    ui::Stretch(lockImage->gameObject(), 8, 8, 8, 8);
    Image* pad = ui::CreateImage(lockImage->gameObject(), "Padlock", Sprites::Lock(), Palette::yellow, {96, 96});
    ui::Place(pad->gameObject(), {0.5f, 0.5f}, {0, 0}, {96, 96});
    Text* no = ui::CreateText(c.root, "TrackNo", " 01", 30, Palette::yellow, TextAnchor::MiddleLeft, FontStyle::Bold, {200, 44});
    // The frame ends 520 from the card's left edge and the middle is at 540, so text that starts
    // 40 right of the middle stays clear of the picture.
    ui::Place(no->gameObject(), {0.5f, 1}, {40, -46}, {200, 44}, {0, 0.5f});
    Text* name = ui::CreateText(c.root, "TrackName", "", 38, Color::White(), TextAnchor::MiddleLeft, FontStyle::Bold, {460, 50});
    ui::Place(name->gameObject(), {0.5f, 1}, {40, -84}, {460, 50}, {0, 0.5f});
    auto* t = c.root->AddComponent<SettingRacingTracks>();
    t->levelNoText = no;
    t->trackName = name;
    t->raceType = CardField(c.root, "RaceType", "RACE", 1);
    t->lapCount = CardField(c.root, "Laps", "LAPS", 2);
    t->aiCount = CardField(c.root, "Opponents", "OPPONENTS", 3);
    t->aiDifficulty = CardField(c.root, "Difficulty", "DIFFICULTY", 4);
    t->trackLength = CardField(c.root, "Length", "LENGTH", 5);
    t->bestTime = CardField(c.root, "BestTime", "BEST TIME", 6);
    t->coinsRewardText = CardField(c.root, "Reward", "REWARD", 7);
    t->playerCurrency = coins;
    t->trackImage = picture;
    t->trackLockedImage = lockImage->gameObject();

    c.buttons = ui::CreateObject(c.root, "RacingButtons", {1080, 500});
    // Fills the card, so the corner anchors of the buttons below are the card's own corners. The
    // group is separate because the level selection receives it by itself as racingModeBtnsObj.
    ui::Stretch(c.buttons);
    Button* prev = ui::CreateIconButton(c.buttons, "PreviousArrow", Sprites::Arrow(), Palette::blue, 70);
    ui::Place(prev->gameObject(), {0, 0}, {90, 76}, {70, 70});
    // Both arrows use the same sprite, so the one for the previous track is turned round by 180
    // degrees.
    if (Transform* icon = prev->gameObject()->transform().Find("Icon")) icon->SetLocalEulerAngles({0, 0, 180});
    Button* next = ui::CreateIconButton(c.buttons, "NextArrow", Sprites::Arrow(), Palette::blue, 70);
    ui::Place(next->gameObject(), {0, 0}, {470, 76}, {70, 70});
    Image* priceTag = ui::CreatePanel(c.buttons, "PriceTag", Color::RGB255(30, 40, 80), {190, 60}, 30, false);
    // 280 is halfway between the arrows at 90 and 470, and also the middle of the picture frame,
    // which spans 40 to 520.
    ui::Place(priceTag->gameObject(), {0, 0}, {280, 76}, {190, 60});
    Image* coin = ui::CreateImage(priceTag->gameObject(), "CoinIcon", Sprites::Coin(), Palette::yellow, {42, 42});
    ui::Place(coin->gameObject(), {0, 0.5f}, {30, 0}, {42, 42});
    Text* price = ui::CreateText(priceTag->gameObject(), "Price", "0", 28, Palette::yellow);
    ui::Stretch(price->gameObject(), 54, 0, 10, 0);
    c.race = ui::CreateButton(c.buttons, "RaceButton", "RACE", Palette::orange, {260, 80});
    ui::Place(c.race->gameObject(), {1, 0}, {-40, 30}, {260, 80}, {1, 0});
    Button* buy = ui::CreateButton(c.buttons, "BuyButton", "BUY TRACK", Palette::green, {260, 80});
    // The same place and size as RACE. Both buttons go to SettingRacingTracks below; if both were
    // shown at once, this one would cover RACE.
    ui::Place(buy->gameObject(), {1, 0}, {-40, 30}, {260, 80}, {1, 0});
    t->raceButton = c.race;
    t->buyTrackButton = buy;
    t->trackItemPriceTag = priceTag->gameObject();
    t->menuTracks = RaceTracks::Load();
    // The plain pointer is enough: the arrows are children of the card that holds the component,
    // so they go away together.
    OnClick(prev, [t] { t->PreviousArrow(); });
    OnClick(next, [t] { t->NextArrow(); });
    c.tracks = t;
    c.buy = buy;
    c.root->SetActive(false);
    return c;
}

}  // namespace

// Builds the grids of all modes, not just the current one, and hands them to one
// Orin_LevelSelection. The current mode decides the title, the career grid's colour and whether
// there is a world chooser, so it has to be set in GameManager before this runs.
void BuildLevelSelectionScene() {
    BuildStuntParkStage();
    BuildMenuCamera({-30, 26, -40}, {0, 2, 30}, 50);
    const GameMode mode = GameManager::Instance().currentGameMode;

    GameObject* canvasRoot = ui::CreateCanvas("Canvas");
    Image* shade = ui::CreateImage(canvasRoot, "Shade", nullptr, Color::RGB255(10, 14, 36, 170));
    ui::Stretch(shade->gameObject());
    shade->raycastTarget = false;
    // The controls go under this root to stay clear of the banner strip. The shade, the purchase
    // question and the loading screen hang from canvasRoot instead, because they cover the whole
    // canvas.
    GameObject* canvas = BuildScreenRoot(canvasRoot);
    Button* back = BuildBackButton(canvas);
    Text* title = BuildTitle(canvas, "Title", ModeTitle(mode), 52, {700, 70});
    ui::Place(title->gameObject(), {0.5f, 1}, {0, -62}, {700, 70});
    Text* coins = BuildCoinCounter(canvas, "CoinCounter");
    // Under the title, over the grid's top edge: a short note, never on a button for long.
    Text* message = BuildMessageLine(canvas, "MessageText", -112, 560, {0.5f, 1});

    GameObject *careerP = nullptr, *gtP = nullptr, *mountainP = nullptr, *multiP = nullptr, *parkingP = nullptr,
               *drawP = nullptr;
    const int careerCount = ShippedLevelCount(GameMode::CAREER, 6);
    const int gtCount = ShippedLevelCount(GameMode::GT_STUNTS, 6);
    const int mountainCount = ShippedLevelCount(GameMode::MOUNTAIN_CLIMB, 6);
    const int multiCount = ShippedLevelCount(GameMode::MULTIPLAYER, 6);
    // At least one parking tile is built even if no parking level ships. The draw-line count is
    // fixed and does not come from a level list.
    const int parkingCount = std::max(1, ParkingLevel::ShippedCount()), drawCount = 30;
    // Time trial has no grid of its own here; in that mode the career grid is coloured teal
    // instead of orange.
    GameObject* career = LevelGrid(canvas, "CareerLevels", careerCount,
                                   mode == GameMode::TIME_TRIAL ? Palette::teal : Palette::orange, &careerP, message, "career");
    GameObject* gt = LevelGrid(canvas, "GtStuntLevels", gtCount, Palette::blue, &gtP, message, "gt_stunts");
    GameObject* mountain =
        LevelGrid(canvas, "MountainClimbLevels", mountainCount, Palette::green, &mountainP, message, "mountain_climb");
    GameObject* multi = LevelGrid(canvas, "MultiplayerLevels", multiCount, Palette::pink, &multiP, message, "multiplayer");
    // No picture folder is passed for parking and draw line, so their tiles show large plain
    // numbers.
    GameObject* parking = LevelGrid(canvas, "ParkingLevels", parkingCount, Palette::purple, &parkingP, message);
    GameObject* draw = LevelGrid(canvas, "DrawLineLevels", drawCount, Color::RGB255(99, 102, 241), &drawP, message);
    Chooser chooser = BuildTrackChooser(canvas, coins);
    // The stunt modes choose the world too (a button under the coin counter opens the chooser).
    if (mode == GameMode::CAREER || mode == GameMode::GT_STUNTS || mode == GameMode::MOUNTAIN_CLIMB ||
        mode == GameMode::MULTIPLAYER || mode == GameMode::TIME_TRIAL)
        BuildEnvironmentChooser(canvas);
    // The message line had to exist before the grids, since their locked tiles point to it, which
    // left it beneath them in drawing order.
    message->transform().SetAsLastSibling();  // over the grids' top edge

    // A track is bought after a YES, as cars and modes are.
    ConfirmDialog* confirm = BuildConfirmDialog(canvasRoot, "PurchaseConfirm");
    SettingRacingTracks* shop = chooser.tracks;
    OnClick(chooser.buy, [shop, confirm] {
        // The index is checked before the cast to size_t, where -1 would turn into a huge number.
        // This also covers an empty track list.
        if (shop->trackIndex < 0 || shop->trackIndex >= static_cast<int>(shop->menuTracks.size())) return;
        const MenuTrack& track = shop->menuTracks[static_cast<size_t>(shop->trackIndex)];
        // With 300 coins and a price of 500, no question appears; with exactly 500 it does,
        // because only a smaller balance counts as short.
        if (!track.isLocked || SaveData::Instance().Coins < track.price) {
            shop->Buy();  // nothing to ask: owned, or short of coins
            return;
        }
        // The index is remembered and compared again on YES. If the card has moved from track 2 to
        // track 3 in the meantime, the answer is dropped, so a track the question did not name is
        // not bought.
        const int asked = shop->trackIndex;
        confirm->Ask("Buy " + track.name + " for " + frontend::GroupDigits(track.price) + " coins?", [shop, asked] {
            if (shop->trackIndex == asked) shop->Buy();
        });
    });
    // Built last on the canvas root, so it is drawn over the screen and over the purchase
    // question.
    LoadingScreen* loading = BuildLoadingScreen(canvasRoot, "LoadingScreen");

    GameObject* host = GameObject::Create("LevelSelection");
    // The host stays off while its component is filled in, so the level selection does not wake
    // with empty fields. Anything it needs on waking belongs before the SetActive(true) below.
    host->SetActive(false);
    auto* sel = host->AddComponent<Orin_LevelSelection>();
    sel->PreviousScene = Scenes::PlayerSelection;
    sel->Locked = true;
    // These counts are the same variables the grids were built with. Tiles are named "1" to
    // "count", so a larger number here would refer to tiles that don't exist.
    sel->careerModePlayableLevels = careerCount;
    sel->gtStuntsModePlayableLevels = gtCount;
    sel->mountainClimbModePlayableLevels = mountainCount;
    sel->multiplayerModePlayableLevels = multiCount;
    sel->parkingModePlayableLevels = parkingCount;
    sel->drawlinePlayableLevels = drawCount;
    sel->careerModeLevelsScroller = career;
    sel->gtStuntModeLevelsScroller = gt;
    sel->mountainClimbModeLevelsScroller = mountain;
    sel->multiplayerModeLevelsScroller = multi;
    sel->parkingModeLevelsScroller = parking;
    // Racing fits the same pattern as the grids: the chooser card takes the scroller's place and
    // the empty Levels object the panel's.
    sel->racingModeLevelsScroller = chooser.root;
    sel->drawlineScroller = draw;
    sel->careerModeLevelsPanel = careerP;
    sel->gtStuntModeLevelsPanel = gtP;
    sel->mountainClimbModeLevelsPanel = mountainP;
    sel->multiplayerModeLevelsPanel = multiP;
    sel->parkingModeLevelsPanel = parkingP;
    sel->racingModeLevelsPanel = chooser.levels;
    sel->drawlineLevelsPanel = drawP;
    sel->racingModeBtnsObj = chooser.buttons;
    // The loading screen keeps its own widgets; the level selection gets references to the same
    // bar, percentage and tip texts.
    sel->LoadingScreen = loading->gameObject();
    sel->FillBar = loading->FillBar;
    sel->pecentageText = loading->pecentageText;
    sel->tipTextOnLoading = loading->tipTextOnLoading;
    sel->tips = LoadingScreen::ShippedTips();
    UiSound::AddTypingSound(loading->tipTextOnLoading.get());
    auto* click = host->AddComponent<AudioSource>();
    click->clip = AudioClip::Find("UiClick");
    click->volume = 0.8f;
    sel->ButtonClick = click;
    sel->availableCoins = coins;
    sel->titleText = title;
    host->SetActive(true);

    OnClick(back, [sel] { sel->BackBtn(); });
    Ref<Orin_LevelSelection> selRef(sel);
    // The reference is tested on every message, so one that arrives after the level selection is
    // gone does nothing.
    host->AddComponent<MessageReceiver>()->On("UnlockNextLevel", [selRef] {
        if (selRef) selRef->UnlockNextLevel();
    });
    BuildStoreOffers(canvas, host, coins);
    SettingRacingTracks* tracks = chooser.tracks;
    // SettingRacingTracks handles the chosen track first, and then the level selection starts the
    // level. The level number is 1 whichever track is on the card, since the track is not passed
    // as a level.
    OnClick(chooser.race, [sel, tracks] {
        tracks->Play();
        sel->PlayLevel(1);
    });
}

ORIN_SCENE("LevelSelection") { BuildLevelSelectionScene(); }

}  // namespace orin::content
