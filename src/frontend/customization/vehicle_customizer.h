#pragma once
// On every car model (showroom, menu, every level's car): re-applies the player's paint for
// that vehicle whenever the model is shown: the body colour and wheel choice of the vehicle's
// saved record, and the decal pictures baked into its two picture files (PaintPictures).
// Opponents and scenery cars keep the factory look (useStoredLook = false).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/sprite.h"

namespace orin {

class GameObject;
class Material;
class MeshRenderer;
class Texture;

// The four points a model's wheels hang on.
struct Wheels {
    Ref<GameObject> frontLeft, frontRight, rearLeft, rearRight;
    std::array<GameObject*, 4> All() const { return {frontLeft.get(), frontRight.get(), rearLeft.get(), rearRight.get()}; }
};

class VehicleCustomizer : public Component {
public:
    int vehicleId = -1;  // index in the vehicle list; -1 until set up (nothing applied)
    Color defaultBodyColor = Color::White();
    // The body's factory pictures; none for a plain painted body.
    std::shared_ptr<Texture> defaultBodyMainTexture, defaultBodyMaskTexture;
    Wheels wheelHolders;
    std::vector<Ref<GameObject>> defaultWheelModels;  // the model's own wheels
    std::vector<SpritePtr> wheelsImages;              // one picture per offered wheel model
    std::vector<std::string> wheelModels;             // wheel templates offered (unit size)
    // Size the unit wheel templates are fitted at: (width, radius, radius).
    Vec3 wheelSize{0.26f, 0.34f, 0.34f};
    std::shared_ptr<Material> bodyMat;
    MeshRenderer* bodyRenderer = nullptr;
    std::string myPaintedMainTexturePath, myPaintedMaskTexturePath;  // the picture folder
    std::shared_ptr<Texture> myPaintedMainTexture, myPaintedMaskTexture;
    std::vector<Ref<GameObject>> newWheels;
    // Paint layout of the body's texture (from the car mesh) and its scale.
    std::array<UvRect, 5> paintRegions{};
    float paintMetresPerUnit = 1;
    // False for cars that are not the player's (opponents, scenery): they keep the factory look.
    bool useStoredLook = true;

    // Sets the model up (vehicle, default colour, wheels offered) and shows its stored look.
    void Setup(int vehicle, Color defaultColor);
    void OnEnable() override;

    void ChangeBodyColor(const Color& color);
    void ResetBodyColor();
    Color currentBodyColor() const;
    // -1: the model's own wheels; an index of wheelModels: that wheel on all four holders.
    void ChangeWheel(int wheelModelIndex);
    int fittedWheel() const { return fittedWheel_; }

    // The decal painter in the garage works on this car (see TexturePainter).
    void SetupTexturePainter();
    // Bakes the painter's work and writes the two pictures; false when they could not be written.
    bool SavePaintedTexture();
    // Deletes the picture files, clears unsaved decals, back to the factory pictures and colour
    // (the colour is not stored).
    void ResetToDefault();
    // Puts pictures on the body ("_MainTex" and "_ColorMask"); nullptr for the plain paint.
    void ApplyPictures(std::shared_ptr<Texture> body, std::shared_ptr<Texture> mask);
    // The stored look again, or the factory look when useStoredLook is off.
    void ApplyStoredLook();
    void ShowFactoryLook();
    // The folder of this model's pictures (empty when its name is refused).
    std::string pictureFolder() const { return myPaintedMainTexturePath; }

private:
    void FindBodyMaterial();
    int fittedWheel_ = -1;
};

}  // namespace orin
