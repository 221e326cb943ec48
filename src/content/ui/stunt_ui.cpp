/*
 * Builds the whole interface of a stunt level and hands its parts to the game controller, the
 * countdown and the nitro manager, which drive them from then on. Two canvases are used: one holds
 * the HUD, countdown, result, failure, reward and revive panels, the other lies over it with the
 * pause menu, controls page and loading covers. Within a canvas the order of building matters,
 * because later siblings are drawn over earlier ones. Panels start hidden, and their buttons call
 * back into the controller through a Ref that is tested at each press. Some parts are joined by
 * object name, such as the pause button and the dialogs' "Card", so those names must stay in step
 * with the lookups.
 */
#include "content/ui/stunt_ui.h"

#include <cmath>
#include <functional>

#include "content/controls_page_panel.h"
#include "content/ui/control_hints_panel.h"
#include "content/ui/hud_bindings.h"
#include "content/ui/level_ui_kit.h"
#include "frontend/controls_page.h"
#include "core/game_manager.h"
#include "core/helper.h"
#include "content/ui/loading_screen_panel.h"
#include "core/delayed_counter.h"
#include "frontend/ui_sound.h"
#include "platform/engine/engine.h"
#include "platform/render/texture.h"
#include "platform/tween/tween_animation.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "stunt/loading_screen.h"
#include "stunt/nitro_manager.h"
#include "stunt/opponent_selection.h"
#include "services/ad_safe_area.h"
#include "stunt/orin_game_controller.h"
#include "stunt/race_start_count_down.h"
#include "stunt/revive_offer_wall.h"
#include "stunt/speed_indicator.h"
#include "stunt/rank_manager.h"
#include "stunt/star_effect.h"
#include "stunt/vehicle_stats.h"

