/*
 * Converts between RGB and HSV, keeps sliders, swatches and preview showing one colour, and builds
 * the whole control. A slider move runs FromSliders, which rebuilds the colour from all three
 * sliders, repaints and notifies. A swatch click goes the other way: SetColor moves the sliders
 * silently, and the click listener then notifies. SetColor alone never raises onValueChanged, so
 * outside code can set a colour without hearing it back.
 */
#include "platform/ui/color_picker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"

namespace orin {

// All results lie in 0 to 1, hue included: pure blue gives (0 + 4) / 6, about 0.667.
void ColorPicker::ToHsv(const Color& c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    v = mx;
    float d = mx - mn;
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue, and d would be a zero divisor below.
    if (d <= 1e-6f) {
        h = 0;
        return;
    }
    if (mx == c.r) h = std::fmod((c.g - c.b) / d, 6.0f);
    else if (mx == c.g) h = (c.b - c.r) / d + 2;
    else h = (c.r - c.g) / d + 4;
    h /= 6;
    // Hues between magenta and red come out negative: for (1, 0, 1) the sum is -1, so h is -0.167
    // and becomes 0.833.
    if (h < 0) h += 1;
}

Color ColorPicker::FromHsv(float h, float s, float v, float alpha) {
    // Hue wraps instead of clamping: 1.25 acts as 0.25, and 1 is red just like 0.
    h = h - std::floor(h);
    s = std::clamp(s, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    // c is the spread between the strongest and weakest channel, x the middle channel's share, and
    // m the base added to all three. A hue of 1/12 at full saturation and brightness gives c = 1,
    // x = 0.5, m = 0: the orange (1, 0.5, 0).
    float c = v * s, x = c * (1 - std::fabs(std::fmod(h * 6, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    // The remainder catches a tiny negative hue that rounds up to exactly 1 in the wrap above and
    // would give sector 6.
    switch (static_cast<int>(h * 6) % 6) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    return {r + m, g + m, b + m, alpha};
}

// Call once, after the slider and swatch pointers are set: it adds listeners, so a second call
// would notify twice per change.
void ColorPicker::Bind() {
    for (Slider* s : {hueSlider.get(), saturationSlider.get(), brightnessSlider.get()})
        if (s) s->onValueChanged.AddListener([this](float) { FromSliders(); });
    // Swatches and colours pair up by index, and extras on either side are ignored. Each listener
    // keeps its own copy of its colour.
    for (size_t i = 0; i < swatches.size() && i < swatchColors.size(); ++i)
        if (Button* b = swatches[i].get())
            b->onClick.AddListener([this, c = swatchColors[i]] {
                SetColor(c);
                onValueChanged.Invoke(color_);
            });
}

void ColorPicker::SetColor(const Color& c) {
    color_ = c;
    float h, s, v;
    ToHsv(c, h, s, v);
    // While this is set, FromSliders returns early, so a half-updated set of sliders can't
    // overwrite color_.
    updating_ = true;
    // Grey and black carry no hue, and black no saturation, so those sliders stay where the user
    // left them instead of jumping to 0.
    if (hueSlider && s > 0.001f && v > 0.001f) hueSlider->SetValueWithoutNotify(h);
    if (saturationSlider && v > 0.001f) saturationSlider->SetValueWithoutNotify(s);
    if (brightnessSlider) brightnessSlider->SetValueWithoutNotify(v);
    updating_ = false;
    ShowColor();
}

void ColorPicker::FromSliders() {
    if (updating_) return;
    // A missing slider counts as hue 0, full saturation or full brightness. Alpha becomes 1,
    // whatever the colour had before.
    color_ = FromHsv(hueSlider ? hueSlider->value() : 0, saturationSlider ? saturationSlider->value() : 1,
                     brightnessSlider ? brightnessSlider->value() : 1, 1);
    ShowColor();
    onValueChanged.Invoke(color_);
}

void ColorPicker::ShowColor() {
    if (preview) preview->color = color_;
    // The saturation and brightness bars fill in the colour they make.
    for (Slider* s : {saturationSlider.get(), brightnessSlider.get()})
        if (s && s->fillRect)
            if (auto* img = s->fillRect->gameObject()->GetComponent<Image>()) img->color = color_;
}

namespace ui {

namespace {
// Built on first use and shared by all pickers. Dividing by 255 puts hue 1 on the last pixel, so
// the strip ends in the red it began with.
SpritePtr HueStrip() {
    static SpritePtr sprite = [] {
        auto t = Texture::Create(256, 1);
        for (int x = 0; x < 256; ++x) t->SetPixel(x, 0, ColorPicker::FromHsv(static_cast<float>(x) / 255.0f, 1, 1));
        t->Apply();
        return Sprite::FromTexture(t);
    }();
    return sprite;
}
}  // namespace

ColorPicker* CreateColorPicker(GameObject* parent, const std::string& name, float width, std::vector<Color> colors,
                               int perRow) {
    perRow = std::max(1, perRow);
    // Rounds up: 10 colours at 4 per row need (10 + 3) / 4 = 3 rows, and no colours need none.
    const int rows = (static_cast<int>(colors.size()) + perRow - 1) / perRow;
    const float gap = 10, cell = (width - gap * static_cast<float>(perRow - 1)) / static_cast<float>(perRow);
    const float swatchH = std::min(cell, 56.0f);
    const float sliderBlock = 3 * 72.0f;
    const float height = static_cast<float>(rows) * (swatchH + gap) + sliderBlock;
    GameObject* root = CreateObject(parent, name, {width, height});
    auto* picker = root->AddComponent<ColorPicker>();
    picker->swatchColors = colors;
    for (size_t i = 0; i < colors.size(); ++i) {
        int r = static_cast<int>(i) / perRow, c = static_cast<int>(i) % perRow;
        Button* b = CreateButton(root, "Swatch" + std::to_string(i), "", colors[i], {cell, swatchH});
        // Offsets run from the top left corner to the cell's centre, with y negative downwards.
        // With 4 per row and 50 unit cells, swatch 5 is in row 1, column 1, at (85, -85).
        Place(b->gameObject(), {0, 1}, {c * (cell + gap) + cell * 0.5f, -(r * (swatchH + gap) + swatchH * 0.5f)},
              {cell, swatchH});
        picker->swatches.emplace_back(b);
    }
    const char* labels[3] = {"HUE", "SATURATION", "BRIGHTNESS"};
    Slider* sliders[3] = {};
    for (int k = 0; k < 3; ++k) {
        float y = -(static_cast<float>(rows) * (swatchH + gap) + 12 + k * 72.0f);
        Text* t = CreateText(root, std::string(labels[k]) + "Label", labels[k], 18, Color::RGB255(190, 200, 230),
                             TextAnchor::MiddleLeft, FontStyle::Bold, {width, 22});
        Place(t->gameObject(), {0, 1}, {width * 0.5f, y}, {width, 22});
        Slider* s = CreateSlider(root, std::string(labels[k]) + "Slider", 0, 1, k == 0 ? 0 : 1, {width, 36});
        Place(s->gameObject(), {0, 1}, {width * 0.5f, y - 36}, {width, 36});
        sliders[k] = s;
    }
    // The hue bar shows the rainbow it picks from, with no fill over it.
    if (Transform* bg = sliders[0]->gameObject()->transform().Find("Background"))
        if (auto* img = bg->gameObject()->GetComponent<Image>()) {
            img->sprite = HueStrip();
            img->color = Color::White();
        }
    if (sliders[0]->fillRect) sliders[0]->fillRect->gameObject()->SetActive(false);
    picker->hueSlider = sliders[0];
    picker->saturationSlider = sliders[1];
    picker->brightnessSlider = sliders[2];
    // Has to come after the sliders are assigned, because Bind skips null ones.
    picker->Bind();
    return picker;
}

}  // namespace ui
}  // namespace orin
