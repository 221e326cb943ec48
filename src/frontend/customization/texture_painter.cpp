/*
 * Turns taps, clicks and named places on a car into decals drawn in its body picture and mask. A
 * ray finds the paint triangle and its texture coordinate, StampAtUv makes that the last decal,
 * and DrawLast draws it. Two picture pairs carry the state: the canvas shown on the car, and a
 * base copy without the last decal, which differ only inside lastRect_. Redrawing restores that
 * rectangle from the base first, and Commit copies it into the base, after which the decal can no
 * longer be changed. SetupOn must choose a car before anything can be stamped or saved.
 */
#include "frontend/customization/texture_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontend/customization/paint_pictures.h"
#include "frontend/customization/vehicle_customizer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace orin {

TexturePainter* TexturePainter::Instance = nullptr;
bool TexturePainter::InAction = false;

namespace {

const bool kResetHooked = [] {
    Engine::AddResetHook([] {
        TexturePainter::Instance = nullptr;
        TexturePainter::InAction = false;
    });
    return true;
}();

// Finds the layer by name, or gives the name to the first free layer from 17 up, so later calls
// find the same one. When no layer can be named, bodies share the default layer.
int PaintLayer() {
    int layer = LayerMask::NameToLayer("Paintable");
    if (layer >= 0) return layer;
    for (int l = 17; l < LayerMask::kCount; ++l)
        if (LayerMask::LayerToName(l).empty() && LayerMask::SetLayerName(l, "Paintable")) return l;
    return LayerMask::Default;
}

// Premultiplied bilinear sample of a picture at pixel coordinates (centres at +0.5).
void Sample(const Texture& t, float x, float y, float out[4]) {
    // Moves texel centres onto whole numbers: x = 0.5 gives x0 = 0 and fx = 0, which is texel 0
    // alone. At x = 0, x0 is -1 and the clamp below reads texel 0 twice, so edges repeat instead
    // of reading outside the picture.
    x -= 0.5f;
    y -= 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto& px = t.pixels();
    const int w = t.width(), h = t.height();
    out[0] = out[1] = out[2] = out[3] = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int xi = std::clamp(x0 + i, 0, w - 1), yj = std::clamp(y0 + j, 0, h - 1);
            float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const uint8_t* p = &px[(static_cast<size_t>(yj) * static_cast<size_t>(w) + static_cast<size_t>(xi)) * 4];
            // Weighting colour by alpha keeps the hidden colour of transparent texels from
            // bleeding into the decal's edge. The colour sums stay on the 0 to 255 scale, while
            // out[3] runs from 0 to 1.
            float a = p[3] / 255.0f * wgt;
            out[0] += p[0] * a;
            out[1] += p[1] * a;
            out[2] += p[2] * a;
            out[3] += a;
        }
}

// Copies a rectangle row by row between two RGBA pictures of the same width. The rectangle must
// lie inside both; an empty one copies nothing.
void CopyRect(const std::vector<uint8_t>& from, std::vector<uint8_t>& to, int width, const PixelRect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(r.x)) * 4;
        std::memcpy(&to[at], &from[at], static_cast<size_t>(r.w) * 4);
    }
}

std::shared_ptr<Texture> CopyOf(const Texture& t) {
    auto c = std::make_shared<Texture>(t.width(), t.height());
    c->pixels() = t.pixels();
    c->Apply();
    return c;
}

}  // namespace

