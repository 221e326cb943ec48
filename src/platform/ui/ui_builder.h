#pragma once
// Builders for the game's screens: every control comes out with the game's look (rounded
// panels with soft shadows, raised buttons with a darker lip and gloss, bold labels with
// shadows) and with children named the same way everywhere, so screens find them by name:
//   button  -> "Text"
//   toggle  -> "Background" / "Checkmark", "Label"
//   slider  -> "Background", "Fill Area" / "Fill", "Handle Slide Area" / "Handle"
//   input   -> "Text Area" / "Placeholder", "Text" (the caret is "Text" / "Caret")
//   scroll  -> "Viewport" / "Content" (the grid)
//   fill bar-> "Fill" (the bar's own image is its background)
// Objects are created centred in their parent at the given size; move them with Place().
#include <string>

#include "platform/engine/math.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_layout.h"

namespace orin {
class GameObject;
class RectTransform;
class Image;
class Text;
class Button;
class Toggle;
class ToggleGroup;
class Slider;
class InputField;
class ScrollHint;
class ScrollRect;
}  // namespace orin

namespace orin::ui {

struct Theme {
    Color panel = Color::RGB255(28, 37, 65, 238);
    Color panelLight = Color::RGB255(44, 58, 96);
    Color primary = Color::RGB255(255, 159, 28);    // orange: the main action
    Color secondary = Color::RGB255(17, 138, 178);  // blue
    Color success = Color::RGB255(46, 196, 120);    // green
    Color danger = Color::RGB255(230, 57, 70);      // red
    Color accent = Color::RGB255(255, 209, 102);    // yellow: coins, stars, highlights
    Color text = Color::White();
    Color textDark = Color::RGB255(27, 27, 47);
    Color textMuted = Color::RGB255(160, 170, 200);
    Color field = Color::RGB255(240, 243, 250);
    float radius = 18;
    float buttonRadius = 20;
    int fontSize = 26;
};
Theme& DefaultTheme();

// A root canvas (1280 x 720 reference) and, if the scene has none, an EventSystem.
GameObject* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0, Vec2 reference = {1280, 720});
// An empty UI object (with a RectTransform) of a size.
GameObject* CreateObject(GameObject* parent, const std::string& name, Vec2 size = {100, 100});
RectTransform* Rt(GameObject* go);
// Anchors at one point of the parent (0..1), offset, size.
void Place(GameObject* go, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
// Fills the parent with insets.
void Stretch(GameObject* go, float left = 0, float bottom = 0, float right = 0, float top = 0);

Image* CreateImage(GameObject* parent, const std::string& name, SpritePtr sprite, Color color, Vec2 size = {100, 100});
// A rounded panel (radius < 0: the theme's) with a soft drop shadow.
Image* CreatePanel(GameObject* parent, const std::string& name, Color color, Vec2 size, float radius = -1,
                   bool shadow = true);
Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                 Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter,
                 FontStyle style = FontStyle::Bold, Vec2 size = {300, 50});
Button* CreateButton(GameObject* parent, const std::string& name, const std::string& label, Color color,
                     Vec2 size = {260, 80});
// A round button with an icon (pause, settings, home).
Button* CreateIconButton(GameObject* parent, const std::string& name, SpritePtr icon, Color color, float diameter = 80);
Toggle* CreateToggle(GameObject* parent, const std::string& name, const std::string& label, bool isOn,
                     ToggleGroup* group = nullptr, Vec2 size = {260, 56});
// A segment of a choice bar (Low / Medium / High): the "Checkmark" is the lit background.
Toggle* CreateTabToggle(GameObject* parent, const std::string& name, const std::string& label, ToggleGroup* group,
                        Vec2 size = {150, 60});
Slider* CreateSlider(GameObject* parent, const std::string& name, float minValue, float maxValue, float value,
                     Vec2 size = {360, 44});
InputField* CreateInputField(GameObject* parent, const std::string& name, const std::string& placeholder,
                             Vec2 size = {400, 70});
// A vertical scroll view whose "Content" is a grid of fixed columns that grows with its items.
ScrollRect* CreateScrollGrid(GameObject* parent, const std::string& name, Vec2 size, Vec2 cellSize, Vec2 spacing,
                             int columns);
// The markers that show a scroll view holds more above or below (CreateScrollGrid adds them).
ScrollHint* AddScrollHints(ScrollRect* scroll);
// A rounded progress bar; returns the "Fill" image (fillAmount is the progress).
Image* CreateFillBar(GameObject* parent, const std::string& name, Color fill, float value, Vec2 size = {360, 34});
// A ring that fills clockwise from the top; returns the fill image.
Image* CreateRadialFill(GameObject* parent, const std::string& name, Color fill, float value, float diameter = 140);

// A darker / lighter shade of a colour (button lips, highlights).
Color Shade(const Color& c, float factor);

}  // namespace orin::ui