namespace orin {

namespace {

using ui::CreateText;
using ui::Place;

using level_ui::ActionButton;
using level_ui::kGold;
using level_ui::Label;
using level_ui::Modal;
using level_ui::OnClick;
using level_ui::RewardPanelsParts;
using level_ui::Titled;
using level_ui::ValueRow;

// Adds a row of three unlit stars to a card, y being measured from the card's top. The component
// is added before the loop because the images take their first colour from its unlitColor and are
// collected in its stars list.
StarEffect* Stars(GameObject* card, float y) {
    GameObject* holder = ui::CreateObject(card, "Stars", {360, 110});
    Place(holder, {0.5f, 1}, {0, y}, {360, 110});
    auto* fx = holder->AddComponent<StarEffect>();
    for (int i = 0; i < 3; ++i) {
        // The middle star is larger and sits higher: 104 wide at +10, against 84 at -6 for the
        // outer two, whose centres lie 112 to either side.
        float size = i == 1 ? 104.0f : 84.0f;
        Image* s = ui::CreateImage(holder, "Star" + std::to_string(i + 1), Sprites::Star(), fx->unlitColor, {size, size});
        Place(s->gameObject(), {0.5f, 0.5f}, {(static_cast<float>(i) - 1.0f) * 112.0f, i == 1 ? 10.0f : -6.0f}, {size, size});
        s->raycastTarget = false;
        // Pushed from left to right, so an index in the list is also the star's place in the row.
        fx->stars.emplace_back(s);
    }
    return fx;
}

// The buttons of one result row; next stays null on panels that offer no next level.
struct ResultButtons {
    Button *home = nullptr, *retry = nullptr, *next = nullptr;
};

// Lays the buttons along the card's bottom edge and wires them to the controller. With NEXT the
// centres are at -200, 0 and 200, which leaves 20 between buttons of 180; without it HOME and
// RETRY move to -110 and 110, 40 apart, so the pair stays centred.
ResultButtons ResultButtonsRow(GameObject* card, Orin_GameController& c, bool withNext) {
    const auto& th = ui::DefaultTheme();
    // The handlers capture this Ref by value rather than the reference c, and test it on every
    // press, so an empty Ref makes the button do nothing.
    Ref<Orin_GameController> ctl(&c);
    ResultButtons rb;
    // Three buttons of 180 across a 640-wide card leave a margin either side.
    const Vec2 size{180, 74};
    rb.home = ActionButton(card, "HomeBtn", "HOME", th.secondary, {0.5f, 0}, {withNext ? -200.0f : -110.0f, 60}, size);
    rb.retry = ActionButton(card, "RetryBtn", "RETRY", th.danger, {0.5f, 0}, {withNext ? 0.0f : 110.0f, 60}, size);
    OnClick(rb.home, [ctl] { if (ctl) ctl->MainMenu(); });
    OnClick(rb.retry, [ctl] { if (ctl) ctl->RetryLevel(); });
    if (withNext) {
        rb.next = ActionButton(card, "NextBtn", "NEXT", th.success, {0.5f, 0}, {200, 60}, size);
        OnClick(rb.next, [ctl] { if (ctl) ctl->NextLevel(); });
    }
    return rb;
}

// The result panel of one mode: title, stars, the three coin counters, a time line where the
// mode keeps times, and the buttons.
GameObject* ResultPanel(GameObject* canvas, Orin_GameController& c, const std::string& name, const std::string& title,
                        bool timeRow) {
    // Modal returns the card, which is what gets filled, and the layer through the out parameter.
    // The layer is what this function returns, since showing or hiding a panel means switching the
    // layer with its dimming, not just the card.
    GameObject* layer = nullptr;
    // The time row needs 40 more of height. The last row then sits at -418 with the button centres
    // at -540; without it they are at -356 and -500.
    GameObject* card = Modal(canvas, name, {640, timeRow ? 600.0f : 560.0f}, &layer);
    Titled(card, "title", title, 46, {0, -48}, {600, 70});
    Stars(card, -150);
    float y = -232;
    // The returned texts are dropped here, so the object names are the only handle on these
    // values. The failure and multiplayer panels use the same names for the same amounts; a rename
    // has to cover them all.
    ValueRow(card, "Coins collected", "CollectedCoinsValue", y, {.icon = Sprites::Coin(), .counter = true});
    ValueRow(card, "Level reward", "RewardValue", y - 62, {.icon = Sprites::Coin(), .counter = true});
    ValueRow(card, "Total coins", "TotalCoinsValue", y - 124, {.icon = Sprites::Coin(), .counter = true});
    if (timeRow) ValueRow(card, "Your time", "LevelBestTimeValue", y - 186);
    ResultButtonsRow(card, c, true);
    return layer;
}

// Builds the race result with a fixed table of places and the coin sums below it. The table's
// length decides where the sums start, so more rows push them towards the buttons while the card
// stays 600 high.
GameObject* MultiplayerResult(GameObject* canvas, Orin_GameController& c, int rows) {
    GameObject* layer = nullptr;
    GameObject* card = Modal(canvas, "MultiplayerLevelComplete", {700, 600}, &layer);
    Titled(card, "title", "RACE FINISHED", 46, {0, -48}, {640, 70});
    const auto& th = ui::DefaultTheme();
    // One row per place; the controller hides the places nobody took.
    for (int r = 1; r <= rows; ++r) {
        Image* row = ui::CreateImage(card, "ResultRow_" + std::to_string(r), Sprites::RoundedRect(16),
                                     r == 1 ? ui::Shade(kGold, 0.55f) : ui::Shade(th.panel, 0.75f), {600, 40});
        // Rows are 40 high at a pitch of 46, so four places sit at -130, -176, -222 and -268 from
        // the card's top with 6 between them.
        Place(row->gameObject(), {0.5f, 1}, {0, -130.0f - 46.0f * static_cast<float>(r - 1)}, {600, 40});
        row->raycastTarget = false;
        Label(row->gameObject(), "PositionText", std::to_string(r), 28, kGold, {0, 0.5f}, {40, 0}, {60, 38});
        Text* name = Label(row->gameObject(), "NameText", "-", 26, Color::White(), {0, 0.5f}, {245, 0}, {310, 38},
                           TextAnchor::MiddleLeft);
        // Overflow stops the name from wrapping, and best fit then brings the size down from 26 to
        // no less than 14.
        name->horizontalOverflow = HorizontalWrapMode::Overflow;
        name->resizeTextForBestFit = true;  // a long name shrinks rather than wrapping
        name->resizeTextMaxSize = 26;
        name->resizeTextMinSize = 14;
        Label(row->gameObject(), "TimeText", "00 : 00", 26, Color::White(), {1, 0.5f}, {-90, 0}, {160, 38},
              TextAnchor::MiddleRight);
    }
    // The sum adds up on screen: collected coins and the reward on top of the old total.
    float y = -130.0f - 46.0f * static_cast<float>(rows) - 16;
    // With four rows y is -130 - 184 - 16 = -330, which puts the sums at -330, -386 and -442,
    // above the buttons centred at -540.
    ValueRow(card, "Coins collected", "CollectedCoinsValue", y, {.icon = Sprites::Coin(), .counter = true});
    ValueRow(card, "Race reward", "RewardValue", y - 56, {.icon = Sprites::Coin(), .counter = true});
    ValueRow(card, "Total coins", "TotalCoinsValue", y - 112, {.icon = Sprites::Coin(), .counter = true});
    ResultButtonsRow(card, c, true);
    return layer;
}

// Builds the failure dialog, which has no stars and no NEXT. Unlike the result panels it writes to
// the controller itself, storing the reason's object and text, while the caller stores the
// returned layer.
GameObject* FailurePanel(GameObject* canvas, Orin_GameController& c) {
    GameObject* layer = nullptr;
    GameObject* card = Modal(canvas, "LevelFailed", {640, 520}, &layer);
    Titled(card, "title", "LEVEL FAILED", 46, {0, -48}, {600, 70});
    GameObject* reason = ui::CreateObject(card, "ReasonObject", {560, 60});
    Place(reason, {0.5f, 1}, {0, -132}, {560, 60});
    Text* why = Label(reason, "GameOverText", "", 30, Color::RGB255(255, 120, 110), {0.5f, 0.5f}, {0, 0}, {560, 60});
    why->resizeTextForBestFit = true;  // a long reason takes two lines at a smaller size
    why->resizeTextMaxSize = 30;
    why->resizeTextMinSize = 18;
    // The holder is hidden rather than the text, so a failure without a reason shows no line;
    // whoever sets the text must also activate ReasonObject.
    reason->SetActive(false);
    c.Game_Elements.ReasonObject = reason;
    c.Game_Elements.GameOverText = why;
    ValueRow(card, "Coins collected", "CollectedCoinsValue", -222, {.icon = Sprites::Coin(), .counter = true});
    ValueRow(card, "Total coins", "TotalCoinsValue", -284, {.icon = Sprites::Coin(), .counter = true});
    ResultButtonsRow(card, c, false);
    return layer;
}

// Supplies the entries and leaves the dialog to the kit's function of the same name. Only RESUME
// sets closesMenu, so the menu hides before ResumeGame runs; a press on RESTART or HOME does not
// hide it.
GameObject* PauseMenu(GameObject* canvas, Orin_GameController& c) {
    const auto& th = ui::DefaultTheme();
    Ref<Orin_GameController> ctl(&c);
    // Leaving from the pause menu is one press and at most one ad: the restart's or the home
    // one, not the resume one as well. The next scene starts the clock and the sound again.
    return level_ui::PauseMenu(canvas, {{"ResumeBtn", "RESUME", th.success, [ctl] { if (ctl) ctl->ResumeGame(); }, true},
                                        {"RetryBtn", "RESTART", th.primary, [ctl] { if (ctl) ctl->RetryLevel(); }},
                                        {"HomeBtn", "HOME", th.secondary, [ctl] { if (ctl) ctl->MainMenu(); }}})
        .layer;
}

// The double-reward offer: "Ad Starting In 03" counting down, with a way to skip; and the
// popup after the reward came in.
void RewardPanels(GameObject* canvas, Orin_GameController& c) {
    Ref<Orin_GameController> ctl(&c);
    // The qualified name matters: unqualified, the call would look to this file's own
    // RewardPanels, which takes other arguments. The kit builds both layers hidden, and the
    // controller gets them below to show when an offer starts or a reward has arrived.
    RewardPanelsParts p = level_ui::RewardPanels(canvas, [ctl] { if (ctl) ctl->SkipCountdownTimer(); },
                                                 [ctl] { if (ctl) ctl->CloseSuccessPanel(); });
    c.CountdownForRewardedInterAd = p.offer;
    c.CountdownText = p.countdownText;
    c.rewardedInterSuccessPopUp = p.successPopUp;
}

// Builds the revive offer and connects it to its component. Nothing is returned, because
// ReviveOfferWall holds the layer, the ring and the number it needs.
void RevivePanel(GameObject* canvas, Orin_GameController& c) {
    const auto& th = ui::DefaultTheme();
    GameObject* holder = ui::CreateObject(canvas, "ReviveOffer", {1280, 720});
    ui::Stretch(holder);
    GameObject* layer = nullptr;
    GameObject* card = Modal(holder, "OfferWall", {560, 460}, &layer);
    Titled(card, "title", "REVIVE?", 46, {0, -48}, {520, 64});
    Image* ring = ui::CreateRadialFill(card, "TimerRing", kGold, 1, 150);
    // CreateRadialFill returns the moving fill; its parent is the complete ring, so that is what
    // gets placed, on the same spot as the number.
    Place(ring->gameObject()->parentObject(), {0.5f, 0.5f}, {0, 20}, {150, 150});
    Text* count = Label(card, "TimerCountDown", "5", 64, Color::White(), {0.5f, 0.5f}, {0, 20}, {150, 100});
    Label(card, "Hint", "Watch a video to go on from the last checkpoint", 22, th.textMuted, {0.5f, 0.5f}, {0, -90},
          {500, 40}, TextAnchor::MiddleCenter, FontStyle::Normal);
    // The component sits on the holder, which stays active, and not on the OfferWall layer. Were
    // it on the layer, hiding the offer would also deactivate the object that carries the
    // component.
    auto* offer = holder->AddComponent<ReviveOfferWall>();
    offer->gameController = &c;
    offer->timerProgressBar = ring;
    offer->timerCountDown = count;
    offer->OfferWall = layer;
    Button* watch = ActionButton(card, "WatchBtn", "WATCH & REVIVE", th.success, {0.5f, 0}, {0, 56}, {340, 76});
    Ref<ReviveOfferWall> wall(offer);
    OnClick(watch, [wall] { if (wall) wall->ShowRewardedVideo(); });
}

}  // namespace

// Procedural avatars: a round badge with a driver in a racing helmet (dome, visor, a stripe
// over the top, chin guard) and shoulders in the suit's colour, in one of six colour pairs.
std::vector<SpritePtr> StuntAvatars() {
    // Filled on the first call and kept for the life of the program, so the textures are painted
    // only once. Callers receive a copy of the list, and changing that copy leaves the cache
    // alone.
    static std::vector<SpritePtr> cache;
    if (!cache.empty()) return cache;
    const Color bg[6] = {Color::RGB255(255, 112, 67), Color::RGB255(66, 165, 245), Color::RGB255(102, 187, 106),
                         Color::RGB255(171, 71, 188), Color::RGB255(255, 202, 40), Color::RGB255(38, 198, 218)};
    for (int k = 0; k < 6; ++k) {
        const int n = 128;
        auto tex = Texture::Create(n, n, Color::Clear());
        const Color helmet = Color::RGB255(245, 245, 245), shade = Color::RGB255(200, 204, 212);
        const Color visor = Color::RGB255(30, 40, 70), glint = Color::RGB255(120, 150, 210);
        // The accent is the badge colour three places on, so the pairs mirror each other: avatar 0
        // is orange with purple, avatar 3 purple with orange. The suit is a darker shade of the
        // same accent.
        const Color accent = bg[(k + 3) % 6], suit = ui::Shade(bg[(k + 3) % 6], 0.7f);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // u right, v down, both from the badge's centre.
                float u = (static_cast<float>(x) + 0.5f) / n - 0.5f, v = (static_cast<float>(y) + 0.5f) / n - 0.5f;
                float r = std::sqrt(u * u + v * v);
                // Pixels beyond the circle keep the clear colour the texture was created with,
                // which makes the badge round.
                if (r > 0.5f) continue;
                // From here each shape overwrites the one before: badge, shoulders, helmet,
                // stripe, visor. The white rim covers radii 0.465 to 0.5, about 4.5 pixels of 128.
                Color c = r > 0.465f ? Color::White() : bg[k];
                // An ellipse centred on the bottom edge, so only its upper half falls in the
                // picture; its top is at v = 0.5 - 0.26 = 0.24. It is tested after the rim and so
                // paints over the white at the bottom.
                float su = u / 0.4f, sv = (v - 0.5f) / 0.26f;  // shoulders, cut by the badge's rim
                if (su * su + sv * sv < 1.0f) c = suit;
                float hu = u, hv = v + 0.06f;  // the helmet's centre, a little above the badge's
                float hr = std::sqrt(hu * hu + hv * hv);
                if (hr < 0.29f) {
                    c = hv > 0.1f ? shade : helmet;  // chin guard below the visor
                    if (std::fabs(hu) < 0.045f && hv < -0.08f) c = accent;
                    // The fourth power across and the square down give the visor a wide shape with
                    // blunt ends. It covers hv from -0.055 to 0.095, which fits between the stripe
                    // ending at -0.08 and the chin guard starting at 0.1. The glint is the upper
                    // left part, above hv of about -0.006.
                    float vu = std::fabs(hu) / 0.23f, vv = (hv - 0.02f) / 0.075f;
                    if (vu * vu * vu * vu + vv * vv < 1.0f) c = (vv < -0.35f && hu < 0.0f && hu > -0.16f) ? glint : visor;
                }
                tex->SetPixel(x, y, c);
            }
        tex->Apply();
        cache.push_back(Sprite::FromTexture(tex));
    }
    return cache;
}

