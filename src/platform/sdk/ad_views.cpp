/*
 * Builds the UI objects for the network's ads and keeps a full-screen one up to date.
 * BuildFullScreenAd and BuildBannerView each make their own canvas, pick a campaign from the ad's
 * format and number, and have Paint draw its picture from plain shapes at the size of the frame.
 * No state is kept here: the caller holds the returned root and passes it to UpdateFullScreenAd
 * with a newer view. That update finds the changing parts by object name, so the names given while
 * building must match the paths used while updating.
 */
#include "platform/sdk/ad_views.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"

namespace orin::sdk::detail {

namespace {
constexpr int kOverlayOrder = 30000;  // above every screen of the game

// The stand-in networks' house campaigns: made-up games with a picture drawn from UI shapes.
enum class Picture { Ramp, Boat, Plane };
// The colours serve the layout as well as the picture: skyBottom also fills the frame behind the
// picture, and accent also colours the call-to-action pill. ground is the ramp and decks, the sea
// or the hills, depending on picture.
struct Campaign {
    const char* title;
    const char* tagline;
    const char* action;
    Color skyTop, skyBottom, ground, accent;
    Picture picture;
};
// The order matters, because CampaignFor starts from fixed positions in this table. Adding,
// removing or moving an entry changes which campaign an ad id is paired with.
const Campaign kCampaigns[] = {
    {"MEGA RAMP PACK", "40 new stunt levels. Fly higher!", "PLAY NOW", Color::RGB255(64, 156, 255),
     Color::RGB255(170, 220, 255), Color::RGB255(255, 159, 28), Color::RGB255(255, 214, 10), Picture::Ramp},
    {"TURBO TIDES", "Race jet boats across wild waves", "INSTALL", Color::RGB255(0, 119, 182),
     Color::RGB255(144, 224, 239), Color::RGB255(3, 4, 94), Color::RGB255(255, 99, 72), Picture::Boat},
    {"SKY HOPPER", "Loop, dive and dodge the clouds", "FREE GAME", Color::RGB255(255, 140, 105),
     Color::RGB255(255, 214, 165), Color::RGB255(106, 76, 147), Color::RGB255(46, 196, 120), Picture::Plane},
};
// A format starts at its own entry and variant steps on from there, wrapping at the end. Banners,
// rectangles and interstitials share start 2, so an interstitial with ad id 5 gets (2 + 5) % 3 =
// 1, the boat game. The modulo keeps the index in range for every variant as long as the table is
// not empty.
const Campaign& CampaignFor(AdFormat f, uint64_t variant) {
    size_t n = std::size(kCampaigns);
    size_t base = f == AdFormat::Rewarded ? 0 : f == AdFormat::AppOpen ? 1 : 2;
    return kCampaigns[(base + variant) % n];
}

// The root is kept through scene changes, so an ad stays up while the game loads another scene.
// The price is that a scene change will not clean it up: whoever holds the returned root has to
// destroy it.
GameObject* OverlayCanvas(const std::string& name, int order) {
    GameObject* root = ui::CreateCanvas(name, order);
    root->GetComponent<Canvas>()->alwaysInteractive = true;
    GameObject::DontDestroyOnLoad(root);
    return root;
}

// anchor is a fraction of the parent and pos an offset from that point to the shape's centre.
// Siblings draw in creation order, so a shape made later covers one made earlier; reordering calls
// changes the picture.
Image* Shape(GameObject* parent, const char* name, SpritePtr sprite, Color c, Vec2 anchor, Vec2 pos, Vec2 size,
             float degrees = 0) {
    Image* i = ui::CreateImage(parent, name, std::move(sprite), c, size);
    ui::Place(i->gameObject(), anchor, pos, size);
    if (degrees != 0) i->gameObject()->transform().SetLocalEulerAngles({0, 0, degrees});
    // Shapes let taps through to whatever lies behind them, which in a full-screen ad is the
    // backdrop.
    i->raycastTarget = false;
    return i;
}

// A picture of the campaign's game inside `frame` (clipped to it), laid out on its size.
void Paint(GameObject* frame, Vec2 size, const Campaign& c) {
    // Several shapes are meant to run past the frame, such as the hills and the outer ends of the
    // decks; without the mask they would spill over the card or banner.
    frame->AddComponent<RectMask>();
    // Everything is a fraction of w or h, so one drawing serves the 900 by 340 hero, the 300 by
    // 150 rectangle and the 72 by 72 icon. Round things take both sides from h to stay round: the
    // ramp scene's sun is 108.8 across in the hero and about 23 in the icon.
    const float w = size.x, h = size.y;
    Shape(frame, "Sky", Sprites::White(), c.skyBottom, {0.5f, 0.5f}, {0, 0}, size);
    // Centred 0.3 h below the top edge and 0.6 h high, the gradient covers the upper 60 percent
    // and leaves the plain skyBottom showing beneath it.
    Image* top = Shape(frame, "SkyTop", Sprites::Gradient(), c.skyTop, {0.5f, 1}, {0, -h * 0.3f}, {w, h * 0.6f});
    (void)top;
    const Color white = Color::White();
    switch (c.picture) {
        case Picture::Ramp: {
            Shape(frame, "Sun", Sprites::Circle(), Color::RGB255(255, 236, 140), {0.85f, 0.75f}, {0, 0}, {h * 0.32f, h * 0.32f});
            Shape(frame, "Sea", Sprites::White(), Color::RGB255(30, 110, 200), {0.5f, 0}, {0, h * 0.1f}, {w, h * 0.2f});
            // The ramp, the gap and the landing deck, with a car in the air between them.
            Shape(frame, "Deck", Sprites::White(), c.ground, {0, 0}, {w * 0.16f, h * 0.26f}, {w * 0.34f, h * 0.1f});
            Shape(frame, "Ramp", Sprites::White(), c.ground, {0, 0}, {w * 0.36f, h * 0.33f}, {w * 0.16f, h * 0.06f}, 24);
            // At w = 900 the deck ends at 297 and the landing starts at 639, with the car centred
            // at 486 over the gap. Deck and landing each overshoot the frame's side by 0.01 w, so
            // no sliver of sky shows there.
            Shape(frame, "Landing", Sprites::White(), c.ground, {1, 0}, {-w * 0.14f, h * 0.26f}, {w * 0.3f, h * 0.1f});
            // The cabin and wheels are children of the car body, so they take on its tilt and
            // their anchors are fractions of the body, not of the frame.
            GameObject* car = Shape(frame, "Car", Sprites::RoundedRect(6), Color::RGB255(230, 57, 70), {0.5f, 0.5f},
                                    {w * 0.04f, h * 0.16f}, {h * 0.36f, h * 0.13f}, -12)->gameObject();
            Shape(car, "Cabin", Sprites::RoundedRect(6), Color::RGB255(40, 44, 60), {0.5f, 1}, {-h * 0.02f, h * 0.02f},
                  {h * 0.18f, h * 0.09f});
            Shape(car, "WheelA", Sprites::Circle(), Color::RGB255(25, 25, 30), {0.2f, 0}, {0, 0}, {h * 0.09f, h * 0.09f});
            Shape(car, "WheelB", Sprites::Circle(), Color::RGB255(25, 25, 30), {0.8f, 0}, {0, 0}, {h * 0.09f, h * 0.09f});
            Shape(frame, "Star", Sprites::Star(), c.accent, {0.62f, 0.82f}, {0, 0}, {h * 0.2f, h * 0.2f}, 12);
            break;
        }
        case Picture::Boat: {
            Shape(frame, "Sun", Sprites::Circle(), Color::RGB255(255, 244, 200), {0.15f, 0.78f}, {0, 0}, {h * 0.26f, h * 0.26f});
            // The circles are 0.15 w apart but 0.2 w wide, so they overlap into a continuous row
            // from 0.08 w to 0.98 w. They reach 0.35 h, and the sea drawn next hides them up to
            // 0.24 h, leaving just the crests visible.
            for (int i = 0; i < 7; ++i)
                Shape(frame, "Wave", Sprites::Circle(), Color::RGB255(0, 150, 199), {0, 0},
                      {w * (0.08f + 0.15f * static_cast<float>(i)), h * 0.2f}, {w * 0.2f, h * 0.3f});
            Shape(frame, "Sea", Sprites::White(), c.ground, {0.5f, 0}, {0, h * 0.12f}, {w, h * 0.24f});
            GameObject* boat = Shape(frame, "Boat", Sprites::RoundedRect(10), white, {0.55f, 0.42f}, {0, 0},
                                     {h * 0.55f, h * 0.14f}, 8)->gameObject();
            Shape(boat, "Stripe", Sprites::White(), c.accent, {0.5f, 0.4f}, {0, 0}, {h * 0.5f, h * 0.04f});
            Shape(boat, "Screen", Sprites::RoundedRect(4), Color::RGB255(40, 60, 90), {0.65f, 1}, {0, h * 0.04f},
                  {h * 0.12f, h * 0.08f}, -20);
            // A trail running left from the stern: each puff is 0.08 h further back and smaller,
            // from 0.1 h down to 0.055 h, and every second one is raised by 0.03 h.
            for (int i = 0; i < 4; ++i)
                Shape(frame, "Spray", Sprites::Circle(), Color(1, 1, 1, 0.85f), {0.3f, 0.36f},
                      {-h * 0.08f * static_cast<float>(i), h * 0.03f * static_cast<float>(i % 2)},
                      {h * (0.1f - 0.015f * static_cast<float>(i)), h * (0.1f - 0.015f * static_cast<float>(i))});
            break;
        }
        case Picture::Plane: {
            for (int i = 0; i < 3; ++i) {
                // Gives clouds at x 0.2, 0.5 and 0.8, with the middle one higher, at y 0.52
                // instead of 0.3. Each cloud is two circles on a rounded base.
                float x = 0.2f + 0.3f * static_cast<float>(i), y = 0.3f + 0.22f * static_cast<float>(i % 2);
                Shape(frame, "Cloud", Sprites::Circle(), white, {x, y}, {0, 0}, {h * 0.22f, h * 0.22f});
                Shape(frame, "Cloud", Sprites::Circle(), white, {x, y}, {h * 0.14f, -h * 0.03f}, {h * 0.17f, h * 0.17f});
                Shape(frame, "Cloud", Sprites::RoundedRect(12), white, {x, y}, {h * 0.06f, -h * 0.07f}, {h * 0.38f, h * 0.1f});
            }
            // The hills are wide ellipses centred near the bottom edge, so roughly their upper
            // halves show and the mask cuts off the rest.
            Shape(frame, "Hills", Sprites::Circle(), c.ground, {0.3f, 0}, {0, h * 0.02f}, {w * 0.8f, h * 0.7f});
            Shape(frame, "Hills2", Sprites::Circle(), ui::Shade(c.ground, 0.8f), {0.85f, 0}, {0, -h * 0.04f}, {w * 0.7f, h * 0.6f});
            GameObject* plane = Shape(frame, "Plane", Sprites::RoundedRect(12), c.accent, {0.58f, 0.62f}, {0, 0},
                                      {h * 0.5f, h * 0.12f}, 14)->gameObject();
            Shape(plane, "Wing", Sprites::RoundedRect(6), ui::Shade(c.accent, 0.75f), {0.5f, 0.5f}, {0, 0}, {h * 0.14f, h * 0.36f});
            Shape(plane, "Tail", Sprites::RoundedRect(4), ui::Shade(c.accent, 0.75f), {0, 0.5f}, {h * 0.02f, h * 0.06f},
                  {h * 0.08f, h * 0.14f});
            Shape(plane, "Prop", Sprites::White(), Color::RGB255(50, 50, 50), {1, 0.5f}, {h * 0.01f, 0}, {h * 0.02f, h * 0.16f});
            break;
        }
    }
}

// Like Shape, a label ignores taps. box is both the text's layout area and its placed size, so the
// alignment in anchor works within it, while anchorPoint places the box in the parent.
Text* Label(GameObject* parent, const char* name, const std::string& text, int size, Color color, TextAnchor anchor,
            FontStyle style, Vec2 anchorPoint, Vec2 pos, Vec2 box) {
    Text* t = ui::CreateText(parent, name, text, size, color, anchor, style, box);
    ui::Place(t->gameObject(), anchorPoint, pos, box);
    t->raycastTarget = false;
    return t;
}

// A call-to-action pill (decoration: the ad itself is not clickable here).
void ActionPill(GameObject* parent, const char* text, Color color, Vec2 anchor, Vec2 pos, Vec2 size, int fontSize) {
    // A corner radius of half the height gives fully round ends, and the sliced type keeps them
    // from stretching with the width.
    Image* pill = Shape(parent, "Action", Sprites::RoundedRect(size.y * 0.5f), color, anchor, pos, size);
    pill->type = Image::Type::Sliced;
    Label(pill->gameObject(), "Text", text, fontSize, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold,
          {0.5f, 0.5f}, {0, 0}, size);
}

void AdBadge(GameObject* parent, Vec2 anchor, Vec2 pos) {
    Image* badge = Shape(parent, "Sponsored", Sprites::RoundedRect(6), Color::RGB255(255, 214, 10), anchor, pos, {44, 24});
    badge->type = Image::Type::Sliced;
    Label(badge->gameObject(), "Text", "Ad", 16, Color::RGB255(20, 20, 30), TextAnchor::MiddleCenter, FontStyle::Bold,
          {0.5f, 0.5f}, {0, 0}, {44, 24});
}

std::string CountdownText(const FullScreenAdView& v) {
    // Rounding up means 4.2 seconds left reads as 5, and 0 appears only once the time has run out.
    int secs = static_cast<int>(std::ceil(v.remainingSeconds));
    // A rewarded ad goes by rewardEarned alone, while the other formats drop their text as soon as
    // the close button is visible.
    if (v.format == AdFormat::Rewarded) return v.rewardEarned ? "Reward earned!" : "Reward in " + std::to_string(secs) + " s";
    return v.closeButtonVisible ? "" : "Close in " + std::to_string(secs);
}
std::string SkipText(const FullScreenAdView& v) {
    if (v.format != AdFormat::Rewarded) return "";
    return v.rewardEarned ? "" : "Close now and the reward is lost";
}
float Progress(const FullScreenAdView& v) {
    // An ad with no countdown counts as fully played, which also avoids dividing by zero.
    // Otherwise 7.5 of 10 seconds left gives 0.25, and the clamp holds the bar within its track if
    // the remaining time strays outside the range.
    if (v.totalSeconds <= 0) return 1;
    return std::clamp(static_cast<float>(1.0 - v.remainingSeconds / v.totalSeconds), 0.0f, 1.0f);
}
}  // namespace

// Creates the parts for the view's state at this moment; later changes go through
// UpdateFullScreenAd. Canvas order and the backdrop put the ad between the player and the game,
// and onClose is the only way a tap here reports back.
GameObject* BuildFullScreenAd(const FullScreenAdView& view, const std::string& networkName, std::function<void()> onClose) {
    const auto& th = ui::DefaultTheme();
    GameObject* root = OverlayCanvas("AdOverlay", kOverlayOrder);
    // The backdrop takes every tap: nothing of the game can be pressed under the ad.
    Image* back = ui::CreateImage(root, "Backdrop", Sprites::White(), Color::RGB255(6, 8, 16, 240), {1280, 720});
    ui::Stretch(back->gameObject());

    const Campaign& c = CampaignFor(view.format, view.adId);
    Image* card = ui::CreatePanel(root, "Card", th.panel, {940, 560});
    GameObject* cardGo = card->gameObject();
    // The creative: the game's picture, its name, a line and the call to action.
    Image* hero = Shape(cardGo, "Hero", Sprites::White(), c.skyBottom, {0.5f, 1}, {0, -180}, {900, 340});
    Paint(hero->gameObject(), {900, 340}, c);
    AdBadge(hero->gameObject(), {0, 1}, {40, -24});
    Label(cardGo, "Title", c.title, 54, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold, {0.5f, 0}, {-90, 150},
          {640, 70});
    Label(cardGo, "Line", c.tagline, 26, th.text, TextAnchor::MiddleCenter, FontStyle::Normal, {0.5f, 0}, {-90, 100},
          {640, 40});
    ActionPill(cardGo, c.action, c.accent, {1, 0}, {-150, 125}, {220, 70}, 28);
    // The two escaped bytes are a middle dot in UTF-8, set between network and placement; with an
    // empty placement the network name stands alone.
    Label(cardGo, "Network", networkName + (view.placement.empty() ? "" : "  \xc2\xb7  " + view.placement), 16,
          th.textMuted, TextAnchor::MiddleCenter, FontStyle::Normal, {0.5f, 0}, {0, 24}, {860, 26});

    // Time left (and for a rewarded video, how far it has played).
    Image* pill = Shape(hero->gameObject(), "CountdownBack", Sprites::RoundedRect(18), Color(0, 0, 0, 0.55f), {1, 1},
                        {-140, -30}, {230, 40});
    pill->type = Image::Type::Sliced;
    Label(hero->gameObject(), "Countdown", CountdownText(view), 22, Color::White(), TextAnchor::MiddleCenter,
          FontStyle::Bold, {1, 1}, {-140, -30}, {230, 40});
    // Only rewarded ads get the bar and the note, so UpdateFullScreenAd must cope with their
    // absence. The hero ends 350 below the card's top, and the 12-high bar centred at 356 sits
    // flush beneath it.
    if (view.format == AdFormat::Rewarded) {
        Image* track = Shape(cardGo, "Progress", Sprites::White(), Color(1, 1, 1, 0.15f), {0.5f, 1}, {0, -356}, {900, 12});
        Image* fill = Shape(track->gameObject(), "Fill", Sprites::White(), Color::RGB255(46, 196, 120), {0.5f, 0.5f},
                            {0, 0}, {900, 12});
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->fillAmount = Progress(view);
        Label(cardGo, "SkipNote", SkipText(view), 16, th.textMuted, TextAnchor::MiddleLeft, FontStyle::Normal, {0, 1},
              {270, -374}, {500, 22});
    }

    // The button is built even while it must stay hidden, so the update only has to switch it on.
    // It comes after the hero in the card and therefore draws over its corner.
    Button* close = ui::CreateIconButton(cardGo, "CloseButton", Sprites::Cross(), th.danger, 60);
    ui::Place(close->gameObject(), {1, 1}, {-6, -6}, {60, 60});
    // The callback is copied into the listener because the button outlives this call. Whatever
    // onClose refers to must live as long as the button does.
    close->onClick.AddListener([onClose] {
        if (onClose) onClose();
    });
    close->gameObject()->SetActive(view.closeButtonVisible);
    return root;
}

// Safe to call without an overlay: a null root does nothing, and a part that is not found is
// skipped. That also means a renamed object stops updating without any error, so change the names
// and these paths together.
void UpdateFullScreenAd(GameObject* root, const FullScreenAdView& view) {
    if (!root) return;
    if (Transform* t = root->transform().Find("Card/Hero/Countdown"))
        if (auto* label = t->gameObject()->GetComponent<Text>()) label->text = CountdownText(view);
    if (Transform* t = root->transform().Find("Card/Progress/Fill"))
        if (auto* fill = t->gameObject()->GetComponent<Image>()) fill->SetFillAmount(Progress(view));
    if (Transform* t = root->transform().Find("Card/SkipNote"))
        if (auto* label = t->gameObject()->GetComponent<Text>()) label->text = SkipText(view);
    // The button starts hidden, so this depends on Find returning inactive children too. SetActive
    // is called only when the state differs, not on every update.
    if (Transform* t = root->transform().Find("Card/CloseButton"))
        if (t->gameObject()->activeSelf() != view.closeButtonVisible) t->gameObject()->SetActive(view.closeButtonVisible);
}

// position matters only for a strip, where anything but Top means the bottom edge; a rectangle
// keeps its fixed corner. variant selects the campaign, so a new value needs a newly built view.
GameObject* BuildBannerView(AdFormat format, AdPosition position, const std::string& networkName, uint64_t variant) {
    const auto& th = ui::DefaultTheme();
    bool rect = format == AdFormat::MRec;
    const Campaign& c = CampaignFor(format, variant);
    // One order below the full-screen overlay, so an interstitial covers a banner that is still
    // showing.
    GameObject* root = OverlayCanvas(rect ? "AdRectangle" : "AdBanner", kOverlayOrder - 1);
    Vec2 size = rect ? Vec2{300, 250} : Vec2{1280, 90};
    Image* strip = ui::CreateImage(root, "Ad", Sprites::White(), Color::RGB255(245, 246, 250), size);
    // Nothing in a banner or rectangle takes taps, so the game beneath stays playable.
    strip->raycastTarget = false;
    GameObject* s = strip->gameObject();
    if (rect) {
        // Bottom-left, clear of the banner strip along the bottom.
        ui::Place(s, {0, 0}, {150 + 8, 125 + 108}, size);
        // The picture fills the upper 150 of the 250 units, leaving 100 for text. There the title
        // spans 8 to 184 across and the pill 194 to 294, so a wider title box would run under the
        // pill.
        Image* pic = Shape(s, "Picture", Sprites::White(), c.skyBottom, {0.5f, 1}, {0, -75}, {300, 150});
        Paint(pic->gameObject(), {300, 150}, c);
        AdBadge(pic->gameObject(), {0, 1}, {28, -16});
        Label(s, "Title", c.title, 19, th.textDark, TextAnchor::MiddleLeft, FontStyle::Bold, {0, 0}, {96, 72},
              {176, 32});
        Label(s, "Text", c.tagline, 13, th.textMuted, TextAnchor::UpperLeft, FontStyle::Normal, {0, 0}, {96, 38},
              {176, 36});
        ActionPill(s, c.action, c.accent, {1, 0}, {-56, 52}, {100, 40}, 15);
    } else {
        bool top = position == AdPosition::Top;
        auto* rt = ui::Rt(s);
        // Anchors from 0 to 1 across with a sizeDelta width of 0 stretch the strip over the full
        // canvas, replacing the 1280 given at creation. Vertically the anchors and pivot share one
        // edge, so the 90 units of height grow inward from the top or bottom.
        rt->anchorMin = {0, top ? 1.0f : 0.0f};
        rt->anchorMax = {1, top ? 1.0f : 0.0f};
        rt->pivot = {0.5f, top ? 1.0f : 0.0f};
        rt->sizeDelta = {0, size.y};
        rt->anchoredPosition = {0, 0};
        // Icon, name and line, and the call to action: centred in a 728-wide slot like a phone banner.
        GameObject* slot = ui::CreateObject(s, "Slot", {728, 90});
        ui::Place(slot, {0.5f, 0.5f}, {0, 0}, {728, 90});
        // The icon spans 8 to 80 of the slot, the texts 100 to 500 and the pill 573 to 723; keep
        // these ranges apart when changing a size.
        Image* icon = Shape(slot, "Icon", Sprites::White(), c.skyBottom, {0, 0.5f}, {44, 0}, {72, 72});
        Paint(icon->gameObject(), {72, 72}, c);
        Label(slot, "Title", c.title, 26, th.textDark, TextAnchor::MiddleLeft, FontStyle::Bold, {0, 0.5f}, {300, 16},
              {400, 34});
        Label(slot, "Text", c.tagline, 18, th.textMuted, TextAnchor::MiddleLeft, FontStyle::Normal, {0, 0.5f},
              {300, -18}, {400, 28});
        ActionPill(slot, c.action, c.accent, {1, 0.5f}, {-80, 0}, {150, 52}, 20);
        AdBadge(slot, {0, 1}, {26, -10});
    }
    Text* from = ui::CreateText(s, "Network", networkName, 12, th.textMuted, TextAnchor::LowerRight, FontStyle::Normal,
                                {260, 18});
    // Placed on the strip rather than the slot, so on a wide screen the name stays in the outer
    // corner. Half of 260 plus a margin of 6 gives the offset of 136.
    ui::Place(from->gameObject(), {1, 0}, {-136, 10}, {260, 18});
    from->raycastTarget = false;
    return root;
}

}  // namespace orin::sdk::detail
