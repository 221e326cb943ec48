#pragma once
// What the paint shop offers: the wheel models (templates of a unit wheel, radius 1 and width 1
// across X, fitted to each car by its customizer), their button pictures, and the decal
// pictures. All are made by code once per run.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/sprite.h"

namespace orin {

class Texture;

namespace content {

struct WheelModelInfo {
    std::string templateName;  // "Wheel_Sport", ...
    std::string label;         // shown under its button
};

// Registers the wheel templates (safe to call often) and lists them in button order.
const std::vector<WheelModelInfo>& WheelModels();
std::vector<std::string> WheelModelTemplates();
// The button picture of wheel model i.
SpritePtr WheelModelPicture(int index);
// The picture of the cars' own wheels.
SpritePtr StockWheelPicture();

struct DecalInfo {
    std::string label;
    std::shared_ptr<Texture> picture;  // RGBA, see-through around the shape
};
const std::vector<DecalInfo>& Decals();

}  // namespace content
}  // namespace orin
