/*
 * Assembles the levels' shared dialogs and rows from a few small helpers. Modal makes a
 * full-screen backdrop with a card on it, and PauseMenu and RewardPanels fill such cards with
 * titles, texts and buttons. Every dialog is created hidden: the layer is what a caller switches
 * on and off, and the card is where content goes. Button behaviour comes from the callbacks passed
 * in, with an optional click sound added ahead of them.
 */
#include "content/ui/level_ui_kit.h"

#include "core/delayed_counter.h"
#include "frontend/ui_sound.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"

namespace orin::level_ui {

using ui::Place;

// Adds to the handlers already there, so one button can have both a click sound and an action. A
// null button is ignored.
void OnClick(Button* b, std::function<void()> fn) {
    if (b) b->onClick.AddListener(std::move(fn));
}

// Text does not take touches, so a label lying over a control does not block it.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color c, Vec2 anchor,
            Vec2 pos, Vec2 box, TextAnchor align, FontStyle style) {
    Text* t = ui::CreateText(parent, name, text, size, c, align, style, box);
    Place(t->gameObject(), anchor, pos, box);
    t->raycastTarget = false;
    return t;
}

// Returns the text it was given so that calls can be chained, as Titled does. Each call adds
// another Outline, so use it once per text.
Text* Outlined(Text* t) {
    auto* o = t->gameObject()->AddComponent<Outline>();
    o->effectColor = {0.03f, 0.05f, 0.14f, 0.9f};
    o->effectDistance = {2.5f, -2.5f};
    return t;
}

// `pos` is measured from the middle of the parent's top edge, so a negative y moves the title
// down.
Text* Titled(GameObject* parent, const std::string& name, const std::string& text, int size, Vec2 pos, Vec2 box) {
    return Outlined(Label(parent, name, text, size, Color::White(), {0.5f, 1}, pos, box));
}

// Returns the card and hands the enclosing layer out through `layerOut`. Keep the layer if the
// dialog is to be shown: it starts inactive, and switching the card alone would leave the backdrop
// as it was.
GameObject* Modal(GameObject* canvas, const std::string& name, Vec2 size, GameObject** layerOut, ModalStyle style) {
    Image* back = ui::CreateImage(canvas, name, Sprites::White(), kBackdrop, {1280, 720});
    ui::Stretch(back->gameObject());
    if (style.keepFocus) back->gameObject()->AddComponent<ModalPanel>();
    Image* card = ui::CreatePanel(back->gameObject(), "Card", ui::DefaultTheme().panel, size, 28);
    Place(card->gameObject(), {0.5f, 0.5f}, {0, 0}, size);
    const float band = style.bandHeight;
    Image* strip = ui::CreateImage(card->gameObject(), "Band", Sprites::RoundedRect(28), Color::RGB255(44, 58, 96),
                                   {size.x, band});
    // The band is placed by its centre, so half its height below the card's top edge makes the two
    // edges meet: a band of 80 sits at -40.
    Place(strip->gameObject(), {0.5f, 1}, {0, -band / 2}, {size.x, band});
    strip->raycastTarget = false;
    if (layerOut) *layerOut = back->gameObject();
    back->gameObject()->SetActive(false);
    return card->gameObject();
}

// The same dialog with the results exchanged, for callers that mainly need to show and hide it.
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

// Stacks the entries downwards in list order. With a first button at -150 and a step of 90, three
// entries land at -150, -240 and -330; the card's size does not adapt, so style.size must leave
// room for them.
PauseMenuParts PauseMenu(GameObject* canvas, const std::vector<MenuEntry>& entries, const PauseMenuStyle& style) {
    PauseMenuParts out;
    out.card = Modal(canvas, style.name, style.size, &out.layer);
    Titled(out.card, "title", "PAUSED", 48, {0, -48}, {480, 70});
    // The click handlers outlive this call, so they hold a Ref and test it before hiding the menu.
    Ref<GameObject> menu(out.layer);
    float y = style.firstButtonY;
    for (const MenuEntry& e : entries) {
        Button* b = ActionButton(out.card, e.name, e.label, e.color, {0.5f, 1}, {0, y}, style.buttonSize);
        if (style.clickSound) OnClick(b, [] { UiSound::Click(); });
        std::function<void()> action = e.onClick;
        // The menu is hidden before the action runs, so the action can open another screen or the
        // menu again without it being closed afterwards. An entry that closes the menu needs no
        // action; one with neither gets at most the click sound.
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

// Makes two separate hidden dialogs, the countdown offer and the reward message. The buttons here
// do not hide either of them, so showing, closing and updating the countdown text are left to the
// caller and its callbacks.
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
    // An empty text adds no label, leaving just the coin between title and button.
    if (!style.popUpText.empty())
        Label(pop, "Text", style.popUpText, 28, th.text, {0.5f, 0.5f}, {0, -64}, {500, 44}, TextAnchor::MiddleCenter,
              FontStyle::Normal);
    Button* close = ActionButton(pop, "CloseBtn", "COLLECT", th.success, {0.5f, 0}, {0, 56}, {260, 72});
    if (style.clickSound) OnClick(close, [] { UiSound::Click(); });
    OnClick(close, std::move(onCollect));
    return out;
}

// Returns the value's text, named `valueName`, for the caller to fill; the row around it gets the
// same name with "Row" added.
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
    // The value ends 60 from the right edge and the icon begins at 54, so they do not touch. The
    // place is the same without an icon, which keeps numbers lined up across rows. Label and value
    // take 280 from either side, so a row narrower than 560 makes their boxes overlap.
    Text* v = Label(row->gameObject(), valueName, "0", 32, Color::White(), {1, 0.5f}, {-170, 0}, {220, 48},
                    TextAnchor::MiddleRight);
    // The counter component is tied to this same text, so a row that uses it has its number
    // written by the counter.
    if (style.counter) {
        auto* dc = v->gameObject()->AddComponent<DelayedCounter>();
        dc->textUi = v;
        dc->countingDelay = style.countingDelay;
    }
    return v;
}

}  // namespace level_ui