namespace {

// Builds the screen where the player meets an opponent before the race. Avatars and names are
// created empty and handed to OpponentSelection, which also gets the countdown. The component
// lives on the dialog layer, so it becomes active together with the screen.
GameObject* OpponentCard(GameObject* canvas, Orin_GameController& c, RaceStartCountDown* countdown) {
    const auto& th = ui::DefaultTheme();
    GameObject* layer = nullptr;
    GameObject* card = Modal(canvas, "MultiplayerOpponentScreen", {900, 520}, &layer);
    Titled(card, "title", "MULTIPLAYER RACE", 44, {0, -48}, {840, 64});
    Image* pa = ui::CreateImage(card, "PlayerAvatar", nullptr, Color::White(), {170, 170});
    Place(pa->gameObject(), {0.5f, 0.5f}, {-250, 30}, {170, 170});
    Image* oa = ui::CreateImage(card, "OpponentAvatar", nullptr, Color::White(), {170, 170});
    Place(oa->gameObject(), {0.5f, 0.5f}, {250, 30}, {170, 170});
    // Name boxes of 360 centred at -250 and 250 reach to 430 on either side, inside the card's
    // 450, and leave 140 free between them.
    Text* pn = Label(card, "PlayerName", "", 28, Color::White(), {0.5f, 0.5f}, {-250, -90}, {360, 44});
    Text* on = Label(card, "OpponentName", "", 28, Color::White(), {0.5f, 0.5f}, {250, -90}, {360, 44});
    Text* vs = Label(card, "VS", "VS", 80, kGold, {0.5f, 0.5f}, {0, 30}, {200, 110});
    vs->gameObject()->AddComponent<Outline>()->effectColor = {0.05f, 0.05f, 0.1f, 0.9f};
    Button* next = ActionButton(card, "NextBtn", "RACE!", th.success, {0.5f, 0}, {130, 60}, {240, 76});
    Button* back = ActionButton(card, "BackBtn", "BACK", th.secondary, {0.5f, 0}, {-130, 60}, {200, 76});
    auto* os = layer->AddComponent<OpponentSelection>();
    os->raceStartCountDown = countdown;
    os->playerAvaters = StuntAvatars();
    os->playerAvatarUi = pa;
    os->opponentAvatarUi = oa;
    os->playerNameUi = pn;
    os->opponentNameUi = on;
    os->nextBtn = next;
    // RACE! cannot be pressed at first. Nothing in this function enables it; that is left to
    // whoever holds nextBtn.
    next->interactable = false;
    Ref<OpponentSelection> card2(os);
    OnClick(next, [card2] { if (card2) card2->Next(); });
    OnClick(back, [card2] { if (card2) card2->Back(); });
    c.Game_Elements.multiplayerOpponentScreen = layer;
    return layer;
}

// A traffic-light tile: a dark rounded square with the unlit lamp in it.
SpritePtr LightTile(Color dim) {
    const int n = 104;
    auto tex = Texture::Create(n, n, Color::Clear());
    const Color housing = Color::RGB255(20, 22, 30, 240);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // Clamping to the inner square from 22 to 82 gives the nearest point from which the
            // corner radius of 22 is measured. One distance test therefore serves corners and
            // straight edges alike, and inside the square the distance is 0.
            float cx = std::clamp(fx, 22.0f, 82.0f), cy = std::clamp(fy, 22.0f, 82.0f);
            float dCorner = std::sqrt((fx - cx) * (fx - cx) + (fy - cy) * (fy - cy));
            if (dCorner > 22.0f) continue;
            // Fades the last unit of the edge: a pixel centre at 0.5 on a straight side is 21.5
            // from the inner square and gets alpha 0.5. It multiplies the colour's own alpha
            // below, so the housing keeps its slight transparency.
            float a = std::clamp(22.0f - dCorner, 0.0f, 1.0f);
            float dc = std::sqrt((fx - 52) * (fx - 52) + (fy - 52) * (fy - 52));
            Color c = housing;
            // The dim lamp blends into the housing between radius 39 and 40, half and half at
            // 39.5. Its diameter of 80 matches the lit lamp laid over it.
            if (dc < 40.0f) c = Color::Lerp(dim, housing, std::clamp(dc - 39.0f, 0.0f, 1.0f));
            c.a *= a;
            tex->SetPixel(x, y, c);
        }
    tex->Apply();
    return Sprite::FromTexture(tex);
}

