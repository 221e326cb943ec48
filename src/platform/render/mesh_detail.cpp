#include "platform/render/mesh_detail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace orin {

std::shared_ptr<Mesh> SimplifyByGrid(const Mesh& m, float cell, float* maxMove) {
    const size_t nv = m.vertices.size();
    if (nv == 0 || m.indices.size() < 3 || !(cell > 0)) return nullptr;
    Vec3 lo = m.bounds.min();
    float inv = 1.0f / cell;
    auto cellOf = [&](const Vec3& p) {
        auto q = [&](float v, float o) { return static_cast<int64_t>(std::floor((v - o) * inv)) & 0x1FFFFF; };
        return static_cast<uint64_t>(q(p.x, lo.x)) | static_cast<uint64_t>(q(p.y, lo.y)) << 21 |
               static_cast<uint64_t>(q(p.z, lo.z)) << 42;
    };
    // Cluster of every vertex and the mean position of each cluster.
    std::unordered_map<uint64_t, uint32_t> clusterOfCell;
    clusterOfCell.reserve(nv);
    std::vector<uint32_t> cluster(nv);
    std::vector<Vec3> sum;
    std::vector<int> count;
    for (size_t i = 0; i < nv; ++i) {
        auto [it, fresh] = clusterOfCell.try_emplace(cellOf(m.vertices[i]), static_cast<uint32_t>(sum.size()));
        if (fresh) {
            sum.push_back({});
            count.push_back(0);
        }
        cluster[i] = it->second;
        sum[it->second] += m.vertices[i];
        ++count[it->second];
    }
    if (sum.size() == nv) return nullptr;

    auto out = Mesh::Create(m.name);
    std::vector<uint32_t> remap(nv, UINT32_MAX);
    auto vertex = [&](uint32_t i) {
        if (remap[i] == UINT32_MAX) {
            remap[i] = static_cast<uint32_t>(out->vertices.size());
            uint32_t c = cluster[i];
            out->vertices.push_back(sum[c] / static_cast<float>(count[c]));
            out->normals.push_back(i < m.normals.size() ? m.normals[i] : Vec3::Up());
            out->uv.push_back(i < m.uv.size() ? m.uv[i] : Vec2{});
            out->colors.push_back(i < m.colors.size() ? m.colors[i] : Color::White());
        }
        return remap[i];
    };
    struct TriHash {
        size_t operator()(const std::array<uint32_t, 3>& t) const {
            return (static_cast<size_t>(t[0]) * 73856093u) ^ (static_cast<size_t>(t[1]) * 19349663u) ^
                   (static_cast<size_t>(t[2]) * 83492791u);
        }
    };
    std::unordered_set<std::array<uint32_t, 3>, TriHash> seen;
    const int subs = m.subMeshCount();
    for (int s = 0; s < subs; ++s) {
        SubMesh sm = m.GetSubMesh(s);
        auto first = static_cast<uint32_t>(out->indices.size());
        seen.clear();
        uint32_t end = std::min<uint32_t>(sm.firstIndex + sm.indexCount, static_cast<uint32_t>(m.indices.size()));
        for (uint32_t k = sm.firstIndex; k + 2 < end; k += 3) {
            uint32_t a = m.indices[k], b = m.indices[k + 1], c = m.indices[k + 2];
            if (a >= nv || b >= nv || c >= nv) continue;
            uint32_t ca = cluster[a], cb = cluster[b], cc = cluster[c];
            if (ca == cb || cb == cc || ca == cc) continue;
            // The same three clusters in the same turn: a copy of a triangle already there
            // (faces of a part thinner than a cell that fell onto each other).
            std::array<uint32_t, 3> key{ca, cb, cc};
            std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
            if (!seen.insert(key).second) continue;
            out->AddTriangle(vertex(a), vertex(b), vertex(c));
        }
        if (!m.subMeshes.empty())
            out->subMeshes.push_back({first, static_cast<uint32_t>(out->indices.size()) - first});
    }
    if (out->triangleCount() == m.triangleCount()) return nullptr;
    out->Finish();
    if (maxMove) {
        float worst = 0;
        for (size_t i = 0; i < nv; ++i)
            if (remap[i] != UINT32_MAX) worst = std::max(worst, (out->vertices[remap[i]] - m.vertices[i]).Length());
        *maxMove = worst;
    }
    return out;
}

const std::vector<MeshDetailLevel>& DetailLevelsOf(Mesh& m) {
    if (m.detailVersion == m.version) return m.detailLevels;
    if (m.detailVersion != 0) {
        // Changed since its levels were made: made again, but a mesh that changes all the
        // time (drawn roads, trails) is not worth it.
        m.detailLevels.clear();
        if (++m.detailRebuilds > 2) {
            m.detailVersion = m.version;
            return m.detailLevels;
        }
    }
    m.detailVersion = m.version;
    m.detailLevels.clear();
    size_t tris = m.triangleCount();
    if (tris < mesh_detail::kMinTriangles) return m.detailLevels;
    Vec3 size = m.bounds.extents * 2.0f;
    float extent = std::max({size.x, size.y, size.z});
    if (!(extent > 0) || !std::isfinite(extent)) return m.detailLevels;
    // Cells of 1/48 of the mesh's size, then twice as coarse each time, down to a handful of
    // blocks: the last one is the far stand-in seen from across the level.
    for (float div : {48.0f, 24.0f, 12.0f, 6.0f, 3.0f}) {
        float cell = extent / div;
        float moved = 0;
        auto level = SimplifyByGrid(m, cell, &moved);
        // Nothing merged at this cell (vertices farther apart than it): a coarser one may.
        if (!level) continue;
        if (level->triangleCount() == 0) break;
        if (static_cast<float>(level->triangleCount()) > mesh_detail::kMinGain * static_cast<float>(tris)) continue;
        tris = level->triangleCount();
        m.detailLevels.push_back({level, moved});
        if (tris < 8) break;
    }
    return m.detailLevels;
}

const Mesh* PickDetail(Mesh& m, float pixelSize, float scale, float distance) {
    const Mesh* best = &m;
    size_t bestTris = m.triangleCount();
    // The mesh's own stand-in, made by hand for its distance, goes first.
    if (const Mesh* far = m.farMesh.get(); far && distance > m.farDistance && far->subMeshCount() == m.subMeshCount()) {
        best = far;
        bestTris = far->triangleCount();
    }
    if (!(pixelSize > 0) || !(scale > 0)) return best;
    float allowed = mesh_detail::kPixelError * pixelSize / scale;
    for (const MeshDetailLevel& l : DetailLevelsOf(m)) {
        if (l.error > allowed) break;
        if (l.mesh->triangleCount() < bestTris && l.mesh->subMeshCount() == m.subMeshCount()) {
            best = l.mesh.get();
            bestTris = l.mesh->triangleCount();
        }
    }
    return best;
}

}  // namespace orin
