/*
 * Assembles ready-made UI controls out of game objects, images, texts and behaviour components.
 * The larger builders rest on the small ones: CreateObject makes a node, CreateImage and
 * CreateText put a graphic on it, Place and Stretch set its rectangle, and a behaviour component
 * is added and wired to those parts. Colours and sizes come from the caller or from the shared
 * theme, which is read at the moment of building.
 */
#include "platform/ui/ui_builder.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_hint.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/shadow.h"
#include "platform/ui/slider.h"
#include "platform/ui/soft_shadow.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"

namespace orin::ui {

// Hands out the one theme by mutable reference. Builders copy values out of it, so a change
// affects controls built afterwards and not those already made.
Theme& DefaultTheme() {
    static Theme t;
    return t;
}

// Up to 1, f scales RGB towards black; from 1 to 2 it covers that share of the way to white. With
// f = 1.25 a channel of 0.4 becomes 0.4 + 0.6 * 0.25 = 0.55. Alpha is kept. Keep f within 0 to 2,
// or channels leave the range 0 to 1.
Color Shade(const Color& c, float f) {
    if (f <= 1.0f) return {c.r * f, c.g * f, c.b * f, c.a};
    float k = f - 1.0f;  // towards white
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

GameObject* CreateCanvas(const std::string& name, int sortingOrder, Vec2 reference) {
    GameObject* go = GameObject::Create(name);
    EnsureRectTransform(go);
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->referenceResolution = reference;
    EventSystem::Ensure();
    return go;
}

GameObject* CreateObject(GameObject* parent, const std::string& name, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = EnsureRectTransform(go);
    rt->sizeDelta = size;
    return go;
}

RectTransform* Rt(GameObject* go) { return EnsureRectTransform(go); }

void Place(GameObject* go, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    Rt(go)->Place(anchor, position, size, pivot);
}

void Stretch(GameObject* go, float l, float b, float r, float t) {
    auto* rt = Rt(go);
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
    rt->Stretch(l, b, r, t);
}

Image* CreateImage(GameObject* parent, const std::string& name, SpritePtr sprite, Color color, Vec2 size) {
    GameObject* go = CreateObject(parent, name, size);
    auto* img = go->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    // Tests img->sprite because the parameter has been moved from. A sprite with a border is drawn
    // sliced, which keeps its corners undistorted when stretched.
    if (img->sprite && img->sprite->hasBorder()) img->type = Image::Type::Sliced;
    return img;
}

Image* CreatePanel(GameObject* parent, const std::string& name, Color color, Vec2 size, float radius, bool shadow) {
    // Any negative radius asks for the theme's, while 0 is kept as given. The shadow gets the same
    // r so that its outline follows the panel.
    float r = radius < 0 ? DefaultTheme().radius : radius;
    Image* img = CreateImage(parent, name, Sprites::RoundedRect(r), color, size);
    if (shadow) {
        auto* s = img->gameObject()->AddComponent<SoftShadow>();
        s->radius = r;
        s->blur = 14;
        s->offset = {0, -8};
        s->color = {0, 0, 0, 0.45f};
    }
    return img;
}

Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Color color,
                 TextAnchor alignment, FontStyle style, Vec2 size) {
    GameObject* go = CreateObject(parent, name, size);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->fontStyle = style;
    // White sums to 3 and gets the shadow; a grey of 0.6 sums to 1.8 and does not. Recolouring the
    // text later neither adds nor removes it.
    if (style == FontStyle::Bold && color.r + color.g + color.b > 2.0f) {
        // Light bold labels get a drop shadow so they read on any colour.
        auto* sh = go->AddComponent<Shadow>();
        sh->effectColor = {0, 0, 0, 0.35f};
        sh->effectDistance = {0, -2};
    }
    return t;
}

namespace {

// The raised look: a darker lip under the body, a soft shadow, and a gloss on the top half.
void Raise(Image* body, Color color, float radius) {
    GameObject* go = body->gameObject();
    auto* lip = go->AddComponent<Shadow>();
    lip->effectColor = Shade(color, 0.62f);
    lip->effectDistance = {0, -6};
    lip->useGraphicAlpha = true;
    auto* soft = go->AddComponent<SoftShadow>();
    soft->radius = radius;
    soft->blur = 10;
    soft->offset = {0, -10};
    soft->color = {0, 0, 0, 0.35f};
    Image* gloss = CreateImage(go, "Gloss", Sprites::RoundedRect(radius * 0.8f), {1, 1, 1, 0.16f});
    gloss->raycastTarget = false;
    Stretch(gloss->gameObject(), 6, 0, 6, 5);
    Rt(gloss->gameObject())->anchorMin = {0, 0.5f};
}

}  // namespace

Button* CreateButton(GameObject* parent, const std::string& name, const std::string& label, Color color, Vec2 size) {
    const Theme& th = DefaultTheme();
    Image* body = CreateImage(parent, name, Sprites::RoundedRect(th.buttonRadius), color, size);
    Raise(body, color, th.buttonRadius);
    auto* b = body->gameObject()->AddComponent<Button>();
    b->targetGraphic = body;
    // A button 80 high gets size 32; one 120 high would get 48 and is held to 44. Best fit below
    // uses this as its maximum, so long labels shrink, down to 12, and short ones do not grow.
    int fs = std::clamp(static_cast<int>(size.y * 0.4f), 16, 44);
    Text* t = CreateText(body->gameObject(), "Text", label, fs, th.text, TextAnchor::MiddleCenter, FontStyle::Bold);
    Stretch(t->gameObject(), 10, 4, 10, 4);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 12;
    t->resizeTextMaxSize = fs;
    return b;
}

Button* CreateIconButton(GameObject* parent, const std::string& name, SpritePtr icon, Color color, float d) {
    Image* body = CreateImage(parent, name, Sprites::Circle(), color, {d, d});
    auto* lip = body->gameObject()->AddComponent<Shadow>();
    lip->effectColor = Shade(color, 0.62f);
    lip->effectDistance = {0, -5};
    auto* soft = body->gameObject()->AddComponent<SoftShadow>();
    soft->radius = d * 0.5f;
    soft->blur = 8;
    soft->offset = {0, -8};
    auto* b = body->gameObject()->AddComponent<Button>();
    b->targetGraphic = body;
    // The icon box is 56 for d = 100, which keeps its corners inside the circle: half its diagonal
    // is about 40 against a radius of 50.
    Image* ic = CreateImage(body->gameObject(), "Icon", std::move(icon), Color::White(), {d * 0.56f, d * 0.56f});
    ic->raycastTarget = false;
    ic->preserveAspect = true;
    return b;
}

Toggle* CreateToggle(GameObject* parent, const std::string& name, const std::string& label, bool isOn,
                     ToggleGroup* group, Vec2 size) {
    const Theme& th = DefaultTheme();
    GameObject* go = CreateObject(parent, name, size);
    auto* hit = go->AddComponent<Image>();  // the whole row takes the tap
    hit->color = {1, 1, 1, 0};
    float box = std::min(size.y, 52.0f);
    Image* bg = CreateImage(go, "Background", Sprites::RoundedRect(10), th.field, {box, box});
    Place(bg->gameObject(), {0, 0.5f}, {box * 0.5f, 0}, {box, box});
    bg->raycastTarget = false;
    Image* check = CreateImage(bg->gameObject(), "Checkmark", Sprites::Check(), th.success, {box * 0.8f, box * 0.8f});
    check->raycastTarget = false;
    Text* t = CreateText(go, "Label", label, th.fontSize, th.text, TextAnchor::MiddleLeft, FontStyle::Bold);
    Stretch(t->gameObject(), box + 14, 0, 0, 0);
    auto* tg = go->AddComponent<Toggle>();
    tg->targetGraphic = bg;
    tg->graphic = check;
    // Set after the graphic, so the check mark is right at once, and before joining, so no group
    // rule applies yet. SetGroup then makes a toggle that is on turn the others off, with their
    // listeners called.
    tg->SetIsOnWithoutNotify(isOn);
    if (group) tg->SetGroup(group);
    return tg;
}

Toggle* CreateTabToggle(GameObject* parent, const std::string& name, const std::string& label, ToggleGroup* group,
                        Vec2 size) {
    const Theme& th = DefaultTheme();
    Image* bg = CreateImage(parent, name, Sprites::RoundedRect(14), th.panelLight, size);
    // This lit face covers the whole tab and acts as the check mark: full alpha while on, none
    // while off. The label is created after it so as to be drawn on top.
    Image* lit = CreateImage(bg->gameObject(), "Checkmark", Sprites::RoundedRect(14), th.primary, size);
    Stretch(lit->gameObject());
    lit->raycastTarget = false;
    auto* lip = lit->gameObject()->AddComponent<Shadow>();
    lip->effectColor = Shade(th.primary, 0.62f);
    lip->effectDistance = {0, -4};
    Text* t = CreateText(bg->gameObject(), "Label", label, std::clamp(static_cast<int>(size.y * 0.4f), 14, 32), th.text,
                         TextAnchor::MiddleCenter, FontStyle::Bold);
    Stretch(t->gameObject(), 6, 2, 6, 2);
    auto* tg = bg->gameObject()->AddComponent<Toggle>();
    tg->targetGraphic = bg;
    tg->graphic = lit;
    // Starts off; if the group requires one on and none is, ToggleGroup::Start picks the first
    // registered.
    tg->SetIsOnWithoutNotify(false);
    if (group) tg->SetGroup(group);
    return tg;
}

Slider* CreateSlider(GameObject* parent, const std::string& name, float minValue, float maxValue, float value,
                     Vec2 size) {
    const Theme& th = DefaultTheme();
    GameObject* go = CreateObject(parent, name, size);
    // A slider 50 high gets a track of 18 and insets of (50 - 18) / 2 = 16 above and below; one 20
    // high would get 7.2 and is raised to 10.
    float trackH = std::max(10.0f, size.y * 0.36f);
    Image* bg = CreateImage(go, "Background", Sprites::RoundedRect(trackH * 0.5f), Shade(th.panel, 0.6f), size);
    Stretch(bg->gameObject(), 0, (size.y - trackH) * 0.5f, 0, (size.y - trackH) * 0.5f);
    GameObject* area = CreateObject(go, "Fill Area");
    Stretch(area, 0, (size.y - trackH) * 0.5f, 0, (size.y - trackH) * 0.5f);
    Image* fill = CreateImage(area, "Fill", Sprites::RoundedRect(trackH * 0.5f), th.primary);
    Stretch(fill->gameObject());
    fill->raycastTarget = false;
    GameObject* handleArea = CreateObject(go, "Handle Slide Area");
    // Half a handle's width is kept free at both ends, so the round handle does not stick out at
    // the minimum or maximum.
    Stretch(handleArea, size.y * 0.5f, 0, size.y * 0.5f, 0);
    Image* handle = CreateImage(handleArea, "Handle", Sprites::Circle(), Color::White(), {size.y, size.y});
    Rt(handle->gameObject())->sizeDelta = {size.y, 0};
    auto* hs = handle->gameObject()->AddComponent<SoftShadow>();
    hs->radius = size.y * 0.5f;
    hs->blur = 6;
    hs->offset = {0, -3};
    auto* s = go->AddComponent<Slider>();
    s->targetGraphic = handle;
    s->fillRect = Rt(fill->gameObject());
    s->handleRect = Rt(handle->gameObject());
    s->minValue = minValue;
    s->maxValue = maxValue;
    // Comes after the range and the rects it works with; silent, so building a slider triggers no
    // listener.
    s->SetValueWithoutNotify(value);
    return s;
}

InputField* CreateInputField(GameObject* parent, const std::string& name, const std::string& placeholder, Vec2 size) {
    const Theme& th = DefaultTheme();
    Image* bg = CreateImage(parent, name, Sprites::RoundedRect(14), th.field, size);
    auto* soft = bg->gameObject()->AddComponent<SoftShadow>();
    soft->radius = 14;
    soft->blur = 6;
    soft->offset = {0, -4};
    soft->color = {0, 0, 0, 0.3f};
    GameObject* area = CreateObject(bg->gameObject(), "Text Area");
    Stretch(area, 18, 6, 18, 6);
    // Cuts off text that runs past the field, which the overflow mode of both texts allows so that
    // they stay on one line.
    area->AddComponent<RectMask>();
    int fs = std::clamp(static_cast<int>(size.y * 0.42f), 14, 40);
    Text* ph = CreateText(area, "Placeholder", placeholder, fs, th.textMuted, TextAnchor::MiddleLeft, FontStyle::Normal);
    Stretch(ph->gameObject());
    ph->horizontalOverflow = HorizontalWrapMode::Overflow;
    Text* t = CreateText(area, "Text", "", fs, th.textDark, TextAnchor::MiddleLeft, FontStyle::Normal);
    Stretch(t->gameObject());
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    // What the player types is shown literally, so a typed bold tag stays visible instead of
    // changing the style.
    t->supportRichText = false;
    auto* f = bg->gameObject()->AddComponent<InputField>();
    f->targetGraphic = bg;
    f->textComponent = t;
    f->placeholder = ph;
    f->caretColor = th.secondary;
    f->colors.highlightedColor = {1, 1, 1, 1};
    return f;
}

ScrollRect* CreateScrollGrid(GameObject* parent, const std::string& name, Vec2 size, Vec2 cell, Vec2 spacing,
                             int columns) {
    GameObject* go = CreateObject(parent, name, size);
    auto* back = go->AddComponent<Image>();  // drags anywhere in the view scroll it
    back->color = {0, 0, 0, 0};
    GameObject* viewport = CreateObject(go, "Viewport");
    Stretch(viewport);
    viewport->AddComponent<RectMask>();
    GameObject* content = CreateObject(viewport, "Content");
    auto* rt = Rt(content);
    // Anchored along the top edge with its pivot there, the content keeps its top in place and
    // grows downwards as rows are added. A zero sizeDelta.x makes it as wide as the viewport.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = spacing;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = std::max(1, columns);
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->padding = {0, 0, 16, 24};
    grid->fitContentHeight = true;
    auto* s = go->AddComponent<ScrollRect>();
    s->content = rt;
    s->viewport = Rt(viewport);
    s->vertical = true;
    s->horizontal = false;
    AddScrollHints(s);
    return s;
}

// Builds two hidden badges and a ScrollHint that refers to them. CreateScrollGrid already calls
// this, and nothing here looks for an earlier pair, so call it only once per view.
ScrollHint* AddScrollHints(ScrollRect* scroll) {
    if (!scroll) return nullptr;
    GameObject* go = scroll->gameObject();
    auto marker = [go](const char* name, bool below) {
        // A round badge with a chevron, half over the view's edge, pointing where more waits.
        Image* badge = CreateImage(go, name, Sprites::Circle(), Color::RGB255(12, 18, 38, 225), {56, 56});
        RectTransform* rt = Rt(badge->gameObject());
        // The badge's parent is the scroll object and not the viewport, so the viewport's mask
        // does not cut it.
        rt->anchorMin = rt->anchorMax = {0.5f, below ? 0.0f : 1.0f};
        rt->pivot = {0.5f, 0.5f};
        // With its centre 10 inside the edge, a badge 56 high has 38 inside the view and 18
        // outside.
        rt->anchoredPosition = {0, below ? 10.0f : -10.0f};
        badge->raycastTarget = false;
        Image* chevron = CreateImage(badge->gameObject(), "Chevron", Sprites::Arrow(), Color::White(), {30, 30});
        Place(chevron->gameObject(), {0.5f, 0.5f}, {0, 0}, {30, 30});
        chevron->transform().SetLocalEulerAngles({0, 0, below ? 270.0f : 90.0f});
        chevron->raycastTarget = false;
        badge->gameObject()->SetActive(false);
        return badge->gameObject();
    };
    auto* hint = go->AddComponent<ScrollHint>();
    hint->scroll = scroll;
    hint->moreBelow = marker("MoreBelow", true);
    hint->moreAbove = marker("MoreAbove", false);
    return hint;
}

Image* CreateFillBar(GameObject* parent, const std::string& name, Color fill, float value, Vec2 size) {
    const Theme& th = DefaultTheme();
    // A bar 40 high has an outer radius of 20; the fill, inset by 4, is 32 high and gets 20 - 4 =
    // 16, so both keep round ends with an even gap.
    float r = size.y * 0.5f;
    Image* bg = CreateImage(parent, name, Sprites::RoundedRect(r), Shade(th.panel, 0.55f), size);
    bg->raycastTarget = false;
    Image* f = CreateImage(bg->gameObject(), "Fill", Sprites::RoundedRect(r - 4), fill, size);
    Stretch(f->gameObject(), 4, 4, 4, 4);
    f->type = Image::Type::Filled;
    f->fillMethod = Image::FillMethod::Horizontal;
    f->SetFillAmount(value);
    f->raycastTarget = false;
    // Returns the fill, so callers can change its amount directly; the bar as a whole is its
    // parent object.
    return f;
}

Image* CreateRadialFill(GameObject* parent, const std::string& name, Color fill, float value, float d) {
    const Theme& th = DefaultTheme();
    Image* bg = CreateImage(parent, name, Sprites::Ring(0.26f), Shade(th.panel, 0.55f), {d, d});
    bg->raycastTarget = false;
    // The same ring shape serves track and fill so that one covers the other exactly.
    Image* f = CreateImage(bg->gameObject(), "Fill", Sprites::Ring(0.26f), fill, {d, d});
    Stretch(f->gameObject());
    f->type = Image::Type::Filled;
    f->fillMethod = Image::FillMethod::Radial360;
    // Runs clockwise from the top: 0.25 covers the quarter up to three o'clock.
    f->fillOrigin = Image::RadialTop;
    f->fillClockwise = true;
    f->SetFillAmount(value);
    f->raycastTarget = false;
    return f;
}

}  // namespace orin::ui