// Traffic lights over the track and the big number under them. Each light is its own tile (so
// switching the lights off leaves nothing behind); the number is the countdown text drawn over
// the step's coloured badge.
GameObject* CountdownUi(GameObject* canvas, RaceStartCountDown* rs) {
    // The root stays active while its direct children start hidden. The driving hints rely on
    // this: they wait until no direct child of this object is active, so anything added here that
    // stays visible would hold them back for good.
    GameObject* root = ui::CreateObject(canvas, "CountdownUI", {1280, 720});
    ui::Stretch(root);
    const Color lampOn[3] = {Color::RGB255(255, 50, 50), Color::RGB255(255, 200, 30), Color::RGB255(40, 230, 90)};
    GameObject* lights[3] = {};
    const char* names[3] = {"RedLight", "YellowLight", "GreenLight"};
    for (int i = 0; i < 3; ++i) {
        Image* tile = ui::CreateImage(root, names[i], LightTile(ui::Shade(lampOn[i], 0.3f)), Color::White(), {104, 104});
        // Tiles of 104 at a pitch of 108 leave 4 between the lights, with yellow in the middle.
        Place(tile->gameObject(), {0.5f, 1}, {(static_cast<float>(i) - 1.0f) * 108.0f, -72}, {104, 104});
        // The lit lamp is the light's first child, over the dim one painted in the tile.
        Image* on = ui::CreateImage(tile->gameObject(), "Lamp", Sprites::Circle(), lampOn[i], {80, 80});
        Place(on->gameObject(), {0.5f, 0.5f}, {0, 0}, {80, 80});
        Image* glint = ui::CreateImage(on->gameObject(), "Glint", Sprites::Circle(), {1, 1, 1, 0.35f}, {28, 28});
        Place(glint->gameObject(), {0.5f, 0.5f}, {-13, 15}, {28, 28});
        // Tile and lamp are switched separately: an active tile with its lamp off shows the dim
        // light painted in the tile. The glint is a child of the lamp and goes on and off with it.
        on->gameObject()->SetActive(false);
        lights[i] = tile->gameObject();
    }
    const char* imgNames[4] = {"ThreeImage", "TwoImage", "OneImage", "GoImage"};
    GameObject* images[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The badges for three, two and one take the red, yellow and green of the lamps in turn;
        // GO has a green of its own, since lampOn has only three entries.
        Color c = i == 3 ? Color::RGB255(40, 200, 90) : lampOn[i];
        Image* badge = ui::CreateImage(root, imgNames[i], Sprites::Circle(), ui::Shade(c, 0.92f), {150, 150});
        Place(badge->gameObject(), {0.5f, 1}, {0, -212}, {150, 150});
        badge->raycastTarget = false;
        Image* ring = ui::CreateImage(badge->gameObject(), "Ring", Sprites::Ring(0.1f), {1, 1, 1, 0.8f}, {150, 150});
        ui::Stretch(ring->gameObject());
        ring->raycastTarget = false;
        auto* pop = badge->gameObject()->AddComponent<TweenAnimation>();
        pop->animationType = TweenAnimation::Kind::Scale;
        pop->endValueV3 = {0.4f, 0.4f, 1};
        // With isFrom set, the 0.4 above is where the scale starts, and the badge grows to its
        // normal size; OutBack carries it slightly past that before it settles.
        pop->isFrom = true;
        pop->duration = 0.35f;
        pop->ease = Ease::OutBack;
        badge->gameObject()->SetActive(false);
        images[i] = badge->gameObject();
    }
    // Created after the badges and placed on the same point, so the number is drawn on top of
    // whichever badge is showing.
    Text* text = Label(root, "CountDownText", "", 84, Color::White(), {0.5f, 1}, {0, -212}, {300, 110});
    auto* o = text->gameObject()->AddComponent<Outline>();
    o->effectColor = {0, 0, 0, 0.55f};
    o->effectDistance = {3, -3};
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 84;
    // Without a countdown the objects are still built and stay hidden, but nothing is wired to
    // switch them on. The images go from three down to GO, in the order of imgNames.
    if (rs) {
        rs->redLight = lights[0];
        rs->yellowLight = lights[1];
        rs->greenLight = lights[2];
        rs->countDownText = text;
        rs->threeImage = images[0];
        rs->twoImage = images[1];
        rs->oneImage = images[2];
        rs->goImage = images[3];
    }
    for (GameObject* l : lights) l->SetActive(false);
    text->gameObject()->SetActive(false);
    return root;
}

