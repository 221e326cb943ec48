// "UiShowcase": one screen with every UI control in the game's look, for eyeballing the style
// and for the screenshot test: buttons, icon buttons, toggles, a choice bar, a slider, a text
// field, a scrolling grid of 30 level buttons, progress bars, a radial gauge and coloured text.
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/outline.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_builder.h"

namespace orin {
namespace {

using ui::CreateText;
using ui::Place;

// The message line: fades in, stays, fades out (the look screens use for notices).
void ShowMessage(Text* line, const std::string& msg, Color c) {
    // The button callbacks hand over a Ref<Text>, which may have become null by the time a click
    // arrives; the call then does nothing.
    if (!line) return;
    // Ends the notice still running on this line. Without it, a second click within about two
    // seconds would leave the first sequence alive, and its fade-out and completion would hide the
    // new text early.
    Tweens::Kill(line);
    line->text = msg;
    // Only the hue of the passed colour counts: its alpha is replaced by 0 so that the first fade
    // has somewhere to start.
    line->color = c.WithAlpha(0);
    line->gameObject()->SetActive(true);
    // The completion runs 0.3 + 1.5 + 0.3 = 2.1 seconds later, when the line may already be
    // destroyed, so it holds a Ref and tests it instead of keeping the raw pointer.
    Ref<Text> keep(line);
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::Fade(line, 1.0f, 0.3f))->AppendInterval(1.5f)->Append(Tweens::Fade(line, 0.0f, 0.3f));
    // The sequence is tied to the line and carries it as target, which is how the Kill at the top
    // reaches the whole sequence and not just one fade.
    seq->SetLink(line)->SetTargetObject(line);
    seq->OnComplete([keep] {
        if (keep) keep->gameObject()->SetActive(false);
    });
}

// Builds a counter for the top bar: an icon at the left end and a value centred in the space that
// remains. The value is a plain string set once, so nothing here follows a live count.
GameObject* Pill(GameObject* parent, const std::string& name, SpritePtr icon, Color iconColor, const std::string& value,
                 Vec2 anchor, Vec2 pos) {
    const auto& th = ui::DefaultTheme();
    Image* pill = ui::CreatePanel(parent, name, ui::Shade(th.panel, 0.8f), {200, 52}, 26, true);
    Place(pill->gameObject(), anchor, pos, {200, 52});
    Image* ic = ui::CreateImage(pill->gameObject(), "Icon", std::move(icon), iconColor, {44, 44});
    Place(ic->gameObject(), {0, 0.5f}, {30, 0}, {44, 44});
    Text* t = CreateText(pill->gameObject(), "Value", value, 26, th.accent, TextAnchor::MiddleCenter);
    // The icon is centred 30 in from the left and is 44 wide, so it ends near 52; the inset of 50
    // keeps the value out from under it.
    ui::Stretch(t->gameObject(), 50, 0, 12, 0);
    return pill->gameObject();
}

// The title hangs from the panel's top centre, so y is negative and counts downwards.
Text* SectionTitle(GameObject* panel, const std::string& text, float y) {
    Text* t = CreateText(panel, "Title", text, 30, Color::White(), TextAnchor::MiddleCenter);
    Place(t->gameObject(), {0.5f, 1}, {0, y}, {360, 44});
    auto* o = t->gameObject()->AddComponent<Outline>();
    o->effectColor = {0.05f, 0.07f, 0.15f, 0.9f};
    return t;
}

// Rows are placed by hand from the panel's top edge. Paired controls sit at x -95 and 95, which at
// 170 wide leaves a gap of 20 between them. The last row, at -560 and 58 high, ends at 589 of the
// panel's 600, so a new row means moving the others or enlarging the panel.
void BuildControlsPanel(GameObject* canvas, Text* message) {
    const auto& th = ui::DefaultTheme();
    Image* panel = ui::CreatePanel(canvas, "ControlsPanel", th.panel, {400, 600});
    Place(panel->gameObject(), {0, 0.5f}, {220, -30}, {400, 600});
    GameObject* p = panel->gameObject();
    SectionTitle(p, "CONTROLS", -34);

    Button* play = ui::CreateButton(p, "PlayButton", "PLAY", th.primary, {170, 70});
    Place(play->gameObject(), {0.5f, 1}, {-95, -110}, {170, 70});
    Button* shop = ui::CreateButton(p, "ShopButton", "SHOP", th.secondary, {170, 70});
    Place(shop->gameObject(), {0.5f, 1}, {95, -110}, {170, 70});
    Button* back = ui::CreateButton(p, "BackButton", "BACK", th.danger, {170, 60});
    Place(back->gameObject(), {0.5f, 1}, {-95, -195}, {170, 60});
    Button* locked = ui::CreateButton(p, "LockedButton", "LOCKED", Color::RGB255(120, 128, 150), {170, 60});
    Place(locked->gameObject(), {0.5f, 1}, {95, -195}, {170, 60});
    // Shows the disabled look, so it gets no click listener below.
    locked->interactable = false;

    // The main action breathes so the eye finds it.
    auto* pulse = play->gameObject()->AddComponent<TweenAnimation>();
    // Grows to 1.06 in 0.8 seconds and shrinks back in another 0.8; Yoyo with -1 loops repeats
    // that without end.
    pulse->animationType = TweenAnimation::Kind::Scale;
    pulse->endValueV3 = {1.06f, 1.06f, 1};
    pulse->duration = 0.8f;
    pulse->ease = Ease::InOutSine;
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    pulse->realTime = true;

    // The listeners outlive this function, so they capture a Ref by value; ShowMessage deals with
    // it being null.
    Ref<Text> msg(message);
    play->onClick.AddListener([msg] { ShowMessage(msg, "Let's race!", ui::DefaultTheme().accent); });
    shop->onClick.AddListener([msg] { ShowMessage(msg, "Shop opens soon", ui::DefaultTheme().accent); });
    back->onClick.AddListener([msg] { ShowMessage(msg, "Back pressed", Color::RGB255(255, 235, 4)); });

    const char* icons[] = {"Pause", "Gear", "Home", "Restart"};
    Color iconColors[] = {th.secondary, Color::RGB255(120, 90, 220), th.success, th.primary};
    // One name serves for both sprite and object: "Gear" picks the gear sprite and names the
    // button "GearButton". Centres run -126, -42, 42, 126, leaving 20 between the 64-wide buttons.
    // Both arrays need an entry for every pass of the loop.
    for (int i = 0; i < 4; ++i) {
        Button* b = ui::CreateIconButton(p, std::string(icons[i]) + "Button", Sprites::ByName(icons[i]), iconColors[i], 64);
        Place(b->gameObject(), {0.5f, 1}, {-126.0f + i * 84.0f, -278}, {64, 64});
    }

    // One toggle starts on and the other off, so both states can be compared at once.
    Toggle* music = ui::CreateToggle(p, "MusicToggle", "Music", true, nullptr, {170, 50});
    Place(music->gameObject(), {0.5f, 1}, {-95, -350}, {170, 50});
    Toggle* sound = ui::CreateToggle(p, "SoundToggle", "Sound", false, nullptr, {170, 50});
    Place(sound->gameObject(), {0.5f, 1}, {95, -350}, {170, 50});

    GameObject* quality = ui::CreateObject(p, "Quality", {360, 56});
    Place(quality, {0.5f, 1}, {0, -415}, {360, 56});
    // The three quality tabs share this group, which makes them a single choice instead of
    // separate switches.
    auto* group = quality->AddComponent<ToggleGroup>();
    const char* names[] = {"LOW", "MEDIUM", "HIGH"};
    for (int i = 0; i < 3; ++i) {
        Toggle* t = ui::CreateTabToggle(quality, names[i], names[i], group, {116, 52});
        Place(t->gameObject(), {0.5f, 0.5f}, {-120.0f + i * 120.0f, 0}, {116, 52});
        // HIGH is selected before its listener is added below, so the starting choice raises no
        // notice while the screen is being built.
        if (i == 2) t->SetIsOn(true);
        std::string n = names[i];
        t->onValueChanged.AddListener([msg, n](bool on) {
            // Moving the choice changes two tabs, the one switched off and the one switched on;
            // only the latter announces itself, so a click gives one message.
            if (on) ShowMessage(msg, "Quality: " + n, ui::DefaultTheme().accent);
        });
    }

    Text* vol = CreateText(p, "VolumeLabel", "Volume", 22, th.textMuted, TextAnchor::MiddleLeft, FontStyle::Bold);
    Place(vol->gameObject(), {0.5f, 1}, {-90, -470}, {180, 30});
    Text* volValue = CreateText(p, "VolumeValue", "70%", 22, th.accent, TextAnchor::MiddleRight, FontStyle::Bold);
    Place(volValue->gameObject(), {0.5f, 1}, {90, -470}, {180, 30});
    // The starting 70 must match the "70%" typed into the label above, because the label is
    // rewritten only when the slider changes.
    Slider* slider = ui::CreateSlider(p, "VolumeSlider", 0, 100, 70, {340, 40});
    Place(slider->gameObject(), {0.5f, 1}, {0, -505}, {340, 40});
    slider->wholeNumbers = true;
    Ref<Text> vv(volValue);
    slider->onValueChanged.AddListener([vv](float v) {
        // The slider is limited to whole numbers, so the cast drops nothing: 42 becomes "42%".
        if (vv) vv->text = std::to_string(static_cast<int>(v)) + "%";
    });

    InputField* name = ui::CreateInputField(p, "NameField", "Enter your name", {340, 58});
    Place(name->gameObject(), {0.5f, 1}, {0, -560}, {340, 58});
    name->characterLimit = 16;
    name->onEndEdit.AddListener([msg](const std::string& s) {
        // Leaving the field empty also ends the edit, and then no greeting is shown.
        if (!s.empty()) ShowMessage(msg, "Hello, " + s + "!", ui::DefaultTheme().accent);
    });
}

// Fills a scrolling grid three buttons wide: 3 x 110 plus two gaps of 18 is 366, inside the 420 of
// the view. Thirty levels make ten rows, about 1362 high against a view of 520, so the list has to
// scroll. Progress is sample data: levels 1 to 12 are open.
void BuildLevelsPanel(GameObject* canvas, Text* message) {
    const auto& th = ui::DefaultTheme();
    Image* panel = ui::CreatePanel(canvas, "LevelsPanel", th.panel, {440, 600});
    Place(panel->gameObject(), {0.5f, 0.5f}, {0, -30}, {440, 600});
    GameObject* p = panel->gameObject();
    SectionTitle(p, "SELECT LEVEL", -34);
    ScrollRect* scroll = ui::CreateScrollGrid(p, "LevelsScroller", {420, 520}, {110, 120}, {18, 18}, 3);
    Place(scroll->gameObject(), {0.5f, 0}, {0, 270}, {420, 520});
    GameObject* content = scroll->content->gameObject();
    Ref<Text> msg(message);
    const int unlocked = 12;
    for (int i = 1; i <= 30; ++i) {
        bool open = i <= unlocked;
        // Level 12, the newest open one, gets the primary colour; 1 to 11 get the secondary and
        // the locked ones a grey blue.
        Color c = open ? (i == unlocked ? th.primary : th.secondary) : Color::RGB255(70, 80, 110);
        Button* b = ui::CreateButton(content, std::to_string(i), std::to_string(i), c, {110, 120});
        // Level buttons: a big number over their stars, found by the names the level screen uses.
        Text* no = b->transform().Find("Text")->gameObject()->GetComponent<Text>();
        // Renamed only after the lookup above, which depends on the button builder calling its
        // label "Text".
        no->gameObject()->name = "LevelNo";
        // Both sizes are set together, since with automatic resizing the maximum would otherwise
        // hold the number at its old size.
        no->fontSize = no->resizeTextMaxSize = 44;
        // The uneven insets, 30 against 6, shift the number away from the star row.
        ui::Stretch(no->gameObject(), 0, 30, 0, 6);
        Image* lock = ui::CreateImage(b->gameObject(), "Lock", Sprites::Lock(), {1, 1, 1, 0.9f}, {54, 54});
        Place(lock->gameObject(), {0.5f, 0.5f}, {0, 10}, {54, 54});
        // The lock and stars are decoration and take no pointer hits, leaving those to the button.
        lock->raycastTarget = false;
        // Lock and number share the same spot, so exactly one of them is active.
        lock->gameObject()->SetActive(!open);
        no->gameObject()->SetActive(open);
        GameObject* stars = ui::CreateObject(b->gameObject(), "Stars", {90, 26});
        Place(stars, {0.5f, 0}, {0, 24}, {90, 26});
        // Invented but repeatable scores that cover each case: level 1 gives 7 % 4 = 3 stars,
        // level 2 gives 2, level 3 gives 1, level 4 gives 0, and then the pattern repeats.
        int earned = open ? (i * 7) % 4 : 0;
        for (int s = 0; s < 3; ++s) {
            Image* st = ui::CreateImage(stars, "Star" + std::to_string(s + 1), Sprites::Star(),
                                        s < earned ? th.accent : Color{0, 0, 0, 0.3f}, {26, 26});
            Place(st->gameObject(), {0.5f, 0.5f}, {-28.0f + s * 28.0f, 0}, {26, 26});
            st->raycastTarget = false;
        }
        b->interactable = open;
        b->punchScale = 0.12f;
        // The level number is captured by value, so each button reports its own. Locked levels get
        // the listener too; being non-interactable is what keeps them quiet.
        b->onClick.AddListener([msg, i] { ShowMessage(msg, "Level " + std::to_string(i), ui::DefaultTheme().accent); });
    }
}

// Draws a label and number on one line with the bar 30 below. The value is a fraction from 0 to 1,
// and the number shown is cut, not rounded: 0.825 would read 82.
void Bar(GameObject* p, const std::string& name, const std::string& label, Color color, float value, float y) {
    const auto& th = ui::DefaultTheme();
    Text* t = CreateText(p, name + "Label", label, 20, th.textMuted, TextAnchor::MiddleLeft, FontStyle::Bold);
    Place(t->gameObject(), {0.5f, 1}, {-70, y}, {180, 28});
    Text* v = CreateText(p, name + "Value", std::to_string(static_cast<int>(value * 100)), 20, Color::White(),
                         TextAnchor::MiddleRight, FontStyle::Bold);
    Place(v->gameObject(), {0.5f, 1}, {110, y}, {100, 28});
    Image* fill = ui::CreateFillBar(p, name, color, 0, {300, 26});
    // The builder returns the inner fill, so its parent, the whole bar, is what gets placed. The
    // radial gauges below are handled the same way.
    Place(fill->gameObject()->parentObject(), {0.5f, 1}, {0, y - 30}, {300, 26});
    fill->SetFillAmount(value);
}

void BuildProgressPanel(GameObject* canvas) {
    const auto& th = ui::DefaultTheme();
    Image* panel = ui::CreatePanel(canvas, "ProgressPanel", th.panel, {360, 600});
    Place(panel->gameObject(), {1, 0.5f}, {-200, -30}, {360, 600});
    GameObject* p = panel->gameObject();
    SectionTitle(p, "CAR STATS", -34);
    Bar(p, "SpeedBar", "Speed", th.danger, 0.82f, -80);
    Bar(p, "HandlingBar", "Handling", th.secondary, 0.64f, -150);
    Bar(p, "AccelerationBar", "Acceleration", th.success, 0.47f, -220);

    Image* nitro = ui::CreateRadialFill(p, "NitroGauge", Color::RGB255(60, 200, 255), 0.7f, 150);
    Place(nitro->gameObject()->parentObject(), {0.5f, 1}, {-80, -370}, {150, 150});
    // Fixed text that has to be kept in step with the 0.7 fill given above.
    Text* nt = CreateText(nitro->gameObject(), "Percent", "70%", 32, Color::White(), TextAnchor::MiddleCenter);
    ui::Stretch(nt->gameObject());
    Text* nl = CreateText(p, "NitroLabel", "NITRO", 22, th.textMuted, TextAnchor::MiddleCenter);
    Place(nl->gameObject(), {0.5f, 1}, {-80, -462}, {150, 30});

    Image* timer = ui::CreateRadialFill(p, "TimerGauge", th.accent, 0.35f, 110);
    Place(timer->gameObject()->parentObject(), {0.5f, 1}, {90, -370}, {110, 110});
    // Fills from the bottom and counter-clockwise, so the two gauges show different fill settings.
    timer->fillOrigin = Image::RadialBottom;
    timer->fillClockwise = false;
    Text* tt = CreateText(timer->gameObject(), "Seconds", "12", 30, Color::White(), TextAnchor::MiddleCenter);
    ui::Stretch(tt->gameObject());

    // Covers a named colour, a hex colour and a line break in one text.
    Text* rich = CreateText(p, "RichText",
                            "WATCH <color=red>3</color> VIDEOS\nTO UNLOCK <color=#FFD166>+500</color> COINS",
                            22, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold, {330, 70});
    Place(rich->gameObject(), {0.5f, 0}, {0, 80}, {330, 70});
    // The base style is Normal here, so that the bold tag makes a visible difference.
    Text* mixed = CreateText(p, "MixedText", "<b>Bold</b> and regular, <color=lime>green</color> too", 20,
                             th.textMuted, TextAnchor::MiddleCenter, FontStyle::Normal, {330, 36});
    Place(mixed->gameObject(), {0.5f, 0}, {0, 30}, {330, 36});
}

// Must run before the other canvas content is created, because later siblings draw on top. The
// layers are stacked the same way: flat colour, gradient, then circles. None of them takes pointer
// hits, as they cover the screen behind the controls.
void BuildBackground(GameObject* canvas) {
    Image* bg = ui::CreateImage(canvas, "Background", nullptr, Color::RGB255(16, 22, 48));
    ui::Stretch(bg->gameObject());
    bg->raycastTarget = false;
    Image* glow = ui::CreateImage(canvas, "Glow", Sprites::Gradient(), Color::RGB255(110, 60, 190, 150));
    ui::Stretch(glow->gameObject());
    glow->raycastTarget = false;
    // Soft bokeh circles for depth.
    struct Dot { Vec2 a, p; float s; Color c; };
    // Anchors are fractions of the canvas, so the circles keep their relative places on any screen
    // shape.
    const Dot dots[] = {{{0.1f, 0.85f}, {0, 0}, 220, {0.3f, 0.5f, 1, 0.08f}},
                        {{0.85f, 0.2f}, {0, 0}, 320, {1, 0.5f, 0.2f, 0.07f}},
                        {{0.55f, 0.95f}, {0, 0}, 160, {0.4f, 1, 0.8f, 0.06f}}};
    int k = 0;
    for (auto& d : dots) {
        Image* c = ui::CreateImage(canvas, "Bokeh" + std::to_string(++k), Sprites::Circle(), d.c, {d.s, d.s});
        Place(c->gameObject(), d.a, d.p, {d.s, d.s});
        c->raycastTarget = false;
    }
}

}  // namespace