// Walks the canvas pixels around the decal and asks for each which decal point covers it, so a
// turned or enlarged decal has no holes. Without a decal, or with pictures of different sizes,
// nothing is drawn and the result has w = 0.
PixelRect StampDecal(Texture& body, Texture& mask, const DecalStamp& stamp, const UvRect& region, float texelsPerMetre) {
    PixelRect out;
    if (!stamp.decal || body.width() != mask.width() || body.height() != mask.height()) return out;
    const int W = body.width(), H = body.height();
    // v grows upwards but rows grow downwards, hence 1 - v: on a canvas 1024 high, v = 0.75 is row
    // 256.
    const float cx = stamp.uv.x * static_cast<float>(W), cy = (1.0f - stamp.uv.y) * static_cast<float>(H);
    const float dw = static_cast<float>(stamp.decal->width()), dh = static_cast<float>(stamp.decal->height());
    // sizeMetres is the decal's full width; the height follows from its picture. With 0.7 m at 256
    // texels per metre, halfX is 89.6 pixels. The floor of 1 keeps a tiny decal from vanishing and
    // the divisions below from dividing by zero.
    const float halfX = std::max(1.0f, stamp.sizeMetres * texelsPerMetre * 0.5f);
    const float halfY = halfX * dh / dw;
    // Half the diagonal plus a pixel, so the search box holds the decal at whatever angle it is
    // turned. A square one with halfX 89.6 reaches about 127.7 pixels.
    const float reach = std::sqrt(halfX * halfX + halfY * halfY) + 1;
    // The region in pixels (row 0 is the top, v = 1).
    int rx0 = static_cast<int>(std::floor(region.u0 * static_cast<float>(W)));
    int rx1 = static_cast<int>(std::ceil(region.u1 * static_cast<float>(W)));
    int ry0 = static_cast<int>(std::floor((1.0f - region.v1) * static_cast<float>(H)));
    int ry1 = static_cast<int>(std::ceil((1.0f - region.v0) * static_cast<float>(H)));
    // The box is cut to the picture and to the paint region, so a decal near a region's edge is
    // clipped there instead of running onto a neighbouring part of the picture.
    int x0 = std::max({0, rx0, static_cast<int>(std::floor(cx - reach))});
    int x1 = std::min({W, rx1, static_cast<int>(std::ceil(cx + reach))});
    int y0 = std::max({0, ry0, static_cast<int>(std::floor(cy - reach))});
    int y1 = std::min({H, ry1, static_cast<int>(std::ceil(cy + reach))});
    if (x1 <= x0 || y1 <= y0) return out;
    const float rad = stamp.rotation * kDeg2Rad;
    const float c = std::cos(rad), s = std::sin(rad);
    auto& bp = body.pixels();
    auto& mp = mask.pixels();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            // Turns the offset back into the decal's own axes. At 90 degrees lx = dy, so a pixel
            // below the centre reads the decal's right half: the decal appears turned clockwise in
            // the picture.
            float lx = c * dx + s * dy, ly = -s * dx + c * dy;
            if (std::fabs(lx) > halfX || std::fabs(ly) > halfY) continue;
            float smp[4];
            Sample(*stamp.decal, (lx / halfX * 0.5f + 0.5f) * dw, (ly / halfY * 0.5f + 0.5f) * dh, smp);
            float a = smp[3];
            // Leaves nearly clear pixels untouched and keeps the division by a below away from
            // zero.
            if (a <= 0.001f) continue;
            size_t i = (static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 4;
            for (int k = 0; k < 3; ++k) {
                float decal = smp[k] / a;
                bp[i + static_cast<size_t>(k)] =
                    static_cast<uint8_t>(std::clamp(bp[i + static_cast<size_t>(k)] * (1 - a) + decal * a + 0.5f, 0.0f, 255.0f));
                // The mask fades towards black by the same alpha as the decal covers the body: at
                // a = 0.25 a white mask value of 255 becomes 191, so soft edges blend between
                // tinted paint and decal.
                mp[i + static_cast<size_t>(k)] =
                    static_cast<uint8_t>(std::clamp(mp[i + static_cast<size_t>(k)] * (1 - a) + 0.5f, 0.0f, 255.0f));
            }
            bp[i + 3] = 255;
            mp[i + 3] = 255;
        }
    }
    // The whole clipped box, not just the pixels that changed. DrawLast later restores exactly
    // this rectangle, so it must cover every pixel written above.
    out = {x0, y0, x1 - x0, y1 - y0};
    body.ApplyRect(out.x, out.y, out.w, out.h);
    mask.ApplyRect(out.x, out.y, out.w, out.h);
    return out;
}

void TexturePainter::Awake() {
    if (!Instance) Instance = this;
    objectsToBePainted = 1 << PaintLayer();
}

void TexturePainter::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
        InAction = false;
    }
}