// A small read-out with an icon at the left and a value beside it. It returns the pill's object
// and, if asked, the value's text. The corner radius of 29 is half the height, which makes the
// ends round, and the text is shifted 22 to the right to make room for the icon.
GameObject* Pill(GameObject* parent, const std::string& name, SpritePtr icon, Vec2 anchor, Vec2 pos, Text** valueOut) {
    const auto& th = ui::DefaultTheme();
    Image* pill = ui::CreatePanel(parent, name, ui::Shade(th.panel, 0.9f), {190, 58}, 29, true);
    Place(pill->gameObject(), anchor, pos, {190, 58});
    pill->raycastTarget = false;
    Image* ic = ui::CreateImage(pill->gameObject(), "Icon", std::move(icon), kGold, {44, 44});
    Place(ic->gameObject(), {0, 0.5f}, {32, 0}, {44, 44});
    ic->raycastTarget = false;
    Text* t = Label(pill->gameObject(), "Value", "0", 30, Color::White(), {0.5f, 0.5f}, {22, 0}, {130, 50},
                    TextAnchor::MiddleCenter);
    if (valueOut) *valueOut = t;
    return pill->gameObject();
}

// Builds the in-game display and stores the parts the controller updates. The mode decides two
// things: the time trial adds a second clock, and multiplayer shows the race position where the
// other modes show stars.
GameObject* Hud(GameObject* canvas, Orin_GameController& c, GameMode mode) {
    const auto& th = ui::DefaultTheme();
    GameObject* hud = ui::CreateObject(canvas, "HUD", {1280, 720});
    ui::Stretch(hud);
    Ref<Orin_GameController> ctl(&c);

    // Driving controls first so the HUD's buttons sit above them.
    DrivingControls* controls = DrivingControls::Create(hud);
    // Looks up the active vehicle at each call instead of keeping a pointer, so a change of car is
    // followed; with no vehicle it reports centred steering.
    controls->steerShown = [] {
        CarController* car = VehicleKit::activePlayerVehicle();
        return car ? car->steerInput : 0.0f;
    };

    // The button gets no handler here because the menu it opens does not exist yet; BuildStuntUi
    // finds it by this name once the menu is built.
    Button* pause = ui::CreateIconButton(hud, "PauseBtn", Sprites::Pause(), th.secondary, 78);
    Place(pause->gameObject(), {0, 1}, {62, -58}, {78, 78});
    Button* reset = ui::CreateIconButton(hud, "ResetBtn", Sprites::Restart(), th.primary, 78);
    Place(reset->gameObject(), {0, 1}, {152, -58}, {78, 78});
    OnClick(reset, [ctl] { if (ctl) ctl->ResetPlayerCar(); });

    // Level timer: the box with the time left; beside it the badge the controller may show.
    Image* timerBox = ui::CreatePanel(hud, "TimerBox", ui::Shade(th.panel, 0.9f), {200, 70}, 35);
    Place(timerBox->gameObject(), {0.5f, 1}, {0, -52}, {200, 70});
    timerBox->raycastTarget = false;
    Text* timer = Label(timerBox->gameObject(), "Timer_txt", "00:00", 42, Color::White(), {0.5f, 0.5f}, {0, 0}, {190, 64});
    Image* clock = ui::CreateImage(hud, "Timer", Sprites::Circle(), th.primary, {46, 46});
    Place(clock->gameObject(), {0.5f, 1}, {-118, -52}, {46, 46});
    clock->raycastTarget = false;
    c.Game_Elements.Timer = clock->gameObject();
    c.Game_Elements.Timer_txt = timer;
    if (mode == GameMode::TIME_TRIAL) {
        // The time trial's clock runs up under the level time.
        Image* trialBox = ui::CreatePanel(hud, "TrialClock", ui::Shade(th.primary, 0.75f), {170, 50}, 25);
        Place(trialBox->gameObject(), {0.5f, 1}, {0, -118}, {170, 50});
        trialBox->raycastTarget = false;
        Text* trial = Label(trialBox->gameObject(), "Elapsed", "00 : 00", 28, Color::White(), {0.5f, 0.5f}, {0, 0}, {160, 44});
        BindLabel(trial, [ctl] { return ctl ? Orin_GameController::ResultTimeText(ctl->ElapsedTime()) : std::string(); });
    }
    Text* instruction = Label(hud, "InstructionText", "", 24, Color::White(), {0.5f, 1}, {0, mode == GameMode::TIME_TRIAL ? -160.0f : -108.0f}, {700, 36});
    // The line moves down to -160 in a time trial to clear the extra clock, which is centred at
    // -118 and 50 high.
    c.Game_Elements.InstructionText = instruction;

    // Coins and stars.
    Text* coins = nullptr;
    Pill(hud, "Coins", Sprites::Coin(), {1, 1}, {-110, -52}, &coins);
    auto* counter = coins->gameObject()->AddComponent<DelayedCounter>();
    counter->textUi = coins;
    counter->countingDelay = 0.03f;
    // The controller is given the counter and not the bare text, so coin changes go through the
    // DelayedCounter; pickedCoins is the whole pill around it.
    c.Game_Elements.coinsText = counter;
    c.Game_Elements.pickedCoins = coins->gameObject()->parentObject();
    if (mode != GameMode::MULTIPLAYER) {
        Text* stars = nullptr;
        Pill(hud, "Stars", Sprites::Star(), {1, 1}, {-110, -120}, &stars);
        BindLabel(stars, [ctl] { return ctl ? std::to_string(ctl->starsCatched) : std::string("0"); });
    } else {
        Text* place = nullptr;
        GameObject* p = Pill(hud, "Place", Sprites::Podium(), {1, 1}, {-110, -120}, &place);
        (void)p;
        // Shows the rank over the number of racers, for example "2/4". The total is never below 1,
        // also when there is no RankManager, and a dash stands in until there is a player with
        // VehicleStats.
        BindLabel(place, [ctl] {
            if (!ctl || !ctl->player) return std::string("-");
            auto* stats = ctl->player->GetComponent<VehicleStats>();
            return stats ? std::to_string(stats->rank) + "/" + std::to_string(std::max(1, RankManager::Instance() ? RankManager::Instance()->TotalRacers() : 1)) : std::string("-");
        });
    }

    // Speed read-out over the pedals' side.
    Image* speedBox = ui::CreatePanel(hud, "Speedometer", ui::Shade(th.panel, 0.8f), {230, 64}, 32);
    Place(speedBox->gameObject(), {0.5f, 0}, {0, 52}, {230, 64});
    speedBox->raycastTarget = false;
    // The label is laid out large (the unit is a size-80 tag) and drawn at a third of that, on
    // one line: "250 kmph" never puts its unit under the number.
    Text* speed = Label(speedBox->gameObject(), "KMH Label", "0 <size=80>kmph</size>", 130, Color::White(), {0.5f, 0.5f},
                        {0, 0}, {640, 168});
    speed->horizontalOverflow = HorizontalWrapMode::Overflow;
    speed->resizeTextForBestFit = true;
    speed->resizeTextMaxSize = 130;
    speed->resizeTextMinSize = 60;
    // Scaled by 0.34, the 640 by 168 layout takes up about 218 by 57, which fits the 230 by 64
    // box.
    speed->transform().SetLocalScale({0.34f, 0.34f, 1});
    speed->gameObject()->AddComponent<SpeedIndicator>()->textComponent = speed;

    // Nitro bar above the NOS button, with a flare riding on its end while burning.
    Image* nitroFill = ui::CreateFillBar(hud, "NitroBar", Color::RGB255(40, 190, 255), 1, {200, 26});
    GameObject* barBg = nitroFill->gameObject()->parentObject();
    Place(barBg, {1, 0}, {-150, 420}, {200, 26});
    Label(barBg, "Label", "NITRO", 18, Color::White(), {0.5f, 1}, {0, 14}, {200, 24});
    Image* flare = ui::CreateImage(barBg, "Flare", Sprites::Circle(), Color::RGB255(200, 240, 255, 220), {34, 34});
    Place(flare->gameObject(), {0, 0.5f}, {0, 0}, {34, 34});
    flare->raycastTarget = false;
    flare->gameObject()->SetActive(false);
    // The manager has to exist before the HUD is built, as this is the only place here that
    // connects the bar, the flare and the NOS button to it. Without one the bar stays as created,
    // with its flare hidden.
    if (auto* nm = NitroManager::Instance()) {
        nm->nitroFillBar = nitroFill;
        nm->nitroFillBarFlare = flare->rectTransform();
        nm->nitroTriggerBtn = controls->nosButton.get();
    }
    return hud;
}

}  // namespace

