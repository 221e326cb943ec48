#pragma once
// Levels of detail for every mesh, made by the renderer itself, so a new piece kind gets them
// with no work: vertices sharing a cell of a grid are merged into one (their mean), triangles
// that collapse drop out, and each corner keeps its normal, colour and texture coordinate.
// The merge moves no vertex farther than about a cell, so a level whose cell is smaller than a
// pixel at the mesh's distance looks the same as the whole mesh there, with far fewer triangles.
#include <memory>
#include <vector>

#include "platform/render/mesh.h"

namespace orin {

namespace mesh_detail {
// Meshes below this many triangles are cheap enough as they are.
constexpr size_t kMinTriangles = 64;
// A level is kept only if it has at most this share of the triangles of the one before.
constexpr float kMinGain = 0.7f;
// How far (pixels) a merged vertex may stray on the screen: under one, the change does not show.
constexpr float kPixelError = 1.0f;
}  // namespace mesh_detail

// The mesh with every vertex moved to the mean of those in its cell of a grid with `cell`-sized
// cubes, collapsed triangles left out; null when nothing collapses. Sub-meshes keep their order.
// `maxMove` (optional) gets the farthest any kept vertex moved.
std::shared_ptr<Mesh> SimplifyByGrid(const Mesh& mesh, float cell, float* maxMove = nullptr);

// The mesh's levels of detail, made (or made again after the mesh changed) on first use.
const std::vector<MeshDetailLevel>& DetailLevelsOf(Mesh& mesh);

// What to draw for a mesh whose nearest point is `pixelSize` world units per pixel away from the
// camera, at a world scale `scale` of the mesh's own units: the coarsest stand-in (the generic
// levels, or the mesh's own far stand-in past its farDistance) still within kPixelError pixels.
const Mesh* PickDetail(Mesh& mesh, float pixelSize, float scale, float distance);

}  // namespace orin