// Choosing the car already being worked on keeps the canvas and its unsaved decals; another car
// starts afresh, and unsaved work on the earlier one is dropped.
void TexturePainter::SetupOn(VehicleCustomizer* vehicle) {
    if (!vehicle) return;
    if (target_.get() == vehicle && bodyRenderedTexture) {
        EnsurePaintCollider();
        return;
    }
    target_ = vehicle;
    last_.reset();
    modified = false;
    brushCounter = 0;
    if (vehicle->myPaintedMainTexture && vehicle->myPaintedMaskTexture) {
        // Copies, because stamps write straight into the canvas: the car's own pair must stay as
        // last saved for SaveRenderedTextureToFile to put back.
        bodyRenderedTexture = CopyOf(*vehicle->myPaintedMainTexture);
        maskRenderedTexture = CopyOf(*vehicle->myPaintedMaskTexture);
    } else {
        bodyRenderedTexture = Texture::Create(canvasSize, canvasSize, Color::White());
        maskRenderedTexture = Texture::Create(canvasSize, canvasSize, Color::White());
    }
    // Edited live: uploaded a stroke at a time, drawn from its full size (no mip levels to rebuild).
    bodyRenderedTexture->mipmaps = false;
    maskRenderedTexture->mipmaps = false;
    baseBody_ = bodyRenderedTexture->pixels();
    baseMask_ = maskRenderedTexture->pixels();
    EnsurePaintCollider();
}

// Puts the body on the paint layer and gives it a mesh collider if it has none. The collider takes
// the mesh's own indices and texture coordinates, which PaintHit needs to tell paint from glass
// and to place the decal.
void TexturePainter::EnsurePaintCollider() {
    VehicleCustomizer* v = target_.get();
    if (!v || !v->bodyRenderer || !v->bodyRenderer->mesh) return;
    GameObject* body = v->bodyRenderer->gameObject();
    body->layer = PaintLayer();
    if (body->GetComponent<MeshCollider>()) return;
    const Mesh& m = *v->bodyRenderer->mesh;
    auto* mc = body->AddComponent<MeshCollider>();
    mc->SetMesh(m.vertices, m.indices, m.uv);
}

void TexturePainter::SetNewDecal(std::shared_ptr<Texture> decal) { cursorDecal = std::move(decal); }

void TexturePainter::SetBrushSize(float size) {
    brushSize = std::clamp(size, 0.1f, 5.0f);
    if (last_) {
        // The last decal is redrawn from its source picture at the new size, so moving the slider
        // back and forth loses no sharpness.
        last_->sizeMetres = baseDecalMetres * brushSize;
        DrawLast();
    }
}

void TexturePainter::SetLastDecalRotation(float degrees) {
    if (!last_) return;
    last_->rotation = degrees;
    DrawLast();
}

// The first paint region with a width above zero that holds the point, or -1. The index is kept in
// the stamp and used again by DrawLast, so the car's region list must not shrink while a decal is
// pending.
int TexturePainter::RegionOf(Vec2 uv) const {
    VehicleCustomizer* v = target_.get();
    if (!v) return -1;
    for (int i = 0; i < static_cast<int>(v->paintRegions.size()); ++i) {
        const UvRect& r = v->paintRegions[static_cast<size_t>(i)];
        if (r.u1 > r.u0 && r.Contains(uv)) return i;
    }
    return -1;
}

bool TexturePainter::StampAtUv(Vec2 uv) {
    VehicleCustomizer* v = target_.get();
    if (!v || saving || !cursorDecal || !bodyRenderedTexture) return false;
    int region = RegionOf(uv);
    if (region < 0) return false;
    // Fixes the previous decal in the base before last_ is replaced. Without this, redrawing an
    // overlapping new decal would restore pixels from before the old one and cut a piece out of
    // it.
    Commit();
    DecalStamp s;
    s.uv = uv;
    s.region = region;
    s.sizeMetres = baseDecalMetres * brushSize;
    s.rotation = lastDecalRotationAdjuster ? lastDecalRotationAdjuster->value() : 0.0f;
    s.decal = cursorDecal;
    last_ = s;
    lastRect_ = {};
    DrawLast();
    modified = true;
    v->ApplyPictures(bodyRenderedTexture, maskRenderedTexture);
    if (++brushCounter >= MAX_BRUSH_COUNT) {
        // So many stamps: the last one is kept for good and the count starts again.
        Commit();
        brushCounter = 0;
    }
    onStamped.Invoke();
    return true;
}

