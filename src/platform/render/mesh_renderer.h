#pragma once
// Draws a mesh at its object's transform, one material per sub-mesh (the last material covers
// any further sub-meshes). Registered with the renderer while enabled and active.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/mesh.h"

namespace orin {

class Material;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat);
    MeshRenderer(std::shared_ptr<Mesh> m, std::vector<std::shared_ptr<Material>> mats);

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    // The first material (shared with every renderer that uses it).
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void SetMaterial(std::shared_ptr<Material> m);
    // Gives this renderer its own copies of its materials, so changing them touches no one else.
    Material* MakeMaterialsUnique();

    // World-space bounding sphere (centre, radius) of the mesh at the current transform.
    void WorldSphere(Vec3& center, float& radius);
    // World matrix, cached while the transform is unchanged.
    const Mat4& WorldMatrix();

    static const std::vector<MeshRenderer*>& All();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    void Refresh();
    size_t registryIndex_ = static_cast<size_t>(-1);
    uint32_t cachedVersion_ = 0;
    bool cacheValid_ = false;
    const Mesh* cachedMesh_ = nullptr;
    uint32_t cachedMeshVersion_ = 0;
    Mat4 world_;
    float normal_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool mirrored_ = false;
    Vec3 sphereCenter_;
    float sphereRadius_ = 0;
};

}  // namespace orin
