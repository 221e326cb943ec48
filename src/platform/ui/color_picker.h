#pragma once
// A colour picker: a row of ready colours (buttons) and three sliders for hue, saturation and
// brightness, with a preview of the colour. Every change from the player raises onValueChanged
// with the new colour; SetColor from code moves the sliders without raising it. Keys and pads
// reach it through the focus like any other control (the sliders take Left / Right).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/ui_event.h"

namespace orin {

class Button;
class Image;
class Slider;

class ColorPicker : public Component {
public:
    UiEvent<Color> onValueChanged;
    Ref<Slider> hueSlider, saturationSlider, brightnessSlider;
    Ref<Image> preview;                 // shows the colour
    std::vector<Ref<Button>> swatches;  // each picks swatchColors[i]
    std::vector<Color> swatchColors;

    Color color() const { return color_; }
    // Shows a colour (sliders, preview) without raising onValueChanged.
    void SetColor(const Color& c);
    // Connects the sliders and swatches (the builder calls it).
    void Bind();

    static void ToHsv(const Color& c, float& h, float& s, float& v);
    static Color FromHsv(float h, float s, float v, float alpha = 1);

private:
    void FromSliders();
    void ShowColor();
    Color color_ = Color::White();
    bool updating_ = false;
};

namespace ui {
// A picker of the given width: swatches in rows of `perRow`, then the three labelled sliders.
ColorPicker* CreateColorPicker(GameObject* parent, const std::string& name, float width, std::vector<Color> swatches,
                               int perRow = 6);
}  // namespace ui

}  // namespace orin
