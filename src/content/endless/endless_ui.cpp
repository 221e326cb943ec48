/*
 * Builds the interface of an endless run and connects it to the GameplayController in both
 * directions. The controller is given pointers to the texts, bars and panels it has to change, and
 * the buttons call its pause, resume, restart, exit and reward methods. Those callbacks hold a Ref
 * and test it first, so a press after the controller is gone does nothing. BuildEndlessUi drives
 * it all and needs a live controller, which is why the scene calls it after creating one.
 */
#include "content/endless/endless_ui.h"

#include "content/ui/control_hints_panel.h"
#include "content/ui/level_ui_kit.h"

#include <functional>

#include "content/ui/loading_screen_panel.h"
#include "core/delayed_counter.h"
#include "endless/gameplay_controller.h"
#include "endless/lanes/lane_buttons.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/soft_shadow.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "services/ad_safe_area.h"
#include "stunt/loading_screen.h"

namespace orin {

namespace {

using ui::CreateText;
using ui::Place;

using level_ui::kGold;
using level_ui::Label;
using level_ui::OnClick;
using level_ui::Outlined;

// Returns the whole layer, which is what the controller is given, and passes the card out through
// cardOut for the caller to fill. The band is 90 high, so the titles placed 45 below the card's
// top edge sit in its middle.
GameObject* Modal(GameObject* canvas, const std::string& name, Vec2 size, GameObject** cardOut) {
    return level_ui::ModalLayer(canvas, name, size, cardOut, {.bandHeight = 90});
}

Button* ActionButton(GameObject* parent, const std::string& name, const std::string& label, Color c, Vec2 anchor, Vec2 pos,
                     Vec2 size = {200, 70}) {
    return level_ui::ActionButton(parent, name, label, c, anchor, pos, size);
}

// A corner radius of half the height makes the ends full half circles: 32 for a pill 64 high. It
// takes no raycasts, so a touch on it is not caught by a mere display.
Image* Pill(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Image* pill = ui::CreatePanel(parent, name, ui::Shade(ui::DefaultTheme().panel, 0.9f), size, size.y * 0.5f, true);
    Place(pill->gameObject(), anchor, pos, size);
    pill->raycastTarget = false;
    return pill;
}

// Square and purely for show: with raycasts off, an icon lying on a button does not take the press
// away from it.
Image* Icon(GameObject* parent, const std::string& name, SpritePtr s, Color c, Vec2 anchor, Vec2 pos, float size) {
    Image* i = ui::CreateImage(parent, name, std::move(s), c, {size, size});
    Place(i->gameObject(), anchor, pos, {size, size});
    i->raycastTarget = false;
    return i;
}

// One function makes both arrows as mirror images, anchored to the bottom left or bottom right
// corner with the sideways offset negated. The body is the part that is pressed, so it is the
// HoldButton's target graphic.
HoldButton* LaneArrow(GameObject* parent, const std::string& name, bool left) {
    Vec2 size{150, 150};
    Image* body = ui::CreateImage(parent, name, Sprites::RoundedRect(36), {0.08f, 0.1f, 0.16f, 0.55f}, size);
    Place(body->gameObject(), {left ? 0.0f : 1.0f, 0}, {left ? 120.0f : -120.0f, 130}, size);
    auto* soft = body->gameObject()->AddComponent<SoftShadow>();
    soft->radius = 40;
    soft->blur = 8;
    soft->offset = {0, -6};
    soft->color = {0, 0, 0, 0.3f};
    auto* h = body->gameObject()->AddComponent<HoldButton>();
    h->targetGraphic = body;
    h->colors.pressedColor = {0.75f, 0.75f, 0.75f, 1};
    Image* ic = ui::CreateImage(body->gameObject(), "Icon", Sprites::Arrow(), Color::White(), {90, 90});
    ic->raycastTarget = false;
    // The arrow sprite points right as drawn, so the left button turns it half a turn.
    if (left) ic->transform().SetLocalEulerAngles({0, 0, 180});
    return h;
}

void Hud(GameObject* screen, GameplayController& c) {
    const auto& th = ui::DefaultTheme();
    // The callbacks outlive this function, so they keep a Ref that can be tested instead of the
    // bare reference c.
    Ref<GameplayController> ctl(&c);
    GameObject* hud = ui::CreateObject(screen, "HUD", {1280, 720});
    ui::Stretch(hud);

    // LaneButtons needs both arrows, so they are made straight into its fields.
    auto* lanes = hud->AddComponent<LaneButtons>();
    lanes->leftButton = LaneArrow(hud, "LEFT", true);
    lanes->rightButton = LaneArrow(hud, "RIGHT", false);

    Button* pause = ui::CreateIconButton(hud, "PauseBtn", Sprites::Pause(), th.secondary, 78);
    Place(pause->gameObject(), {0, 1}, {62, -58}, {78, 78});
    OnClick(pause, [ctl] { if (ctl) ctl->PauseGame(); });

    // The clock: a bar of the time left with the seconds on it.
    Image* clockPill = Pill(hud, "Clock", {0.5f, 1}, {0, -50}, {420, 64});
    Image* clockIcon = Icon(clockPill->gameObject(), "ClockIcon", Sprites::Circle(), th.primary, {0, 0.5f}, {34, 0}, 40);
    (void)clockIcon;
    Image* bar = ui::CreateFillBar(clockPill->gameObject(), "TimerBar", Color::RGB255(46, 196, 120), 1.0f, {250, 26});
    // CreateFillBar returns the moving fill, whose parent is the bar itself, so the parent is what
    // gets placed; moving the fill would shift it inside its own frame. The pill's 420 units
    // divide into the icon from 14 to 54, the bar from 71 to 321 and the text from 323 to 413. The
    // boost and magnet bars are placed the same way.
    Place(bar->gameObject()->parentObject(), {0, 0.5f}, {196, 0}, {250, 26});
    c.gameplayTimerFillbar = bar;
    // The starting text agrees with the 15 seconds the scene gives the controller; change the two
    // together, or a wrong time shows until the first update.
    c.gameplayTimerText = Label(clockPill->gameObject(), "TimerText", "15.0", 32, Color::White(), {1, 0.5f}, {-52, 0}, {90, 50});

    // Distance and speed under the clock.
    c.totalDistanceCoveredText =
        Outlined(Label(hud, "DistanceText", "0.0 m", 30, Color::White(), {0.5f, 1}, {0, -110}, {360, 40}));
    Image* speedPill = Pill(hud, "Speed", {0.5f, 0}, {0, 46}, {260, 56});
    c.playerSpeedText = Label(speedPill->gameObject(), "SpeedText", "0.0 KMPH", 28, Color::White(), {0.5f, 0.5f}, {0, 0},
                              {240, 48});

    // Coins and hits at the top right.
    Image* coins = Pill(hud, "Coins", {1, 1}, {-120, -50}, {180, 58});
    Icon(coins->gameObject(), "Icon", Sprites::Coin(), kGold, {0, 0.5f}, {32, 0}, 42);
    c.collectedCoinsText = Label(coins->gameObject(), "CoinsText", "0", 30, Color::White(), {0.5f, 0.5f}, {22, 0}, {120, 48});
    Image* hits = Pill(hud, "Hits", {1, 1}, {-120, -118}, {180, 58});
    Icon(hits->gameObject(), "Icon", Sprites::Star(), th.danger, {0, 0.5f}, {32, 0}, 40);
    Label(hits->gameObject(), "HitsLabel", "HITS", 18, th.textMuted, {0.5f, 0.5f}, {-4, 0}, {60, 40});
    // Stands for the scene's allowedHits of 3 until the controller writes the real figure.
    c.allowedHitsText = Label(hits->gameObject(), "HitsText", "3", 32, Color::White(), {1, 0.5f}, {-34, 0}, {50, 48});

    // Bolts toward the booster, and the booster's and magnet's time left, on the left.
    Image* power = Pill(hud, "PowerUps", {0, 1}, {130, -150}, {220, 118});
    // Pill rounds by half the height, which for 118 would be 59 and would eat into the rows of
    // labels, so a sprite with corners of 22 replaces it.
    power->gameObject()->GetComponent<Image>()->sprite = Sprites::RoundedRect(22);
    Label(power->gameObject(), "BoltsLabel", "BOLTS", 17, th.textMuted, {0, 1}, {46, -20}, {84, 26});
    // Each slot is a dim circle with a bright one of the same size on top, hidden at first. They
    // are handed over left to right, at x 124, 158 and 192, so index 0 is the first bolt. The
    // count of three belongs with the full set that the bolt pickup's value is based on.
    for (int i = 0; i < 3; ++i) {
        Image* slot = Icon(power->gameObject(), "BoltSlot" + std::to_string(i + 1), Sprites::Circle(),
                           Color::RGB255(60, 72, 110), {0, 1}, {124.0f + static_cast<float>(i) * 34.0f, -20}, 26);
        Image* lit = Icon(slot->gameObject(), "Bolt", Sprites::Circle(), Color::RGB255(0, 229, 255), {0.5f, 0.5f}, {0, 0}, 26);
        lit->gameObject()->SetActive(false);
        c.boltsCollectedIndicators.emplace_back(lit->gameObject());
    }
    Label(power->gameObject(), "BoostLabel", "BOOST", 17, th.textMuted, {0, 1}, {46, -56}, {84, 26});
    Image* boost = ui::CreateFillBar(power->gameObject(), "BoosterBar", Color::RGB255(0, 229, 255), 0, {96, 18});
    Place(boost->gameObject()->parentObject(), {0, 1}, {158, -56}, {96, 18});
    // Starts empty, unlike the clock's bar, since no booster is running when the run begins; the
    // magnet's bar does the same.
    c.boosterLifeFillbar = boost;
    Label(power->gameObject(), "MagnetLabel", "MAGNET", 17, th.textMuted, {0, 1}, {46, -92}, {84, 26});
    Image* magnet = ui::CreateFillBar(power->gameObject(), "MagnetBar", Color::RGB255(255, 82, 120), 0, {96, 18});
    Place(magnet->gameObject()->parentObject(), {0, 1}, {158, -92}, {96, 18});
    c.magnetLifeFillbar = magnet;

    // The speed step's banner: pops in, stays a moment, goes.
    Image* banner = ui::CreatePanel(hud, "PowerUp", ui::Shade(th.primary, 0.9f), {360, 70}, 35);
    Place(banner->gameObject(), {0.5f, 0.5f}, {0, 150}, {360, 70});
    banner->raycastTarget = false;
    Outlined(Label(banner->gameObject(), "Text", "SPEED UP! +20", 38, Color::White(), {0.5f, 0.5f}, {0, 0}, {340, 60}));
    auto* pop = banner->gameObject()->AddComponent<TweenAnimation>();
    pop->animationType = TweenAnimation::Kind::PunchScale;
    // A punch adds up to 0.35 to the scale and settles back to where it began, so the banner needs
    // no reset before the next showing. The z part stays 0 because the banner is flat.
    pop->endValueV3 = {0.35f, 0.35f, 0};
    pop->duration = 0.6f;
    pop->autoPlay = false;
    Ref<GameObject> bannerObj(banner->gameObject());
    // When the 0.6 s punch is over, the controller's Invoke hides the banner 1.2 s later, so it is
    // on screen for about 1.8 s. The inner lambda tests the banner again, since it may have been
    // destroyed during the wait.
    pop->onComplete.AddListener([bannerObj, ctl] {
        if (ctl && bannerObj) ctl->Invoke("HidePowerUp", [bannerObj] { if (bannerObj) bannerObj->SetActive(false); }, 1.2f);
    });
    // Hidden only once it is fully set up. Whoever shows it has to activate the object and start
    // the tween as well, because autoPlay is off.
    banner->gameObject()->SetActive(false);
    c.powerUpObj = banner->gameObject();
    c.powerUpObjAnimator = pop;
}

// Builds the wreck picture complete but hidden and returns it for the controller to switch on.
// Nothing in it takes raycasts apart from what Label may set, so the cover itself does not block
// the screen.
GameObject* GlassBreak(GameObject* screen) {
    Image* cover = ui::CreateImage(screen, "GlassBreak", Sprites::White(), Color::RGB255(200, 220, 255, 40), {1280, 720});
    ui::Stretch(cover->gameObject());
    cover->raycastTarget = false;
    // Cracks running out from where the glass took the blow.
    const float angles[] = {8, 47, 95, 133, 170, 205, 248, 290, 322};
    for (int i = 0; i < 9; ++i) {
        // Varies the lengths without a random source, so the pattern is the same every time: i *
        // 97 % 5 gives 0, 2, 4, 1, 3 and then repeats, which makes 260, 400, 540, 330 and 470. The
        // loop count has to match the number of angles.
        float len = 260.0f + static_cast<float>((i * 97) % 5) * 70.0f;
        Image* crack = ui::CreateImage(cover->gameObject(), "Crack" + std::to_string(i + 1), Sprites::White(),
                                       Color::RGB255(255, 255, 255, 200), {len, 4});
        RectTransform* rt = ui::Rt(crack->gameObject());
        // The pivot at the middle of the left edge pins each crack's start to the point of impact,
        // so the rotation swings it outwards from there; a centred pivot would run it through the
        // point instead. The ring below uses the same anchor and has to move with it.
        Place(crack->gameObject(), {0.56f, 0.58f}, {0, 0}, {len, 4}, {0, 0.5f});
        rt->transform().SetLocalEulerAngles({0, 0, angles[i]});
        crack->raycastTarget = false;
    }
    Image* ring = ui::CreateImage(cover->gameObject(), "Impact", Sprites::Ring(0.12f), Color::RGB255(255, 255, 255, 210),
                                  {150, 150});
    Place(ring->gameObject(), {0.56f, 0.58f}, {0, 0}, {150, 150});
    ring->raycastTarget = false;
    Outlined(Label(cover->gameObject(), "Wrecked", "WRECKED!", 72, Color::RGB255(255, 90, 80), {0.5f, 0.5f}, {0, -40},
                   {600, 100}));
    cover->gameObject()->SetActive(false);
    return cover->gameObject();
}

// The three buttons are 78 high and 95 apart, which leaves gaps of 17 and ends 394 below the top
// of a 470 card. They only call the controller, which holds the layer through gamePauseScreen and
// so decides when it goes away.
void PauseScreen(GameObject* screen, GameplayController& c) {
    const auto& th = ui::DefaultTheme();
    Ref<GameplayController> ctl(&c);
    GameObject* card = nullptr;
    GameObject* layer = Modal(screen, "PauseScreen", {520, 470}, &card);
    Outlined(Label(card, "Title", "PAUSED", 48, Color::White(), {0.5f, 1}, {0, -45}, {480, 70}));
    Button* resume = ActionButton(card, "ResumeBtn", "RESUME", th.success, {0.5f, 1}, {0, -165}, {320, 78});
    Button* restart = ActionButton(card, "RestartBtn", "RESTART", th.primary, {0.5f, 1}, {0, -260}, {320, 78});
    Button* home = ActionButton(card, "HomeBtn", "HOME", th.secondary, {0.5f, 1}, {0, -355}, {320, 78});
    OnClick(resume, [ctl] { if (ctl) ctl->ResumeGame(); });
    OnClick(restart, [ctl] { if (ctl) ctl->RestartGame(); });
    OnClick(home, [ctl] { if (ctl) ctl->ExitGame(); });
    c.gamePauseScreen = layer;
}

// Makes one line of the reward list and returns its value text, which starts at 0. The text object
// itself is named valueName and the row around it gets "Row" added, so a search for the plain name
// finds the number and not its frame. total picks the gold background, the white label and the
// larger figure.
Text* RewardRow(GameObject* card, const std::string& label, const std::string& valueName, float y, bool total) {
    const auto& th = ui::DefaultTheme();
    Image* row = ui::CreateImage(card, valueName + "Row", Sprites::RoundedRect(14),
                                 total ? ui::Shade(kGold, 0.5f) : ui::Shade(th.panel, 0.75f), {560, 44});
    Place(row->gameObject(), {0.5f, 1}, {0, y}, {560, 44});
    row->raycastTarget = false;
    Label(row->gameObject(), "Label", label, 24, total ? Color::White() : th.textMuted, {0, 0.5f}, {160, 0}, {290, 40},
          TextAnchor::MiddleLeft);
    Icon(row->gameObject(), "Coin", Sprites::Coin(), kGold, {1, 0.5f}, {-30, 0}, 30);
    return Label(row->gameObject(), valueName, "0", total ? 32 : 28, Color::White(), {1, 0.5f}, {-150, 0}, {200, 40},
                 TextAnchor::MiddleRight);
}

void EndScreen(GameObject* screen, GameplayController& c) {
    const auto& th = ui::DefaultTheme();
    Ref<GameplayController> ctl(&c);
    GameObject* card = nullptr;
    GameObject* layer = Modal(screen, "GameEndScreen", {700, 620}, &card);
    c.endTitleText = Outlined(Label(card, "Title", "RUN OVER", 46, Color::White(), {0.5f, 1}, {0, -45}, {600, 70}));
    const char* labels[] = {"Distance", "Checkpoints", "Bolts", "Cars smashed", "Stunts", "Coins collected"};
    const char* names[] = {"DistanceReward", "CheckPointReward", "BooterReward", "DestoryCarReward", "StuntReward",
                           "CollectedReward"};
    // Rows 44 high at a step of 50 run from -118 down to -368. Their value texts are not kept, so
    // the object names, spellings included, are what a later lookup has to go by. labels and names
    // are paired by index and need the same order.
    for (int i = 0; i < 6; ++i) RewardRow(card, labels[i], names[i], -118.0f - static_cast<float>(i) * 50.0f, false);
    // Sits where a seventh row would be and 8 lower, at -426, so the gap above it is 14 instead of
    // 6. Only this row gets a DelayedCounter, which is tied to its text.
    Text* total = RewardRow(card, "Total reward", "TotalReward", -118.0f - 6 * 50.0f - 8, true);
    auto* counter = total->gameObject()->AddComponent<DelayedCounter>();
    counter->textUi = total;
    counter->countingDelay = 0.03f;
    Text* msg = Label(card, "OfferMessage", "", 24, Color::RGB255(255, 235, 4), {0.5f, 0}, {0, 118}, {560, 34});
    (void)msg;
    // Three buttons 212 wide, centred at -222, 0 and 222, leave gaps of 10 and take up 656 of the
    // card's 700.
    Button* twice = ActionButton(card, "DoubleRewardBtn", "x2 REWARD", th.success, {0.5f, 0}, {-222, 60}, {212, 70});
    Button* home = ActionButton(card, "HomeBtn", "HOME", th.secondary, {0.5f, 0}, {0, 60}, {212, 70});
    Button* retry = ActionButton(card, "RetryBtn", "RETRY", th.primary, {0.5f, 0}, {222, 60}, {212, 70});
    Ref<Button> twiceRef(twice);
    // Only passes the request on; the button stays until the player confirms the doubled reward
    // with OK, so a request that comes to nothing does not use it up.
    OnClick(twice, [ctl, twiceRef] {
        if (!ctl) return;
        ctl->OfferDoubleReward();
    });
    OnClick(home, [ctl] { if (ctl) ctl->ExitGame(); });
    OnClick(retry, [ctl] { if (ctl) ctl->RestartGame(); });
    c.gameEndScreen = layer;

    GameObject* popCard = nullptr;
    // A card of its own, separate from the end screen, so the controller can show and hide it
    // through DoubleRewardPanel while the results stay in place.
    GameObject* pop = Modal(screen, "DoubleRewardPanel", {540, 340}, &popCard);
    Outlined(Label(popCard, "Title", "REWARD DOUBLED!", 42, Color::White(), {0.5f, 1}, {0, -45}, {500, 60}));
    Icon(popCard, "Coin", Sprites::Coin(), kGold, {0.5f, 0.5f}, {0, 10}, 90);
    Button* ok = ActionButton(popCard, "OkBtn", "OK", th.success, {0.5f, 0}, {0, 58}, {220, 70});
    Ref<GameObject> twiceObj(twice->gameObject());
    // Hides the button before telling the controller, and tests each reference by itself, so
    // either step still happens if the other object is gone.
    OnClick(ok, [ctl, twiceObj] {
        if (twiceObj) twiceObj->SetActive(false);  // one doubling per run
        if (ctl) ctl->RewardOk();
    });
    c.DoubleRewardPanel = pop;
}

}  // namespace

// Fills the controller's interface fields piece by piece, so they are complete only when this
// returns; nothing should read them earlier. It expects to run once per scene, since each call
// makes a new canvas.
void BuildEndlessUi(GameplayController& c) {
    GameObject* canvas = ui::CreateCanvas("Canvas", 0);
    GameObject* screen = ui::CreateObject(canvas, "EndlessScreen", {1280, 720});
    ui::Stretch(screen);
    screen->AddComponent<AdSafeArea>();
    screen->AddComponent<EndlessKeys>();
    Hud(screen, c);
    // The first run only: how to change lanes and boost.
    content::BuildControlHints(screen, "endless", [] {
        // Asks for the current controller at each check instead of holding on to c, and takes a
        // missing one as not playing.
        auto* g = GameplayController::Instance();
        return g && g->currentGameState == GameState::PLAYING;
    }, -190);
    c.glassbreak = GlassBreak(screen);
    PauseScreen(screen, c);
    EndScreen(screen, c);
    // Hangs on the canvas and not on the screen, so it lies outside the object that carries
    // AdSafeArea and EndlessKeys.
    LoadingScreen* loading = BuildLoadingScreen(canvas, "LoadingScreen");
    c.loadingScreen = loading->gameObject();
    c.currentEventSystem = EventSystem::current();
}

}  // namespace orin
