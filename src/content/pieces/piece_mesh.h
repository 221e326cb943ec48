#pragma once
// Building blocks for the level pieces' meshes: vertex-coloured boxes, prisms, cylinders, cones,
// spheres and strips, faces turned outward automatically, collected into one mesh per piece (one
// draw call) and, where the piece is solid, into its collision mesh as well.
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace orin {

class PieceMesh {
public:
    PieceMesh() : mesh_(Mesh::Create("Piece")) {}
    // plain: the stand-in for far away, which leaves out the rims of thin boxes (window panes,
    // letters) and gathers no collision.
    explicit PieceMesh(const std::string& name, bool plain = false) : mesh_(Mesh::Create(name)), plain_(plain) {}

    // Boxes thinner than this lose their rims in the plain stand-in, which is drawn from
    // kPlainDistance on: there such a rim is well under a pixel wide at 1280x720.
    static constexpr float kThin = 0.1f;
    static constexpr float kPlainDistance = 100.0f;

    Mesh& mesh() { return *mesh_; }
    // Finishes the render mesh (normals, bounds) and hands it over.
    std::shared_ptr<Mesh> Finish();
    // The collision triangles gathered so far (quads and boxes added with `solid`).
    std::shared_ptr<CollisionMesh> Collision() const;
    bool hasCollision() const { return !col_.indices.empty(); }

    // A quad whose face looks away from `inside` (clockwise order is fixed up as needed).
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, const Vec3& inside, bool solid = false);
    // A quad whose face looks along `outward`.
    void QuadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, const Vec3& outward, bool solid = false);
    void Tri(Vec3 a, Vec3 b, Vec3 c, Color col, const Vec3& outward, bool solid = false);
    // Both faces of a thin sheet (leaves, flags, banners).
    void Sheet(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Color col);

    // A box; rotation about its centre.
    void Box(const Vec3& center, const Vec3& size, Color col, const Quat& rot = Quat::Identity(), bool solid = false);
    // A box with a different colour on top (crates, decks).
    void Box2(const Vec3& center, const Vec3& size, Color side, Color top, const Quat& rot = Quat::Identity(),
              bool solid = false);
    // A cylinder (or frustum) standing on `base` along `axis`.
    void Cylinder(const Vec3& base, const Vec3& axis, float radiusBottom, float radiusTop, int segments, Color col,
                  bool caps = true, bool solid = false, Color capColor = Color::Clear());
    void Cone(const Vec3& base, const Vec3& axis, float radius, int segments, Color col);
    // A low-poly sphere (or ellipsoid with `scale`).
    void Sphere(const Vec3& center, float radius, int segments, int rings, Color col, const Vec3& scale = Vec3::One(),
                float jitter = 0, uint32_t seed = 1);
    // A prism from a convex or star-shaped outline in the X-Y plane, extruded along Z (depth).
    void Prism(const std::vector<Vec2>& outline, float depth, const Vec3& center, Color face, Color side,
               const Quat& rot = Quat::Identity(), bool solid = false);

private:
    void AddCollisionQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
    void AddCollisionTri(const Vec3& a, const Vec3& b, const Vec3& c);
    std::shared_ptr<Mesh> mesh_;
    CollisionMesh col_;
    bool plain_ = false;
};

// Small helpers the builders share.
Color ColorFrom(const std::string& hex, Color fallback);
Color ShadeColor(Color c, float k);

}  // namespace orin
