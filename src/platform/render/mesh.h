#pragma once
// Triangle geometry built by code: positions, normals, texture coordinates, vertex colours and
// indices, split into sub-meshes that a renderer draws with one material each.
// Front faces wind clockwise seen from outside (left-handed world: cross(b - a, c - a) points out).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

// Axis-aligned box in a mesh's own space (centre and half size).
struct RenderBounds {
    Vec3 center{};
    Vec3 extents{};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void Encapsulate(const Vec3& p);
    static RenderBounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh;

// A simpler copy of a mesh for drawing far away (see mesh_detail.h): its geometry is off from
// the original's by at most `error` (mesh units).
struct MeshDetailLevel {
    std::shared_ptr<Mesh> mesh;
    float error = 0;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string n) : name(std::move(n)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    static std::shared_ptr<Mesh> Create(const std::string& name = "Mesh") { return std::make_shared<Mesh>(name); }

    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;   // one per vertex (computed when empty)
    std::vector<Vec2> uv;        // optional
    std::vector<Color> colors;   // optional, white when empty
    std::vector<uint32_t> indices;
    // Ranges of indices; empty means one sub-mesh covering every index.
    std::vector<SubMesh> subMeshes;
    RenderBounds bounds;
    // A plainer stand-in (same sub-meshes) drawn instead while the whole mesh is farther from
    // the camera than farDistance, where the detail it leaves out is smaller than a pixel.
    std::shared_ptr<Mesh> farMesh;
    float farDistance = 0;
    // Simpler copies the renderer makes of any mesh on first use, coarsest last (mesh_detail.h).
    std::vector<MeshDetailLevel> detailLevels;
    uint32_t detailVersion = 0;  // the version they were made from (0: not yet)
    int detailRebuilds = 0;      // a mesh that keeps changing gets none

    // Appends a vertex and returns its index.
    uint32_t AddVertex(const Vec3& p, const Vec3& n, Vec2 t = {}, Color c = Color::White());
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Flat-shaded quad from four corners in clockwise order seen from the front.
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Color col = Color::White(),
                 Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
    // Flat-shaded triangle (normal from the winding).
    void AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Color col = Color::White());
    // Starts a new sub-mesh at the current end of the index list.
    void BeginSubMesh();
    // Copies another mesh in, moved by m (normals by its inverse transpose), colours tinted.
    void Append(const Mesh& other, const Mat4& m = Mat4::Identity(), Color tint = Color::White());
    // Smooth normals from the triangles that share each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    // Fills missing normals, uvs and colours and computes bounds; call after building.
    void Finish();

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int i) const;
    size_t triangleCount() const { return indices.size() / 3; }
    // Volume enclosed by a closed mesh (positive when faces point outward).
    double EnclosedVolume() const;

    // Marks the geometry changed so the backend uploads it again.
    void Apply() { ++version; }
    uint32_t version = 1;
    uint32_t backendHandle = 0;   // owned by the render backend
    uint32_t backendVersion = 0;
    uint32_t backendContext = 0;
};

}  // namespace orin