// Makes the pending decal permanent by copying its rectangle from the canvas to the base. With
// nothing pending the two already agree.
void TexturePainter::Commit() {
    if (!last_ || !bodyRenderedTexture) return;
    CopyRect(bodyRenderedTexture->pixels(), baseBody_, bodyRenderedTexture->width(), lastRect_);
    CopyRect(maskRenderedTexture->pixels(), baseMask_, maskRenderedTexture->width(), lastRect_);
    last_.reset();
    lastRect_ = {};
}

// Takes the last decal off the canvas and, if there still is one, draws it again with its current
// size and turn. Undo uses the same path with last_ already empty, which leaves just the restore.
void TexturePainter::DrawLast() {
    VehicleCustomizer* v = target_.get();
    if (!v || !bodyRenderedTexture) return;
    const int w = bodyRenderedTexture->width();
    // Must use the old rectangle before it is replaced: the decal may have shrunk or turned, and
    // pixels outside its new box would otherwise keep the old drawing.
    CopyRect(baseBody_, bodyRenderedTexture->pixels(), w, lastRect_);
    CopyRect(baseMask_, maskRenderedTexture->pixels(), w, lastRect_);
    bodyRenderedTexture->ApplyRect(lastRect_.x, lastRect_.y, lastRect_.w, lastRect_.h);
    maskRenderedTexture->ApplyRect(lastRect_.x, lastRect_.y, lastRect_.w, lastRect_.h);
    lastRect_ = {};
    if (last_) {
        // paintMetresPerUnit is the length the full picture width stands for: 1024 pixels over 4 m
        // give 256 texels per metre. The lower bound avoids a division by zero.
        float texelsPerMetre = static_cast<float>(w) / std::max(0.01f, v->paintMetresPerUnit);
        lastRect_ = StampDecal(*bodyRenderedTexture, *maskRenderedTexture, *last_,
                               v->paintRegions[static_cast<size_t>(last_->region)], texelsPerMetre);
    }
    onStamped.Invoke();
}

// One step only: earlier decals are already in the base, so a second call returns false until
// something new is stamped.
bool TexturePainter::Undo() {
    if (!last_) return false;
    last_.reset();
    DrawLast();
    brushCounter = std::max(0, brushCounter - 1);
    return true;
}

// Makes new white textures rather than wiping the old ones. The car is not given them here; the
// next StampAtUv hands them over.
void TexturePainter::ClearToFactory() {
    last_.reset();
    lastRect_ = {};
    modified = false;
    brushCounter = 0;
    bodyRenderedTexture = Texture::Create(canvasSize, canvasSize, Color::White());
    maskRenderedTexture = Texture::Create(canvasSize, canvasSize, Color::White());
    bodyRenderedTexture->mipmaps = false;
    maskRenderedTexture->mipmaps = false;
    baseBody_ = bodyRenderedTexture->pixels();
    baseMask_ = maskRenderedTexture->pixels();
}

bool TexturePainter::PaintHit(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& point, Vec2& uv) const {
    VehicleCustomizer* v = target_.get();
    if (!v || !v->bodyRenderer) return false;
    auto* mc = v->bodyRenderer->GetComponent<MeshCollider>();
    const Mesh* mesh = v->bodyRenderer->mesh.get();
    if (!mc || !mesh) return false;
    RaycastHit hit;
    if (!mc->Raycast(origin, direction, hit, maxDistance)) return false;
    // Only the paint takes decals (not the glass, trim or lamps).
    SubMesh paint = mesh->GetSubMesh(0);
    // A triangle's first index is three times its number, so with firstIndex 0 and indexCount 300,
    // triangles 0 to 99 are paint. This holds because the collider was built from the same index
    // list.
    int t = hit.triangleIndex;
    if (t < 0 || static_cast<uint32_t>(t) * 3 < paint.firstIndex ||
        static_cast<uint32_t>(t) * 3 >= paint.firstIndex + paint.indexCount)
        return false;
    point = hit.point;
    uv = hit.textureCoord;
    return true;
}

