/*
 * Builds triangle meshes on the CPU, as vertex streams plus an index list that can be cut into
 * sub-mesh ranges. Vertices and triangles are added first, with BeginSubMesh called ahead of the
 * triangles of a new range. Finish then fills in missing streams, drops bad triangles, closes the
 * last range, updates the bounds and calls Apply.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gpu_resources.h"

namespace orin {

void RenderBounds::Encapsulate(const Vec3& p) {
    Vec3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
}

// Only queues the GPU object, since deleting it is up to the backend that owns the context; a zero
// context or handle is ignored there.
Mesh::~Mesh() { detail::QueueGpuRelease(detail::GpuKind::Mesh, backendContext, backendHandle); }

uint32_t Mesh::AddVertex(const Vec3& p, const Vec3& n, Vec2 t, Color c) {
    // Keep the optional streams in step with the vertex count once any is in use.
    normals.resize(vertices.size());
    uv.resize(vertices.size());
    // White is the neutral padding, because vertex colours multiply the material's colour.
    colors.resize(vertices.size(), Color::White());
    vertices.push_back(p);
    normals.push_back(n);
    uv.push_back(t);
    colors.push_back(c);
    return static_cast<uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// The corners must follow one another around the edge, as the two triangles share the diagonal
// from a to c.
void Mesh::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Color col, Vec2 uv0, Vec2 uv1) {
    Vec3 n = Vec3::Cross(b - a, c - a);
    // When a, b and c lie on a line or coincide, the other half of the quad supplies the normal.
    if (n.SqrLength() < 1e-16f) n = Vec3::Cross(c - a, d - a);
    n = n.Normalized();
    uint32_t i0 = AddVertex(a, n, {uv0.x, uv0.y}, col);
    uint32_t i1 = AddVertex(b, n, {uv0.x, uv1.y}, col);
    uint32_t i2 = AddVertex(c, n, {uv1.x, uv1.y}, col);
    uint32_t i3 = AddVertex(d, n, {uv1.x, uv0.y}, col);
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

// Adds three vertices of its own rather than sharing any, so the face keeps a single normal and a
// hard edge.
void Mesh::AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Color col) {
    Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    uint32_t i0 = AddVertex(a, n, {0, 0}, col);
    uint32_t i1 = AddVertex(b, n, {0, 1}, col);
    uint32_t i2 = AddVertex(c, n, {1, 1}, col);
    AddTriangle(i0, i1, i2);
}

// With 6 indices and no ranges yet, this yields {0, 6} and {6, 0}; on an empty mesh just {0, 0}.
// The new range's stored count stays 0 until the next call or Finish sets it.
void Mesh::BeginSubMesh() {
    auto n = static_cast<uint32_t>(indices.size());
    if (subMeshes.empty()) {
        if (n == 0) {
            subMeshes.push_back({0, 0});
            return;
        }
        subMeshes.push_back({0, n});
    } else {
        SubMesh& last = subMeshes.back();
        last.indexCount = n - last.firstIndex;
    }
    subMeshes.push_back({n, 0});
}

SubMesh Mesh::GetSubMesh(int i) const {
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    // An index out of range picks the nearest sub-mesh instead of failing.
    i = std::clamp(i, 0, static_cast<int>(subMeshes.size()) - 1);
    SubMesh s = subMeshes[static_cast<size_t>(i)];
    // The last range grows with indices added after BeginSubMesh.
    if (static_cast<size_t>(i) == subMeshes.size() - 1)
        s.indexCount = static_cast<uint32_t>(indices.size()) - s.firstIndex;
    return s;
}

// The other mesh's sub-mesh ranges are not carried over: its triangles join the last range here.
void Mesh::Append(const Mesh& other, const Mat4& m, Color tint) {
    // Read before any vertex is added: with 10 vertices already here, the other mesh's index 3
    // becomes 13.
    auto base = static_cast<uint32_t>(vertices.size());
    // Normals go through the inverse transpose so stretched pieces still light correctly.
    Mat4 nm = m.Inverse().Transposed();
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        Vec3 n = i < other.normals.size() ? nm.MultiplyVector(other.normals[i]).Normalized() : Vec3::Up();
        Vec2 t = i < other.uv.size() ? other.uv[i] : Vec2{};
        Color c = i < other.colors.size() ? other.colors[i] * tint : tint;
        AddVertex(m.MultiplyPoint(other.vertices[i]), n, t, c);
    }
    // A mirroring matrix flips the winding; swap two corners to keep faces pointing out.
    float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = base + other.indices[i], b = base + other.indices[i + 1], c = base + other.indices[i + 2];
        // Scaling by (-1, 1, 1) gives a determinant of -1, so triangle 0, 1, 2 is added as 0, 2,
        // 1.
        if (det < 0) std::swap(b, c);
        AddTriangle(a, b, c);
    }
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);  // area weighted
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        n = n.Normalized();
        // A unit normal has squared length 1, so a value below 0.5 means there was no direction to
        // keep, as for a vertex no triangle uses.
        if (n.SqrLength() < 0.5f) n = Vec3::Up();
    }
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starts from a real vertex, not zero, so the box does not stretch to the origin.
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& p : vertices) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bounds = RenderBounds::FromMinMax(lo, hi);
}

void Mesh::Finish() {
    // Can run before the indices are cleaned because RecalculateNormals skips out-of-range
    // triangles itself.
    if (normals.size() != vertices.size()) RecalculateNormals();
    uv.resize(vertices.size());
    colors.resize(vertices.size(), Color::White());
    // Drop triangles that point past the vertex list: a bad index must never reach the GPU.
    std::vector<uint32_t> clean;
    clean.reserve(indices.size());
    bool dropped = false;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size()) {
            clean.insert(clean.end(), indices.begin() + static_cast<long>(i), indices.begin() + static_cast<long>(i) + 3);
        } else {
            dropped = true;
        }
    }
    // A leftover partial triangle counts too: 7 valid indices are cut to 6.
    if (dropped || indices.size() % 3 != 0) {
        if (!subMeshes.empty()) subMeshes.clear();  // ranges no longer line up
        indices = std::move(clean);
    }
    if (!subMeshes.empty()) {
        SubMesh& last = subMeshes.back();
        last.indexCount = static_cast<uint32_t>(indices.size()) - last.firstIndex;
    }
    RecalculateBounds();
    Apply();
}

// Needs a closed mesh and valid indices, which are not checked here; faces that point inwards make
// the result negative.
double Mesh::EnclosedVolume() const {
    // Divergence theorem: with every face's cross(b - a, c - a) pointing out, the signed
    // tetrahedra from the origin sum to the enclosed volume.
    double v = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3& a = vertices[indices[i]];
        const Vec3& b = vertices[indices[i + 1]];
        const Vec3& c = vertices[indices[i + 2]];
        v += static_cast<double>(Vec3::Dot(a, Vec3::Cross(b, c)));
    }
    // Each term is six times a tetrahedron's volume. For the corners (1,0,0), (0,1,0), (0,0,1) and
    // the origin, the slanted face adds 1 and the other three add 0, giving 1/6.
    return v / 6.0;
}

}  // namespace orin
