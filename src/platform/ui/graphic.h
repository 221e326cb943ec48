#pragma once
// Base of everything the UI draws (images, text). A graphic builds its geometry in local
// units each frame; the UI system maps it to window pixels and adds it to the frame batch.
// A graphic with raycastTarget takes the pointer over its rectangle, even when transparent
// (full-screen blockers rely on that).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/rect_transform.h"

namespace orin {

struct UiNode;

// Geometry of one graphic in local units (y up), possibly over several textures.
struct UiMesh {
    std::vector<UiVertex> verts;
    std::vector<uint32_t> indices;
    struct Part {
        const Texture* texture;
        uint32_t firstIndex;
    };
    std::vector<Part> parts;

    void Clear() { verts.clear(); indices.clear(); parts.clear(); }
    // uv: texture rectangle (0..1, top-left origin) drawn over r (its top edge at r's top).
    void AddQuad(const Rect2& r, const UiRect& uv, const Color& c, const Texture* tex);
    uint32_t AddVert(Vec2 p, Vec2 uv, const Color& c);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c, const Texture* tex);
    void UseTexture(const Texture* tex);
    // Puts `under` beneath this geometry (drawn first).
    void Prepend(const UiMesh& under);
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by controls (button tints, toggle check marks) on top of color, like a renderer's
    // own colour: game code owns `color`, controls own these.
    Color tint = Color::White();
    float rendererAlpha = 1.0f;

    RectTransform* rectTransform() const;
    void SetAlpha(float a) { color.a = a; }
    Color DrawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * rendererAlpha};
    }

    // Builds the geometry for this frame.
    virtual void Populate(const UiNode& node, UiMesh& mesh) = 0;
    // Whether a local point (inside the rectangle) takes the pointer.
    virtual bool HitTest(Vec2 local, const Rect2& rect) const { return rect.Contains(local); }
    // Whether quads should start on whole window pixels (text stays crisp).
    virtual bool SnapToPixels() const { return false; }

    void Awake() override;
};

// A component that changes the geometry of the graphics on its object (shadows, outlines).
class MeshEffect : public Component {
public:
    virtual void ModifyMesh(UiMesh& mesh) = 0;
};

}  // namespace orin