bool TexturePainter::StampAtRay(const Vec3& origin, const Vec3& direction, float maxDistance) {
    Vec3 point;
    Vec2 uv;
    return PaintHit(origin, direction, maxDistance, point, uv) && StampAtUv(uv);
}

// Shows the ring only where a stamp could land, testing the paint and its region as stamping does,
// and hides it everywhere else.
void TexturePainter::UpdateCursor(Vec2 pointer, bool show) {
    Image* ring = bodyPaintCursor.get();
    if (!ring) return;
    Camera* cam = sceneCamera ? sceneCamera.get() : Camera::main();
    Vec3 origin, dir, point;
    Vec2 uv;
    bool over = false;
    if (show && cam) {
        cam->ScreenPointToRay(pointer, Input::screenSize(), origin, dir);
        over = PaintHit(origin, dir, 200.0f, point, uv) && RegionOf(uv) >= 0;
    }
    ring->gameObject()->SetActive(over);
    if (!over) return;
    // As wide on screen as the decal will be on the paint there.
    const Vec2 screen = Input::screenSize();
    Vec3 a = cam->WorldToScreenPoint(point, screen);
    // A second point one decal width to the camera's right. Both are projected and taken into the
    // parent's space, and their distance is the ring's size, so it shrinks with distance and
    // follows the canvas scale.
    Vec3 b = cam->WorldToScreenPoint(point + cam->transform().right() * (baseDecalMetres * brushSize), screen);
    RectTransform* rt = ring->rectTransform();
    auto* parent = rt && rt->transform().parent() ? rt->transform().parent()->gameObject()->GetComponent<RectTransform>() : nullptr;
    Vec2 la, lb;
    if (!parent || !parent->ScreenPointToLocal({a.x, a.y}, la) || !parent->ScreenPointToLocal({b.x, b.y}, lb)) return;
    float size = std::max(12.0f, (lb - la).Length());
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->pivot = {0.5f, 0.5f};
    // The anchors sit at the parent's middle, so the position is counted from the centre of its
    // rectangle.
    rt->anchoredPosition = la - parent->rect().center();
    rt->sizeDelta = {size, size};
}

bool TexturePainter::DoAction(Vec2 screenPoint) {
    if (saving) return false;
    Camera* cam = sceneCamera ? sceneCamera.get() : Camera::main();
    if (!cam) return false;
    Vec3 origin, dir;
    cam->ScreenPointToRay(screenPoint, Input::screenSize(), origin, dir);
    RaycastHit hit;
    // The scene-wide ray comes first so that another paintable body in front of the car blocks the
    // tap; StampAtRay tests the car's collider alone.
    if (!Physics::Raycast(origin, dir, 200.0f, hit, objectsToBePainted)) return false;
    VehicleCustomizer* v = target_.get();
    if (!v || !v->bodyRenderer || !hit.collider || hit.collider->gameObject() != v->bodyRenderer->gameObject())
        return false;
    return StampAtRay(origin, dir, 200.0f);
}

// Builds rays in the body's own space from just outside its bounds, then tries them in order until
// one stamps. Several are listed for most places because the first may meet glass or paint outside
// the regions.
bool TexturePainter::StampAtSpot(PaintSpot spot) {
    VehicleCustomizer* v = target_.get();
    if (!v || !v->bodyRenderer || !v->bodyRenderer->mesh) return false;
    EnsurePaintCollider();
    const RenderBounds& b = v->bodyRenderer->mesh->bounds;
    const Vec3 c = b.center, e = b.extents;
    const float side = c.y - e.y * 0.25f;  // door height
    struct Try {
        Vec3 from, dir;
    };
    std::vector<Try> tries;
    auto down = [&](std::initializer_list<float> zs) {
        // z is a fraction of the half length from the centre, positive towards the nose: with a
        // centre of 0 and a half length of 2, 0.62 starts the ray at 1.24.
        for (float z : zs) tries.push_back({{0, b.max().y + 1, c.z + e.z * z}, {0, -1, 0}});
    };
    switch (spot) {
        case PaintSpot::Bonnet: down({0.62f, 0.7f, 0.5f}); break;
        case PaintSpot::Roof: down({-0.05f, 0.05f, -0.15f, 0.15f, 0.25f}); break;
        case PaintSpot::Boot: down({-0.75f, -0.65f, -0.85f}); break;
        case PaintSpot::LeftDoor:
            for (float z : {0.0f, 0.15f, -0.15f}) tries.push_back({{b.min().x - 1, side, c.z + e.z * z}, {1, 0, 0}});
            break;
        case PaintSpot::RightDoor:
            for (float z : {0.0f, 0.15f, -0.15f}) tries.push_back({{b.max().x + 1, side, c.z + e.z * z}, {-1, 0, 0}});
            break;
        case PaintSpot::Nose: tries.push_back({{0, side, b.max().z + 1}, {0, 0, -1}}); break;
        case PaintSpot::Tail: tries.push_back({{0, side, b.min().z - 1}, {0, 0, 1}}); break;
    }
    Transform& t = v->bodyRenderer->transform();
    for (const Try& tr : tries) {
        Vec3 o = t.TransformPoint(tr.from);
        // The direction is the difference of two transformed points, so it turns with the car on
        // the turntable.
        Vec3 to = t.TransformPoint(tr.from + tr.dir);
        if (StampAtRay(o, to - o, 50.0f)) return true;
    }
    return false;
}

