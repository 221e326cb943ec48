#pragma once
// The garage's decal painter. While InAction, a tap (or click) on the shown car stamps the
// current decal where it lands; the last decal can still be resized and turned by the sliders,
// or taken back. Decals are drawn into the car's own body picture and colour mask in
// texture space, on the processor, once per change (nothing is redrawn per frame): the decal's
// colours go into the body picture and its shape is cut out of the mask, so the paint colour
// never tints a decal. Saving writes both pictures to the car's folder (PaintPictures).
//
// Keyboard and pad players stamp on named places of the car (StampAtSpot) instead of tapping.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/ui_event.h"

namespace orin {

class Camera;
class Image;
class Slider;
class Texture;
class VehicleCustomizer;

// One decal put on the body: where (texture space), which paint region, how big and turned.
struct DecalStamp {
    Vec2 uv;
    int region = 0;
    float sizeMetres = 0.7f;
    float rotation = 0;  // degrees, about the surface's normal
    std::shared_ptr<Texture> decal;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Places the keyboard can stamp on: the first paint a ray from outside meets there.
enum class PaintSpot { Bonnet, Roof, Boot, LeftDoor, RightDoor, Nose, Tail };

class TexturePainter : public Component {
public:
    static TexturePainter* Instance;
    static bool InAction;

    Ref<Camera> sceneCamera;          // the garage camera
    int objectsToBePainted = 0;       // layer mask of the paintable car bodies (set in Awake)
    Ref<Slider> brushSizeSlider, lastDecalRotationAdjuster;
    // A ring the size of the next decal that follows the mouse over the car's paint (optional).
    Ref<Image> bodyPaintCursor;
    std::shared_ptr<Texture> cursorDecal;  // the decal a tap stamps
    float brushSize = 1;              // times baseDecalMetres
    float baseDecalMetres = 0.7f;
    int brushCounter = 0;
    int MAX_BRUSH_COUNT = 1000;
    bool saving = false, modified = false;
    bool doPaint = false;             // a touch that began on the car is held
    int canvasSize = 1024;            // side of a new body picture, in pixels
    float tapSlop = 14;               // pixels a touch may move and still be a tap (more: a turn)
    // The pictures being edited (shown on the car while painting).
    std::shared_ptr<Texture> bodyRenderedTexture, maskRenderedTexture;
    UiEvent<> onStamped;              // a decal was stamped, moved or taken back

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Starts work on a car: its current pictures (or a clean white pair) become the canvas.
    void SetupOn(VehicleCustomizer* vehicle);
    VehicleCustomizer* target() const { return target_.get(); }
    void SetNewDecal(std::shared_ptr<Texture> decal);
    // The size of later stamps and of the last one (the size slider).
    void SetBrushSize(float size);
    // Turns the last stamped decal (the rotation slider), degrees.
    void SetLastDecalRotation(float degrees);
    // A tap at a screen point: stamps where a ray from the garage camera meets the car's paint.
    bool DoAction(Vec2 screenPoint);
    bool StampAtSpot(PaintSpot spot);
    bool StampAtUv(Vec2 uv);
    // Takes back the last decal; false when there is none to take back.
    bool Undo();
    bool canUndo() const { return last_.has_value(); }
    int stampCount() const { return brushCounter; }
    // Back to the factory pictures: the canvas is cleared, nothing is left to save.
    void ClearToFactory();
    // When decals were stamped since the last save: writes both pictures to the folder and puts
    // them on the car. Nothing is written when nothing changed. False when writing failed.
    bool SaveRenderedTextureToFile(const std::string& path);

private:
    bool StampAtRay(const Vec3& origin, const Vec3& direction, float maxDistance);
    // The paint under a ray on the car worked on: its point and texture coordinate.
    bool PaintHit(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& point, Vec2& uv) const;
    void UpdateCursor(Vec2 pointer, bool show);
    void EnsurePaintCollider();
    void Commit();
    void DrawLast();
    int RegionOf(Vec2 uv) const;
    Ref<VehicleCustomizer> target_;
    std::optional<DecalStamp> last_;
    // The pictures without the last decal (so it can be resized, turned, moved or taken back).
    std::vector<uint8_t> baseBody_, baseMask_;
    PixelRect lastRect_;  // where the last decal is drawn
    Vec2 downAt_{};
    bool moved_ = false;
};

// Draws a decal into a body picture and its mask (exposed for tests and tools): within the paint
// region only, bilinear, turned; returns the pixel rectangle touched (w = 0: none).
PixelRect StampDecal(Texture& body, Texture& mask, const DecalStamp& stamp, const UvRect& region,
                     float texelsPerMetre);

}  // namespace orin
