#include "platform/sdk/ad_views.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"

namespace orin::sdk::detail {

namespace {
constexpr int kOverlayOrder = 30000;  // above every screen of the game

struct Creative {
    const char* title;
    const char* line;
    Color band;
    SpritePtr (*icon)();
};
Creative CreativeFor(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return {"WATCH & EARN", "Stay to the end to get your reward", Color::RGB255(46, 196, 120), &Sprites::Coin};
        case AdFormat::AppOpen:
            return {"WELCOME BACK", "Your garage missed you", Color::RGB255(17, 138, 178), &Sprites::SteeringWheel};
        default:
            return {"MEGA RAMP PACK", "New stunt levels every week", Color::RGB255(255, 159, 28), &Sprites::Star};
    }
}

GameObject* OverlayCanvas(const std::string& name, int order) {
    GameObject* root = ui::CreateCanvas(name, order);
    root->GetComponent<Canvas>()->alwaysInteractive = true;
    GameObject::DontDestroyOnLoad(root);
    return root;
}

std::string CountdownText(const FullScreenAdView& v) {
    int secs = static_cast<int>(std::ceil(v.remainingSeconds));
    if (v.format == AdFormat::Rewarded) return v.rewardEarned ? "Reward earned" : "Reward in " + std::to_string(secs);
    return v.closeButtonVisible ? "" : "Close in " + std::to_string(secs);
}
}  // namespace

GameObject* BuildFullScreenAd(const FullScreenAdView& view, const std::string& networkName, std::function<void()> onClose) {
    const auto& th = ui::DefaultTheme();
    GameObject* root = OverlayCanvas("AdOverlay", kOverlayOrder);
    // The backdrop takes every tap: nothing of the game can be pressed under the ad.
    Image* back = ui::CreateImage(root, "Backdrop", Sprites::White(), Color::RGB255(6, 8, 16, 240), {1280, 720});
    ui::Stretch(back->gameObject());

    Creative c = CreativeFor(view.format);
    Image* card = ui::CreatePanel(root, "Card", th.panel, {900, 500});
    GameObject* cardGo = card->gameObject();
    // The creative: a coloured hero with a big icon, the headline and a line below it.
    Image* hero = ui::CreateImage(cardGo, "Hero", Sprites::RoundedRect(14), c.band, {860, 220});
    ui::Place(hero->gameObject(), {0.5f, 1}, {0, -130}, {860, 220});
    Image* gloss = ui::CreateImage(hero->gameObject(), "Gloss", Sprites::Gradient(), Color(1, 1, 1, 0.25f), {860, 110});
    ui::Place(gloss->gameObject(), {0.5f, 1}, {0, -55}, {860, 110});
    Image* icon = ui::CreateImage(hero->gameObject(), "Icon", c.icon(), Color::White(), {150, 150});
    ui::Place(icon->gameObject(), {0.5f, 0.5f}, {0, -5}, {150, 150});
    icon->preserveAspect = true;
    Text* tag = ui::CreateText(hero->gameObject(), "Sponsored", "AD", 22, th.textDark, TextAnchor::MiddleCenter,
                               FontStyle::Bold, {60, 30});
    ui::Place(tag->gameObject(), {0, 1}, {44, -26}, {60, 30});
    Text* title = ui::CreateText(cardGo, "Title", c.title, 56, Color::White(), TextAnchor::MiddleCenter,
                                 FontStyle::Bold, {820, 76});
    ui::Place(title->gameObject(), {0.5f, 0}, {0, 180}, {820, 76});
    Text* line = ui::CreateText(cardGo, "Line", c.line, 28, th.text, TextAnchor::MiddleCenter, FontStyle::Normal,
                                {820, 44});
    ui::Place(line->gameObject(), {0.5f, 0}, {0, 118}, {820, 44});
    Text* from = ui::CreateText(cardGo, "Network", networkName + (view.placement.empty() ? "" : "  \xc2\xb7  " + view.placement),
                                18, th.textMuted, TextAnchor::MiddleCenter, FontStyle::Normal, {820, 30});
    ui::Place(from->gameObject(), {0.5f, 0}, {0, 40}, {820, 30});
    for (Image* i : {hero, gloss, icon}) i->raycastTarget = false;
    for (Text* t : {tag, title, line, from}) t->raycastTarget = false;

    Text* countdown = ui::CreateText(hero->gameObject(), "Countdown", CountdownText(view), 24, Color::White(),
                                     TextAnchor::MiddleRight, FontStyle::Bold, {300, 40});
    ui::Place(countdown->gameObject(), {1, 1}, {-180, -28}, {300, 40});
    countdown->raycastTarget = false;

    Button* close = ui::CreateIconButton(cardGo, "CloseButton", Sprites::Cross(), th.danger, 64);
    ui::Place(close->gameObject(), {1, 1}, {-40, -40}, {64, 64});
    close->onClick.AddListener([onClose] {
        if (onClose) onClose();
    });
    close->gameObject()->SetActive(view.closeButtonVisible);
    return root;
}

void UpdateFullScreenAd(GameObject* root, const FullScreenAdView& view) {
    if (!root) return;
    if (Transform* t = root->transform().Find("Card/Hero/Countdown"))
        if (auto* label = t->gameObject()->GetComponent<Text>()) label->text = CountdownText(view);
    if (Transform* t = root->transform().Find("Card/CloseButton"))
        if (t->gameObject()->activeSelf() != view.closeButtonVisible) t->gameObject()->SetActive(view.closeButtonVisible);
}

GameObject* BuildBannerView(AdFormat format, AdPosition position, const std::string& networkName) {
    const auto& th = ui::DefaultTheme();
    bool rect = format == AdFormat::MRec;
    GameObject* root = OverlayCanvas(rect ? "AdRectangle" : "AdBanner", kOverlayOrder - 1);
    Vec2 size = rect ? Vec2{300, 250} : Vec2{1280, 90};
    Image* strip = ui::CreateImage(root, "Ad", Sprites::White(), Color::RGB255(245, 246, 250), size);
    if (rect) {
        ui::Place(strip->gameObject(), {0, 0}, {150 + 8, 125 + 8}, size);
    } else {
        bool top = position == AdPosition::Top;
        ui::Place(strip->gameObject(), {0.5f, top ? 1.0f : 0.0f}, {0, top ? -36.0f : 36.0f}, size);
        ui::Stretch(strip->gameObject(), 0, 0, 0, 0);
        auto* rt = ui::Rt(strip->gameObject());
        rt->anchorMin = {0, top ? 1.0f : 0.0f};
        rt->anchorMax = {1, top ? 1.0f : 0.0f};
        rt->pivot = {0.5f, top ? 1.0f : 0.0f};
        rt->sizeDelta = {0, size.y};
        rt->anchoredPosition = {0, 0};
    }
    strip->raycastTarget = false;
    Text* text = ui::CreateText(strip->gameObject(), "Text",
                                rect ? "<b>ORIN STUNTS</b>\nTry the new\nmega ramps!" : "<b>AD</b>  Orin Stunts: new cars every week",
                                rect ? 28 : 24, th.textDark, TextAnchor::MiddleCenter, FontStyle::Normal,
                                rect ? Vec2{280, 200} : Vec2{1000, 60});
    text->raycastTarget = false;
    Text* from = ui::CreateText(strip->gameObject(), "Network", networkName, 14, th.textMuted,
                                TextAnchor::LowerRight, FontStyle::Normal, {260, 20});
    ui::Place(from->gameObject(), {1, 0}, {-136, 12}, {260, 20});
    from->raycastTarget = false;
    return root;
}

}  // namespace orin::sdk::detail