// Builds everything for one level in drawing order and returns the two canvases, the HUD and the
// countdown. Panels go to the controller as they are made. The HUD comes first because the
// countdown and the pause wiring both need it.
StuntUi BuildStuntUi(Orin_GameController& c, RaceStartCountDown* countdown, GameMode mode) {
    StuntUi out;
    out.canvas = ui::CreateCanvas("Canvas", 0);
    // The HUD and the panels keep clear of the banner strip, as the menus do.
    GameObject* canvas = ui::CreateObject(out.canvas, "StuntScreen", {1280, 720});
    ui::Stretch(canvas);
    canvas->AddComponent<AdSafeArea>();
    if (auto* es = EventSystem::current()) es->keyboardNavigation = false;  // the arrows steer
    Ref<Orin_GameController> ctl(&c);

    out.hud = Hud(canvas, c, mode);
    c.HUD = out.hud;
    c.Game_Elements.hud = out.hud;
    out.countdownUi = CountdownUi(canvas, countdown);
    if (countdown) countdown->hud = out.hud;
    // The first time a player drives a stunt level: the controls, one at a time, once the
    // countdown's lights, numbers and "GO!" have gone (they stand where the hints show).
    Ref<GameObject> countdownShown(out.countdownUi);
    // The condition holds only when there is a player, GameStatus is empty, every countdown child
    // is hidden and the car accepts control. The countdown is checked separately because its "GO!"
    // may still be standing where the hints appear.
    content::BuildControlHints(canvas, "stunt", [ctl, countdownShown] {
        if (!ctl || !ctl->player || !GameManager::Instance().GameStatus.empty()) return false;
        if (countdownShown)
            for (int i = 0; i < countdownShown->transform().childCount(); ++i)
                if (countdownShown->transform().GetChild(i)->gameObject()->activeSelf()) return false;
        auto* car = ctl->player->GetComponent<CarController>();
        return car && car->canControl;
    });

    // The pause menu and the loading covers sit on a canvas of their own over every other
    // screen of the level (the career's overview and driver choice included): what they cover
    // can be neither seen through nor pressed.
    out.overlay = ui::CreateCanvas("StuntOverlay", kStuntOverlayOrder);
    GameObject* overlay = ui::CreateObject(out.overlay, "OverlayScreen", {1280, 720});
    ui::Stretch(overlay);
    overlay->AddComponent<AdSafeArea>();
    GameObject* pause = PauseMenu(overlay, c);
    c.Game_Elements.PauseMenu = pause;
    GameObject* pauseBtn = Helper::FindChildByName(out.hud, "PauseBtn");
    if (Button* pb = pauseBtn ? pauseBtn->GetComponent<Button>() : nullptr) {
        Ref<GameObject> menu(pause);
        // A press is ignored once GameStatus is set, so the pause menu does not open over a
        // finished level. Otherwise the menu is shown first and the controller then pauses the
        // game.
        OnClick(pb, [ctl, menu] {
            if (!ctl || !GameManager::Instance().GameStatus.empty()) return;
            if (menu) menu->SetActive(true);
            ctl->PauseGame();
        });
    }
    AddPauseKey(canvas, c, pause);
    // The controls page, from a button in the pause card's corner.
    if (GameObject* card = Helper::FindChildByName(pause, "Card")) {
        ControlsPage* controlsPage = content::BuildControlsPage(overlay);  // over the pause menu
        Button* keys = ui::CreateIconButton(card, "ControlsBtn", Sprites::Gear(), ui::DefaultTheme().secondary, 60);
        // The last argument pins the button by its own top right corner, so that corner lies 16 in
        // and 18 down from the card's.
        Place(keys->gameObject(), {1, 1}, {-16, -18}, {60, 60}, {1, 1});
        OnClick(keys, [controlsPage] { if (controlsPage) controlsPage->gameObject()->SetActive(true); });
    }

    // These five panels are built in every mode, whereas the race result and the opponent screen
    // further down exist only in multiplayer.
    c.Game_Elements.freeMode_LevelComplete = ResultPanel(canvas, c, "FreeModeLevelComplete", "LEVEL COMPLETE!", false);
    c.Game_Elements.careerMode_LevelComplete = ResultPanel(canvas, c, "CareerModeLevelComplete", "LEVEL COMPLETE!", false);
    c.Game_Elements.gtStuntsMode_LevelComplete = ResultPanel(canvas, c, "GtStuntsLevelComplete", "STUNT COMPLETE!", false);
    c.Game_Elements.mountainClimbMode_LevelComplete =
        ResultPanel(canvas, c, "MountainClimbLevelComplete", "SUMMIT REACHED!", false);
    c.Game_Elements.timeTrialMode_LevelComplete = ResultPanel(canvas, c, "TimeTrialLevelComplete", "TIME TRIAL DONE!", true);
    if (GameObject* card = Helper::FindChildByName(c.Game_Elements.careerMode_LevelComplete.get(), "Card")) {
        const auto& th = ui::DefaultTheme();
        // Placed in the gap of the career card: the last coin row is at -356 and the bottom
        // buttons are centred at -500, so a button 50 high at -414 fits between them.
        Button* nextChar = ActionButton(card, "NextCharacterBtn", "NEXT DRIVER", th.primary, {0.5f, 1}, {0, -414}, {260, 50});
        OnClick(nextChar, [ctl] { if (ctl) ctl->ChooseNextCharacter(); });
        c.Game_Elements.careerMode_NextCharacterBtn = nextChar->gameObject();
    }
    if (mode == GameMode::MULTIPLAYER) {
        c.Game_Elements.multiplayerLevelComplete = MultiplayerResult(canvas, c, 4);
        OpponentCard(canvas, c, countdown);
    }
    c.Game_Elements.LevelFailed = FailurePanel(canvas, c);
    RewardPanels(canvas, c);
    RevivePanel(canvas, c);

    // The covers: the plain one while the level is prepared, the loading screen for leaving.
    LoadingScreen* prep = BuildLoadingScreen(overlay, "DummyLoading");
    // This cover is visible from the start with its bar full, and stays up until someone hides it
    // through dummyLoading. Being built after the pause menu and the controls page, it lies over
    // both.
    prep->gameObject()->SetActive(true);
    prep->ShowProgress(1.0f);
    c.Game_Elements.dummyLoading = prep->gameObject();
    // Left hidden as built. The controller receives its fill bar, percentage and tip text as well
    // as the object, so it can reach them without going through the component.
    LoadingScreen* loading = BuildLoadingScreen(overlay, "LoadingScreen");
    c.Game_Elements.LoadingScreen = loading->gameObject();
    c.Game_Elements.FillBar = loading->FillBar;
    c.Game_Elements.pecentageText = loading->pecentageText;
    c.Game_Elements.tipTextOnLoading = loading->tipTextOnLoading;
    c.Game_Elements.tips = LoadingScreen::ShippedTips();
    return out;
}

// Makes the file-local countdown available to other screens without the rest of the stunt
// interface. A null countdown is accepted; the objects are then built but wired to nothing.
GameObject* BuildCountdownUi(GameObject* parent, RaceStartCountDown* countdown) { return CountdownUi(parent, countdown); }

}  // namespace orin