void BuildUiShowcase() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    // The same colour as the canvas background.
    camera->backgroundColor = Color::RGB255(16, 22, 48);

    GameObject* canvas = ui::CreateCanvas("Canvas");
    BuildBackground(canvas);
    const auto& th = ui::DefaultTheme();

    Text* title = CreateText(canvas, "Title", "ORIN STUNTS", 40, Color::White(), TextAnchor::MiddleLeft);
    // The pivot at the left edge makes x = 30 the start of the title, not its centre.
    Place(title->gameObject(), {0, 1}, {30, -42}, {420, 60}, {0, 0.5f});
    auto* o = title->gameObject()->AddComponent<Outline>();
    o->effectColor = Color::RGB255(180, 70, 20, 255);
    o->effectDistance = {2, -2};
    // Both counters hang from the top right corner; centres 230 apart and a width of 200 leave 30
    // between them.
    Pill(canvas, "Coins", Sprites::Coin(), th.accent, "12,500", {1, 1}, {-360, -40});
    Pill(canvas, "Stars", Sprites::Star(), th.accent, "87", {1, 1}, {-130, -40});

    // Created before the panels because their listeners need it, which also puts it beneath them
    // until it is moved to the end below.
    Text* message = CreateText(canvas, "MessageText", "", 30, Color::RGB255(255, 235, 4), TextAnchor::MiddleCenter,
                               FontStyle::Bold, {800, 50});
    Place(message->gameObject(), {0.5f, 0}, {0, 40}, {800, 50});

    BuildControlsPanel(canvas, message);
    BuildLevelsPanel(canvas, message);
    BuildProgressPanel(canvas);
    message->transform().SetAsLastSibling();  // notices draw over the panels
    // Stays hidden until the first ShowMessage activates it.
    message->gameObject()->SetActive(false);
}

ORIN_SCENE("UiShowcase") { BuildUiShowcase(); }

}  // namespace orin
