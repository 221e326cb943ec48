#include "content/ui/level_ui_kit.h"

#include "core/delayed_counter.h"
#include "frontend/ui_sound.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "stunt/nitro_manager.h"
#include "stunt/speed_indicator.h"

namespace orin::level_ui {

using ui::Place;

void OnClick(Button* b, std::function<void()> fn) {
    if (b) b->onClick.AddListener(std::move(fn));
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color c, Vec2 anchor,
            Vec2 pos, Vec2 box, TextAnchor align, FontStyle style) {
    Text* t = ui::CreateText(parent, name, text, size, c, align, style, box);
    Place(t->gameObject(), anchor, pos, box);
    t->raycastTarget = false;
    return t;
}

Text* Outlined(Text* t) {
    auto* o = t->gameObject()->AddComponent<Outline>();
    o->effectColor = {0.03f, 0.05f, 0.14f, 0.9f};
    o->effectDistance = {2.5f, -2.5f};
    return t;
}

Text* Titled(GameObject* parent, const std::string& name, const std::string& text, int size, Vec2 pos, Vec2 box) {
    return Outlined(Label(parent, name, text, size, Color::White(), {0.5f, 1}, pos, box));
}

GameObject* Modal(GameObject* canvas, const std::string& name, Vec2 size, GameObject** layerOut, ModalStyle style) {
    Image* back = ui::CreateImage(canvas, name, Sprites::White(), kBackdrop, {1280, 720});
    ui::Stretch(back->gameObject());
    if (style.keepFocus) back->gameObject()->AddComponent<ModalPanel>();
    Image* card = ui::CreatePanel(back->gameObject(), "Card", ui::DefaultTheme().panel, size, 28);
    Place(card->gameObject(), {0.5f, 0.5f}, {0, 0}, size);
    const float band = style.bandHeight;
    Image* strip = ui::CreateImage(card->gameObject(), "Band", Sprites::RoundedRect(28), Color::RGB255(44, 58, 96),
                                   {size.x, band});
    Place(strip->gameObject(), {0.5f, 1}, {0, -band / 2}, {size.x, band});
    strip->raycastTarget = false;
    if (layerOut) *layerOut = back->gameObject();
    back->gameObject()->SetActive(false);
    return card->gameObject();
}

GameObject* ModalLayer(GameObject* canvas, const std::string& name, Vec2 size, GameObject** cardOut, ModalStyle style) {
    GameObject* layer = nullptr;
    GameObject* card = Modal(canvas, name, size, &layer, style);
    if (cardOut) *cardOut = card;
    return layer;
}

Button* ActionButton(GameObject* parent, const std::string& name, const std::string& label, Color c, Vec2 anchor,
                     Vec2 pos, Vec2 size) {
    Button* b = ui::CreateButton(parent, name, label, c, size);
    Place(b->gameObject(), anchor, pos, size);
    b->punchScale = 0.1f;
    return b;
}

PauseMenuParts PauseMenu(GameObject* canvas, const std::vector<MenuEntry>& entries, const PauseMenuStyle& style) {
    PauseMenuParts out;
    out.card = Modal(canvas, style.name, style.size, &out.layer);
    Titled(out.card, "title", "PAUSED", 48, {0, -48}, {480, 70});
    Ref<GameObject> menu(out.layer);
    float y = style.firstButtonY;
    for (const MenuEntry& e : entries) {
        Button* b = ActionButton(out.card, e.name, e.label, e.color, {0.5f, 1}, {0, y}, style.buttonSize);
        if (style.clickSound) OnClick(b, [] { UiSound::Click(); });
        std::function<void()> action = e.onClick;
        if (e.closesMenu)
            OnClick(b, [menu, action] {
                if (menu) menu->SetActive(false);
                if (action) action();
            });
        else if (action)
            OnClick(b, action);
        out.buttons.push_back(b);
        y -= style.buttonStep;
    }
    return out;
}

RewardPanelsParts RewardPanels(GameObject* canvas, std::function<void()> onSkip, std::function<void()> onCollect,
                               const RewardPanelsStyle& style) {
    const auto& th = ui::DefaultTheme();
    RewardPanelsParts out;
    GameObject* card = Modal(canvas, "CountdownForRewardedInterAd", {620, 380}, &out.offer);
    Titled(card, "title", style.offerTitle, 40, {0, -48}, {580, 60});
    out.countdownText = Label(card, "CountdownText", "Ad Starting In 03", 36, kGold, {0.5f, 0.5f}, {0, 10}, {560, 60});
    Button* skip = ActionButton(card, "SkipBtn", "NO THANKS", ui::Shade(th.panelLight, 1.2f), {0.5f, 0}, {0, 60}, {280, 70});
    if (style.clickSound) OnClick(skip, [] { UiSound::Click(); });
    OnClick(skip, std::move(onSkip));

    GameObject* pop = Modal(canvas, "RewardedInterSuccessPopUp", {560, 360}, &out.successPopUp);
    Titled(pop, "title", style.popUpTitle, 42, {0, -48}, {520, 60});
    Image* coin = ui::CreateImage(pop, "Coin", Sprites::Coin(), kGold, {96, 96});
    Place(coin->gameObject(), {0.5f, 0.5f}, {0, 10}, {96, 96});
    if (!style.popUpText.empty())
        Label(pop, "Text", style.popUpText, 28, th.text, {0.5f, 0.5f}, {0, -64}, {500, 44}, TextAnchor::MiddleCenter,
              FontStyle::Normal);
    Button* close = ActionButton(pop, "CloseBtn", "COLLECT", th.success, {0.5f, 0}, {0, 56}, {260, 72});
    if (style.clickSound) OnClick(close, [] { UiSound::Click(); });
    OnClick(close, std::move(onCollect));
    return out;
}

ResultRow ResultButtons(GameObject* card, std::function<void()> onHome, std::function<void()> onRetry,
                        std::function<void()> onNext) {
    const auto& th = ui::DefaultTheme();
    const bool withNext = static_cast<bool>(onNext);
    const Vec2 size{180, 74};
    ResultRow rb;
    rb.home = ActionButton(card, "HomeBtn", "HOME", th.secondary, {0.5f, 0}, {withNext ? -200.0f : -110.0f, 60}, size);
    rb.retry = ActionButton(card, "RetryBtn", "RETRY", th.danger, {0.5f, 0}, {withNext ? 0.0f : 110.0f, 60}, size);
    OnClick(rb.home, std::move(onHome));
    OnClick(rb.retry, std::move(onRetry));
    if (withNext) {
        rb.next = ActionButton(card, "NextBtn", "NEXT", th.success, {0.5f, 0}, {200, 60}, size);
        OnClick(rb.next, std::move(onNext));
    }
    return rb;
}

DrivingControls* DrivingControlsShowingSteer(GameObject* hud) {
    DrivingControls* controls = DrivingControls::Create(hud);
    controls->steerShown = [] {
        CarController* car = VehicleKit::activePlayerVehicle();
        return car ? car->steerInput : 0.0f;
    };
    return controls;
}

CornerButtons PauseAndResetButtons(GameObject* hud, std::function<void()> onReset) {
    const auto& th = ui::DefaultTheme();
    CornerButtons out;
    out.pause = ui::CreateIconButton(hud, "PauseBtn", Sprites::Pause(), th.secondary, 78);
    Place(out.pause->gameObject(), {0, 1}, {62, -58}, {78, 78});
    out.reset = ui::CreateIconButton(hud, "ResetBtn", Sprites::Restart(), th.primary, 78);
    Place(out.reset->gameObject(), {0, 1}, {152, -58}, {78, 78});
    OnClick(out.reset, std::move(onReset));
    return out;
}

void NitroBar(GameObject* hud, DrivingControls* controls) {
    Image* nitroFill = ui::CreateFillBar(hud, "NitroBar", Color::RGB255(40, 190, 255), 1, {200, 26});
    GameObject* barBg = nitroFill->gameObject()->parentObject();
    Place(barBg, {1, 0}, {-150, 420}, {200, 26});
    Label(barBg, "Label", "NITRO", 18, Color::White(), {0.5f, 1}, {0, 14}, {200, 24});
    Image* flare = ui::CreateImage(barBg, "Flare", Sprites::Circle(), Color::RGB255(200, 240, 255, 220), {34, 34});
    Place(flare->gameObject(), {0, 0.5f}, {0, 0}, {34, 34});
    flare->raycastTarget = false;
    flare->gameObject()->SetActive(false);
    if (auto* nm = NitroManager::Instance()) {
        nm->nitroFillBar = nitroFill;
        nm->nitroFillBarFlare = flare->rectTransform();
        if (controls) nm->nitroTriggerBtn = controls->nosButton.get();
    }
}

GameObject* Pill(GameObject* parent, const std::string& name, SpritePtr icon, Vec2 anchor, Vec2 pos, Vec2 size,
                 Text** valueOut) {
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

void Speedometer(GameObject* hud) {
    const auto& th = ui::DefaultTheme();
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
    speed->transform().SetLocalScale({0.34f, 0.34f, 1});
    speed->gameObject()->AddComponent<SpeedIndicator>()->textComponent = speed;
}

Text* ValueRow(GameObject* card, const std::string& label, const std::string& valueName, float y,
               const ValueRowStyle& style) {
    const auto& th = ui::DefaultTheme();
    const float w = style.width;
    Image* row = ui::CreateImage(card, valueName + "Row", Sprites::RoundedRect(16), ui::Shade(th.panel, 0.75f), {w, 54});
    Place(row->gameObject(), {0.5f, 1}, {0, y}, {w, 54});
    row->raycastTarget = false;
    Label(row->gameObject(), "Label", label, 26, th.textMuted, {0, 0.5f}, {150, 0}, {260, 44}, TextAnchor::MiddleLeft);
    if (style.icon) {
        Image* ic = ui::CreateImage(row->gameObject(), "Icon", style.icon, style.iconColor, {36, 36});
        Place(ic->gameObject(), {1, 0.5f}, {-36, 0}, {36, 36});
        ic->raycastTarget = false;
    }
    Text* v = Label(row->gameObject(), valueName, "0", 32, Color::White(), {1, 0.5f}, {-170, 0}, {220, 48},
                    TextAnchor::MiddleRight);
    if (style.counter) {
        auto* dc = v->gameObject()->AddComponent<DelayedCounter>();
        dc->textUi = v;
        dc->countingDelay = style.countingDelay;
    }
    return v;
}

}  // namespace level_ui
