/*
 * Builds three pop-up windows and one small menu tile, then hands their buttons, texts and images
 * to the components that run them. BuildMenuExtras calls one builder per window, and each writes
 * its own fields of the shared MenuExtras result. The window roots leave here hidden. Button
 * callbacks hold raw pointers to those roots and components, so these must stay alive as long as
 * the buttons can be pressed. The daily and rating components sit on parentless hosts that are
 * switched on only after their fields are filled, while the promotion components sit on objects
 * inside the canvas.
 */
#include "content/menu_extras.h"

#include <string>

#include "content/frontend_widgets.h"
#include "frontend/orin_daily_rewards.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "services/orin_cross_promotion.h"
#include "services/rate_us_manager.h"
#include "stunt/vehicle_list.h"

namespace orin::content {

namespace {
// The same box sizes the text and its placement. Raycasts are turned off so that a label lying on
// a card or button does not take the tap meant for the widget under it.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color color, Vec2 anchor,
            Vec2 pos, Vec2 box, FontStyle style = FontStyle::Bold) {
    Text* t = ui::CreateText(parent, name, text, size, color, TextAnchor::MiddleCenter, style, box);
    ui::Place(t->gameObject(), anchor, pos, box);
    t->raycastTarget = false;
    return t;
}

// Only the upper end is checked, so index must not be negative. With a list of three cars, index 1
// gives that car's name and index 4 gives the fallback, which keeps the card readable when the
// list is short.
std::string CarName(int index, const char* fallback) {
    return index < VehicleList::Count() ? VehicleList::At(index).Name : std::string(fallback);
}

// The week of rewards: coins every other day, a car on days 2 and 7, no ads on day 4.
std::vector<Orin_RewardItem> Week() {
    // The length here and the number of labels in days must agree, since the loop below reads one
    // label for each item.
    std::vector<Orin_RewardItem> w(7);
    const char* days[] = {"Day1", "Day2", "Day3", "Day4", "Day5", "Day6", "Day7"};
    for (size_t i = 0; i < w.size(); ++i) w[i].day = days[i];
    auto coins = [](Orin_RewardItem& r, float amount) {
        r.rewardType = RewardType::COINS;
        r.rewardAmount = amount;
        r.rewardName = "Coins";
        r.rewardImage = Sprites::Coin();
    };
    coins(w[0], 250);
    w[1].rewardType = RewardType::PLAYER;
    // This index and the one given to CarName must stay the same, or the card would name a
    // different car from the one the reward carries. The same pairing holds for index 4 on day 7.
    w[1].playerIndexToUnlock = 1;
    w[1].rewardName = CarName(1, "New car");
    w[1].rewardImage = Sprites::SteeringWheel();
    coins(w[2], 500);
    w[3].rewardType = RewardType::REMOVE_ADS;
    w[3].rewardName = "No ads";
    w[3].rewardImage = Sprites::Check();
    coins(w[4], 750);
    coins(w[5], 1000);
    w[6].rewardType = RewardType::PLAYER;
    w[6].playerIndexToUnlock = 4;
    w[6].rewardName = CarName(4, "Super car");
    w[6].rewardImage = Sprites::Star();
    return w;
}

// Makes one card per reward, then the collect window, and the component last. Each card has to be
// stored in its item before the items are moved into the component.
void BuildDaily(GameObject* canvas, MenuExtras& out) {
    Image* panel = BuildModal(canvas, "DailyRewardsPanel", {1120, 540}, "DAILY REWARDS", Palette::orange);
    // BuildModal returns the inner panel. Its parent is what gets shown and hidden, so the
    // component, the close button and the caller all receive that parent.
    GameObject* root = panel->gameObject()->parentObject();
    GameObject* p = panel->gameObject();
    auto items = Week();
    const float cardW = 140, gap = 12;
    // Centres seven cards: the step is 152, so x0 is -456, card 4 lands on 0 and card 7 on 456.
    // The row is then 1052 wide inside a panel of 1120. The factor 3 is half of the six steps and
    // has to change with the number of rewards.
    float x0 = -(cardW + gap) * 3;
    for (size_t i = 0; i < items.size(); ++i) {
        Image* card = ui::CreatePanel(p, "Card" + std::to_string(i + 1), Palette::navyLight, {cardW, 220}, 18);
        ui::Place(card->gameObject(), {0.5f, 0.5f}, {x0 + static_cast<float>(i) * (cardW + gap), 30}, {cardW, 220});
        // The day and reward texts are only placeholders here. The card reaches the component
        // through rewardUiObject, next to the item's own day and rewardName.
        Label(card->gameObject(), "Text Day", "DAY", 22, Color::White(), {0.5f, 1}, {0, -24}, {cardW - 10, 30});
        Image* img = ui::CreateImage(card->gameObject(), "Image Reward", items[i].rewardImage, Palette::yellow, {70, 70});
        ui::Place(img->gameObject(), {0.5f, 0.5f}, {0, 8}, {70, 70});
        img->preserveAspect = true;
        img->raycastTarget = false;
        Text* reward = Label(card->gameObject(), "Text Reward", "", 18, Color::White(), {0.5f, 0}, {0, 36},
                             {cardW - 14, 52});
        reward->resizeTextForBestFit = true;
        reward->resizeTextMaxSize = 19;
        items[i].rewardUiObject = card->gameObject();
    }
    Text* due = Label(p, "TimeDueText", "", 24, Palette::yellow, {0.5f, 0}, {0, 140}, {900, 40});
    Button* claim = ui::CreateButton(p, "ClaimButton", "CLAIM", Palette::green, {260, 76});
    ui::Place(claim->gameObject(), {0.5f, 0}, {0, 66}, {260, 76});
    Button* close = ui::CreateIconButton(p, "CloseButton", Sprites::Cross(), Palette::red, 64);
    ui::Place(close->gameObject(), {1, 1}, {-18, -18}, {64, 64}, {1, 1});

    // What the player got, over the calendar.
    Image* collect = BuildModal(canvas, "RewardCollectPanel", {560, 360}, "YOU GOT IT!", Palette::green);
    GameObject* collectRoot = collect->gameObject()->parentObject();
    Image* got = ui::CreateImage(collect->gameObject(), "Image Reward", Sprites::Coin(), Palette::yellow, {96, 96});
    ui::Place(got->gameObject(), {0.5f, 0.5f}, {0, 20}, {96, 96});
    got->preserveAspect = true;
    Text* info = Label(collect->gameObject(), "Text Info", "No more ads. Enjoy the ride!", 26, Color::White(), {0.5f, 0.5f},
                       {0, -54}, {500, 44}, FontStyle::Normal);
    info->resizeTextForBestFit = true;
    info->resizeTextMaxSize = 26;
    Button* ok = ui::CreateButton(collect->gameObject(), "OkButton", "GREAT!", Palette::green, {220, 70});
    ui::Place(ok->gameObject(), {0.5f, 0}, {0, 50}, {220, 70});
    // The collect window has a root of its own, so hiding it leaves the calendar as it was, and
    // the other way round.
    collectRoot->SetActive(false);

    root->SetActive(false);
    GameObject* host = GameObject::Create("DailyRewards");
    // Switched off before the component is added and on again once the fields are set, so the
    // component first becomes active with its rewards and widgets in place.
    host->SetActive(false);
    auto* daily = host->AddComponent<Orin_DailyRewards>();
    // The local list must not be read after this move, so anything that needs the rewards has to
    // come earlier.
    daily->rewards = std::move(items);
    daily->dailyRewardsPanel = root;
    daily->rewardCollectPanel = collectRoot;
    daily->timeDueText = due;
    daily->claimBtn = claim;
    host->SetActive(true);
    OnClick(claim, [daily] { daily->ClaimReward(); });
    // Closing only hides the window and claims nothing. The component stays active, because its
    // host is not under root.
    OnClick(close, [root] { root->SetActive(false); });
    OnClick(ok, [collectRoot] { collectRoot->SetActive(false); });
    out.daily = daily;
    out.dailyRoot = root;
}

// Follows the same order as BuildDaily: host off, component added and wired, host on. The
// component comes before the stars because their callbacks need its pointer.
void BuildRateUs(GameObject* canvas, MenuExtras& out) {
    Image* panel = BuildModal(canvas, "RateUsPanel", {640, 380}, "ENJOYING ORIN STUNTS?", Palette::yellow);
    GameObject* root = panel->gameObject()->parentObject();
    Label(panel->gameObject(), "Body", "Tap a star to rate the game", 26, Color::RGB255(226, 232, 255), {0.5f, 0.5f},
          {0, 60}, {560, 40}, FontStyle::Normal);
    GameObject* host = GameObject::Create("RateUs");
    host->SetActive(false);
    auto* rate = host->AddComponent<RateUsManager>();
    rate->isMenuRateUs = false;  // comes up after OpenWorldRateUsTime seconds on the menu
    // Counts from 1 so that i is the rating itself. The offset (i - 3) * 96 puts the stars at
    // -192, -96, 0, 96 and 192, with star 3 in the middle.
    for (int i = 1; i <= 5; ++i) {
        Button* star = ui::CreateIconButton(panel->gameObject(), "Star" + std::to_string(i), Sprites::Star(), Palette::yellow, 76);
        ui::Place(star->gameObject(), {0.5f, 0.5f}, {static_cast<float>(i - 3) * 96, -20}, {76, 76});
        // Pushed in rating order, so the star for rating i sits at index i - 1.
        rate->starsObjects.push_back(star);
        // i is captured by value; a reference would dangle once the loop has ended.
        OnClick(star, [rate, i] { rate->OnStarClick(i); });
    }
    Button* later = ui::CreateButton(panel->gameObject(), "NoThanksButton", "NOT NOW", Palette::navyLight, {220, 64});
    ui::Place(later->gameObject(), {0.5f, 0}, {0, 50}, {220, 64});
    OnClick(later, [rate] { rate->NoThanks(); });
    // While the store's review screen comes up.
    Image* loading = ui::CreatePanel(canvas, "RateUsLoading", Palette::navy, {420, 120}, 24);
    Label(loading->gameObject(), "Text", "Opening the store...", 28, Color::White(), {0.5f, 0.5f}, {0, 0}, {400, 60});
    // This panel is a child of the canvas and not of the modal, so it can be shown while the
    // rating window is hidden.
    loading->gameObject()->SetActive(false);
    root->SetActive(false);
    rate->localReviewPanel = root;
    rate->loadingImage = loading->gameObject();
    rate->closeBtn = later;
    host->SetActive(true);
    out.rateUs = rate;
}

// Builds the window first and the menu tile last, since the tile's tap needs the window's root.
// The featured frame and the tile each have their own promotion component and share no widgets.
void BuildMoreGames(GameObject* canvas, MenuExtras& out, std::function<void()> onAllGames) {
    Image* panel = BuildModal(canvas, "MoreGamesPanel", {900, 580}, "MORE GAMES", Palette::blue);
    GameObject* root = panel->gameObject()->parentObject();
    GameObject* p = panel->gameObject();
    // The featured game, changing every few seconds.
    Image* frame = ui::CreatePanel(p, "PromotionPanel", Palette::navyLight, {820, 130}, 20);
    ui::Place(frame->gameObject(), {0.5f, 1}, {0, -170}, {820, 130});
    GameObject* framePanel = ui::CreateObject(frame->gameObject(), "FramePanel", {820, 130});
    ui::Place(framePanel, {0.5f, 0.5f}, {0, 0}, {820, 130});
    Image* icon = ui::CreateImage(framePanel, "Icon", Sprites::RoundedRect(18), Palette::teal, {96, 96});
    ui::Place(icon->gameObject(), {0, 0.5f}, {74, 0}, {96, 96});
    icon->raycastTarget = false;
    Image* glyph = ui::CreateImage(icon->gameObject(), "Glyph", Sprites::Star(), Color::White(), {56, 56});
    ui::Place(glyph->gameObject(), {0.5f, 0.5f}, {0, 0}, {56, 56});
    glyph->raycastTarget = false;
    Label(framePanel, "Featured", "FEATURED", 18, Palette::muted, {0, 0.5f}, {330, 32}, {300, 28});
    Text* name = Label(framePanel, "Name", "", 36, Color::White(), {0, 0.5f}, {330, -10}, {300, 48});
    name->alignment = TextAnchor::MiddleLeft;
    Button* play = ui::CreateButton(framePanel, "PlayPromoButton", "GET IT", Palette::green, {200, 70});
    ui::Place(play->gameObject(), {1, 0.5f}, {-120, 0}, {200, 70});
    // This host hangs inside the window, so it is inactive whenever root is hidden.
    GameObject* promoHost = ui::CreateObject(p, "CrossPromotion", {1, 1});
    auto* promo = promoHost->AddComponent<Orin_CrossPromotion>();
    // Frame mode goes with the _frame fields filled here; the menu tile further down uses Banner
    // mode and the _banner fields.
    promo->PromoType = Promo::Frame;
    promo->PromotionPanel = frame->gameObject();
    promo->FramePanel = framePanel;
    promo->Icon_frame = icon;
    promo->Name_frame = name;
    OnClick(play, [promo] { promo->OpenPromoGame(); });

    // Three of the studio's games, one a tile.
    struct Tile {
        const char* title;
        const char* url;
        Color color;
    } tiles[] = {{"Turbo Tides", "market://details?id=com.orinstudio.turbotides", Color::RGB255(0, 150, 199)},
                 {"Sky Hopper", "market://details?id=com.orinstudio.skyhopper", Color::RGB255(255, 140, 105)},
                 {"Block Farm", "market://details?id=com.orinstudio.blockfarm", Color::RGB255(46, 196, 120)}};
    for (int i = 0; i < 3; ++i) {
        Button* tile = ui::CreateButton(p, std::string("Game") + std::to_string(i + 1), "", Palette::navyLight, {250, 200});
        // (i - 1) * 270 gives -270, 0 and 270, which leaves 20 between tiles that are 250 wide.
        ui::Place(tile->gameObject(), {0.5f, 0}, {static_cast<float>(i - 1) * 270, 225}, {250, 180});
        Image* ic = ui::CreateImage(tile->gameObject(), "Icon", Sprites::RoundedRect(16), tiles[i].color, {90, 90});
        ui::Place(ic->gameObject(), {0.5f, 1}, {0, -60}, {90, 90});
        ic->raycastTarget = false;
        // Matched to the tiles by position, so a new tile needs a glyph at the same index as well
        // as a higher loop limit.
        SpritePtr glyphs[] = {Sprites::SteeringWheel(), Sprites::Star(), Sprites::Home()};
        Image* g = ui::CreateImage(ic->gameObject(), "Glyph", glyphs[i], Color::White(), {52, 52});
        ui::Place(g->gameObject(), {0.5f, 0.5f}, {0, 0}, {52, 52});
        g->raycastTarget = false;
        Text* title = Label(tile->gameObject(), "Title", "", 24, Color::White(), {0.5f, 0}, {0, 30}, {230, 36});
        auto* handler = tile->gameObject()->AddComponent<CrossPromotionAdHandler>();
        // Each handler gets a list with a single ad, which ties one tile to one game.
        handler->ads = {{tiles[i].title, nullptr, tiles[i].url}};
        handler->iconHolder = ic;
        handler->titleText = title;
        handler->urlOpenerBtn = tile;
    }
    Button* close = ui::CreateIconButton(p, "CloseButton", Sprites::Cross(), Palette::red, 64);
    ui::Place(close->gameObject(), {1, 1}, {-18, -18}, {64, 64}, {1, 1});
    OnClick(close, [root] { root->SetActive(false); });
    Button* all = ui::CreateButton(p, "AllGamesButton", "ALL OUR GAMES", Palette::blue, {300, 64});
    ui::Place(all->gameObject(), {0.5f, 0}, {0, 56}, {300, 64});
    // The callback is copied into the button because the parameter dies with this call. It is
    // tested first since calling an empty std::function throws.
    OnClick(all, [onAllGames] {
        if (onAllGames) onAllGames();
    });
    root->SetActive(false);
    out.moreGamesRoot = root;

    // On the menu: a small tile with one of the studio's games, changing every few seconds;
    // tapping it opens the window.
    Button* tile = ui::CreateButton(canvas, "FeaturedGameButton", "", Palette::navy, {170, 74});
    ui::Place(tile->gameObject(), {0, 0}, {680, 28}, {170, 74}, {0, 0});
    Image* tIcon = ui::CreateImage(tile->gameObject(), "Icon", Sprites::RoundedRect(12), Palette::teal, {52, 52});
    ui::Place(tIcon->gameObject(), {0, 0.5f}, {36, 0}, {52, 52});
    tIcon->raycastTarget = false;
    Label(tile->gameObject(), "Caption", "TRY", 14, Palette::muted, {0, 0.5f}, {116, 16}, {100, 20});
    Text* tName = Label(tile->gameObject(), "Name", "", 18, Color::White(), {0, 0.5f}, {116, -8}, {104, 26});
    tName->resizeTextForBestFit = true;
    tName->resizeTextMaxSize = 18;
    auto* tPromo = tile->gameObject()->AddComponent<Orin_CrossPromotion>();
    tPromo->PromoType = Promo::Banner;
    // The promotion panel is the very object the component sits on, so switching the panel off
    // also switches the component off.
    tPromo->PromotionPanel = tile->gameObject();
    tPromo->Icon_banner = tIcon;
    tPromo->Name_banner = tName;
    tPromo->RepeatRate = 4;
    OnClick(tile, [root] { root->SetActive(true); });
    out.featuredTile = tile->gameObject();
}
}  // namespace

// The windows join the canvas in this order, so the calendar and its collect window come last
// among the siblings. onAllGames can be moved because nothing after BuildMoreGames uses it.
MenuExtras BuildMenuExtras(GameObject* canvas, std::function<void()> onAllGames) {
    MenuExtras out;
    BuildMoreGames(canvas, out, std::move(onAllGames));
    BuildRateUs(canvas, out);
    BuildDaily(canvas, out);
    return out;
}

}  // namespace orin::content
