#pragma once
// Draws a polyline as a flat ribbon facing -Z (towards a side-view camera) with round joints and
// ends: a width that runs from startWidth to endWidth and a colour from startColor to endColor
// along the points. Positions are in the object's own space. The mesh is rebuilt before drawing
// whenever the points or the look changed, through a MeshRenderer on the same object.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class Material;
class Mesh;
class MeshRenderer;

// Two colours a line runs between, from its first point to its last.
struct ColorGradient {
    Color start = Color::White();
    Color end = Color::White();
    Color Evaluate(float t) const { return Color::Lerp(start, end, t); }
};

class LineRenderer : public Component {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    int cornerSegments = 8;  // triangles in each round joint
    // A second, narrower ribbon drawn just in front in this colour (alpha 0: none): a highlight.
    Color coreColor = Color::Clear();
    float coreWidthShare = 0.45f;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& points);
    void SetWidth(float w) { startWidth = endWidth = w; MarkDirty(); }
    void SetColors(Color a, Color b) { startColor = a; endColor = b; MarkDirty(); }
    void SetColors(const ColorGradient& g) { SetColors(g.start, g.end); }
    void MarkDirty() { dirty_ = true; }

    // The material the ribbon is drawn with (vertex colours carry the gradient).
    void SetMaterial(std::shared_ptr<Material> m);
    std::shared_ptr<Mesh> mesh() const { return mesh_; }

    void Awake() override;
    void LateUpdate() override;
    // Rebuilds the mesh now (LateUpdate does it when needed).
    void Rebuild();

private:
    std::vector<Vec3> positions_;
    std::shared_ptr<Mesh> mesh_;
    MeshRenderer* renderer_ = nullptr;
    bool dirty_ = true;
};

}  // namespace orin
