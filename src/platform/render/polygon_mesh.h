#pragma once
// Flat shapes for side views: any simple polygon (convex or not) as a face towards -Z, split into
// triangles by ear clipping, with a colour from top to bottom; and bands along its edges.
#include <array>
#include <memory>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

class Mesh;

// Triangles (corner indices) covering a simple polygon given in either order; empty when the
// polygon has fewer than three corners or is degenerate.
std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<Vec2>& points);

// Signed area: positive when the corners run counter-clockwise (x right, y up).
float PolygonArea(const std::vector<Vec2>& points);

struct PolygonFaceStyle {
    Color top = Color::White();     // colour at the polygon's highest point
    Color bottom = Color::White();  // at its lowest
    float z = 0;                    // depth of the face
    // Heights the colours belong to; equal: the polygon's own lowest and highest points. Shapes
    // side by side given the same heights meet without a seam.
    float topY = 0, bottomY = 0;
};

// Appends the face to `mesh` (normals towards -Z, front faces towards a camera looking +Z).
void AppendPolygonFace(Mesh& mesh, const std::vector<Vec2>& points, const PolygonFaceStyle& style);

// Appends bands of `width` along the polygon's edges whose outward side faces up (the outward
// normal's y above minUp): grass on top of the ground. They grow outward and inward by share.
void AppendTopBands(Mesh& mesh, const std::vector<Vec2>& points, float width, float outwardShare, float minUp,
                    Color color, float z);

}  // namespace orin