bool TexturePainter::SaveRenderedTextureToFile(const std::string& path) {
    VehicleCustomizer* v = target_.get();
    if (!v || !bodyRenderedTexture) return true;
    if (!modified) {
        // Nothing new: the car shows the pictures as they are.
        if (v->myPaintedMainTexture) v->ApplyPictures(v->myPaintedMainTexture, v->myPaintedMaskTexture);
        return true;
    }
    // While this is set, taps and StampAtUv are refused. Commit then closes the pending decal, so
    // Undo cannot take back one that is already in the file.
    saving = true;
    Commit();
    bool ok = PaintPictures::Save(path, *bodyRenderedTexture, *maskRenderedTexture);
    saving = false;
    // modified stays set after a failed write, so calling again tries to write again.
    if (!ok) return false;
    modified = false;
    brushCounter = 0;
    // The car gets copies, so stamping on after a save changes the canvas and not the saved look.
    v->myPaintedMainTexture = CopyOf(*bodyRenderedTexture);
    v->myPaintedMaskTexture = CopyOf(*maskRenderedTexture);
    v->ApplyPictures(v->myPaintedMainTexture, v->myPaintedMaskTexture);
    return true;
}

void TexturePainter::Update() {
    if (!InAction || !target_ || saving) {
        // Forgets a held touch, so a press begun before painting stopped cannot stamp once it
        // starts again.
        doPaint = false;
        if (bodyPaintCursor && bodyPaintCursor->gameObject()->activeSelf()) bodyPaintCursor->gameObject()->SetActive(false);
        return;
    }
    bool began = false, held = false;
    Vec2 pos;
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        began = t.phase == TouchPhase::Began;
        held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        pos = t.position;
    } else {
        began = Input::GetMouseButtonDown(0);
        held = Input::GetMouseButton(0);
        pos = Input::mousePosition();
    }
    EventSystem* es = EventSystem::current();
    // A press that begins on a control is left to the interface. Otherwise the ray decides at once
    // whether this press may stamp; where it ends is tested again in DoAction.
    if (began && !(es && es->IsPointerOverGameObject())) {
        Camera* cam = sceneCamera ? sceneCamera.get() : Camera::main();
        Vec3 origin, dir;
        if (cam) {
            cam->ScreenPointToRay(pos, Input::screenSize(), origin, dir);
            doPaint = Physics::Raycast(origin, dir, 400.0f, objectsToBePainted);
        }
        downAt_ = pos;
        moved_ = false;
    }
    // The mouse shows where the next decal lands (a finger has no hover).
    UpdateCursor(pos, !held && Input::lastInputKind() == InputKind::Mouse);
    if (!doPaint) return;
    // Once set, moved_ lasts until the next press, so dragging back to the start is still no tap.
    // With a tapSlop of 14, moving 9 by 9 pixels (12.7) is a tap and 10 by 10 (14.1) is a drag.
    if ((pos - downAt_).Length() > tapSlop) moved_ = true;  // a drag turns the car instead
    if (!held) {
        doPaint = false;
        if (!moved_) DoAction(pos);
    }
}

}  // namespace orin
