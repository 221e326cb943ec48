/*
 * Turns a list of points into a triangle mesh drawn by a MeshRenderer on the same object. Awake
 * makes the mesh and finds or adds the renderer; the point setters only store values and set a
 * dirty flag, so LateUpdate rebuilds once however many changes came before. Code that writes the
 * public width, colour or segment fields directly has to call MarkDirty itself.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace orin {

void LineRenderer::Awake() {
    mesh_ = Mesh::Create("Line");
    renderer_ = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer_) renderer_ = gameObject()->AddComponent<MeshRenderer>();
    renderer_->mesh = mesh_;
    renderer_->castShadows = false;
    // A renderer that was already set up with materials keeps them.
    if (renderer_->materials.empty()) {
        auto m = Material::Create(Color::White(), "Line");
        m->specular = 0.05f;
        renderer_->SetMaterial(m);
    }
}

void LineRenderer::SetMaterial(std::shared_ptr<Material> m) {
    // Does nothing before Awake, which is what sets renderer_.
    if (renderer_) renderer_->SetMaterial(std::move(m));
}

void LineRenderer::SetPositionCount(int n) {
    positions_.resize(static_cast<size_t>(std::max(0, n)));
    dirty_ = true;
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = p;
    dirty_ = true;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& points) {
    positions_ = points;
    dirty_ = true;
}

void LineRenderer::LateUpdate() {
    if (dirty_) Rebuild();
}

void LineRenderer::Rebuild() {
    dirty_ = false;
    if (!mesh_) return;
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.normals.clear();
    m.uv.clear();
    m.colors.clear();
    m.indices.clear();
    const size_t n = positions_.size();
    const Vec3 normal{0, 0, -1};
    auto emit = [&](float widthScale, Color tint, bool useTint, float zShift) {
        for (size_t i = 0; i < n; ++i) {
            // Runs by point index, not by distance: five points get 0, 0.25, 0.5, 0.75 and 1. With
            // widths 0.1 to 0.3 the middle one has a half width of 0.1. A single point uses 0,
            // which avoids dividing by zero.
            float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            float half = 0.5f * widthScale * (startWidth + (endWidth - startWidth) * t);
            Color c = useTint ? tint : Color::Lerp(startColor, endColor, t);
            Vec3 p = positions_[i] + Vec3{0, 0, zShift};
            // Round joint: a fan around the point (clockwise seen from -Z).
            uint32_t centre = m.AddVertex(p, normal, {}, c);
            int segs = std::max(3, cornerSegments);
            // One rim vertex more than segments: the last repeats the first position to close the
            // fan, so 8 segments make 9 rim vertices and 8 triangles.
            for (int s = 0; s <= segs; ++s) {
                float a = -6.2831853f * static_cast<float>(s) / static_cast<float>(segs);
                uint32_t v = m.AddVertex(p + Vec3{std::cos(a) * half, std::sin(a) * half, 0}, normal, {}, c);
                if (s > 0) m.AddTriangle(centre, v - 1, v);
            }
            if (i + 1 >= n) continue;
            // The segment to the next point: a quad as wide as the line at each end.
            float t2 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            float half2 = 0.5f * widthScale * (startWidth + (endWidth - startWidth) * t2);
            Color c2 = useTint ? tint : Color::Lerp(startColor, endColor, t2);
            Vec3 q = positions_[i + 1] + Vec3{0, 0, zShift};
            Vec2 d{q.x - p.x, q.y - p.y};
            float len = d.Length();
            // Points that coincide in x and y give no direction to divide by; their round joints
            // are still drawn.
            if (len < 1e-6f) continue;
            Vec2 side{-d.y / len, d.x / len};  // left of the direction
            uint32_t a = m.AddVertex(p + Vec3{side.x * half, side.y * half, 0}, normal, {}, c);
            uint32_t b = m.AddVertex(q + Vec3{side.x * half2, side.y * half2, 0}, normal, {}, c2);
            uint32_t cc = m.AddVertex(q - Vec3{side.x * half2, side.y * half2, 0}, normal, {}, c2);
            uint32_t dd = m.AddVertex(p - Vec3{side.x * half, side.y * half, 0}, normal, {}, c);
            // Left side towards +side: a, b on the left, cc, dd on the right; clockwise from -Z.
            m.AddTriangle(a, b, cc);
            m.AddTriangle(a, cc, dd);
        }
    };
    emit(1.0f, {}, false, 0.0f);
    // The shift towards -Z puts the core on the camera's side of the main ribbon.
    if (coreColor.a > 0) emit(coreWidthShare, coreColor, true, -0.01f);
    // Winding: make every triangle face the camera whatever the direction of travel.
    for (size_t k = 0; k + 2 < m.indices.size(); k += 3) {
        const Vec3& A = m.vertices[m.indices[k]];
        const Vec3& B = m.vertices[m.indices[k + 1]];
        const Vec3& C = m.vertices[m.indices[k + 2]];
        // Twice the signed area in the xy plane. Corners (0,0), (1,0), (0,1) give 1,
        // counterclockwise from -Z, so two of them are swapped; zero-area triangles stay as they
        // are.
        float z = (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
        if (z > 0) std::swap(m.indices[k + 1], m.indices[k + 2]);
    }
    m.RecalculateBounds();
    m.Apply();
}

}  // namespace orin
