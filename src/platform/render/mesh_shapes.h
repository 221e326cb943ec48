#pragma once
// Meshes the game builds by code: basic solids, ramps, loop sections, a low-poly car with four
// separate wheels, and scenery. Every shape is centred on its own origin unless said otherwise
// and faces outward (clockwise front faces); sizes are metres.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/mesh.h"

namespace orin {

class Material;
class GameObject;

// A car body with its wheels: the body sits with its origin on the ground between the axles,
// +Z forward; the wheel mesh spins around its X axis.
// A rectangle of texture space (u right, v up, 0..1).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool Contains(Vec2 uv) const { return uv.x >= u0 && uv.x <= u1 && uv.y >= v0 && uv.y <= v1; }
};

struct CarModel {
    // Sub-meshes: 0 paint, 1 glass, 2 trim, 3 lamps. The paint's texture coordinates lay the
    // body out flat, each face once and at one scale (texels per metre) everywhere, so a
    // picture on the paint (decals) lands where it is put and nowhere else, undistorted: left
    // side, right side, top (bonnet, roof, boot), nose and tail, each in its own region with a
    // gap between regions, each seen from outside the car and not mirrored.
    std::shared_ptr<Mesh> body;
    std::shared_ptr<Mesh> wheel;  // one mesh, placed four times
    // Front left, front right, rear left, rear right; wheel centres in body space.
    std::array<Vec3, 4> wheelPositions{};
    float wheelRadius = 0.36f;
    float wheelWidth = 0.26f;
    float length = 4.2f, width = 1.85f, height = 1.35f;
    // The paint regions in texture space: left, right, top, nose, tail.
    std::array<UvRect, 5> paintRegions{};
    float paintMetresPerUnit = 1;  // metres of body per unit of texture space
    // Materials for the body's sub-meshes, paint first.
    static std::vector<std::shared_ptr<Material>> BodyMaterials(Color paint);
    static std::shared_ptr<Material> WheelMaterial();
};

struct CarStyle {
    float length = 4.2f;
    float width = 1.85f;
    float height = 1.35f;   // roof above the ground
    float cabinLength = 0.48f;   // share of the length covered by the cabin
    float cabinOffset = -0.05f;  // cabin centre along the length (share, + toward the front)
    float rideHeight = 0.18f;
    float wheelRadius = 0.36f;
    float wheelWidth = 0.26f;
    float wheelBase = 2.6f;
    float spoiler = 0.0f;   // height of a rear wing, 0 for none
};

class MeshShapes {
public:
    static std::shared_ptr<Mesh> Box(Vec3 size = {1, 1, 1}, Color color = Color::White());
    // A ramp: full height at +Z, zero at -Z, flat bottom; centred box bounds.
    static std::shared_ptr<Mesh> Wedge(Vec3 size = {1, 1, 1}, Color color = Color::White());
    // Upright (Y) cylinder; smooth sides or faceted.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16,
                                          bool smooth = true, Color color = Color::White());
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 12,
                                      Color color = Color::White());
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10,
                                        Color color = Color::White());
    // Horizontal plane facing +Y, split into cells (for fog and vertex colour variation).
    static std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int cellsX = 1, int cellsZ = 1,
                                       Color color = Color::White());
    // A bent tube: the centre line runs along a circle of majorRadius in the Y-Z plane, starting at
    // the bottom heading +Z and climbing; sideShift moves it along X over the sweep.
    static std::shared_ptr<Mesh> TorusSegment(float majorRadius, float tubeRadius, float sweepDegrees,
                                              int segments = 48, int sides = 10, float sideShift = 0,
                                              Color color = Color::White());
    // A loop road: the same circle as TorusSegment with a flat road of width on its inside face
    // and kerbs along both edges. Sub-meshes: 0 road, 1 kerbs and underside.
    static std::shared_ptr<Mesh> LoopRoad(float radius, float width, float thickness, float sweepDegrees,
                                          int segments = 48, float sideShift = 0);
    // A straight road slab on y = 0 from z = 0 to length with lane markings. Sub-meshes: 0 asphalt,
    // 1 markings.
    static std::shared_ptr<Mesh> Road(float length, float width, int lanes = 2);

    static CarModel Car(const CarStyle& style = {});
    static std::shared_ptr<Mesh> Wheel(float radius = 0.36f, float width = 0.26f, int segments = 16);

    // Scenery, coloured by vertex colours (draw with a white material).
    static std::shared_ptr<Mesh> PalmTree(float height = 7.0f, uint32_t seed = 1);
    static std::shared_ptr<Mesh> PineTree(float height = 6.0f);
    static std::shared_ptr<Mesh> Bush(float size = 1.2f, uint32_t seed = 1);
    static std::shared_ptr<Mesh> Rock(float size = 1.5f, uint32_t seed = 1);
    // Sub-meshes: 0 walls and roof, 1 windows (give them an emissive material at night).
    static std::shared_ptr<Mesh> Building(Vec3 size = {12, 30, 12}, Color wall = Color::RGB255(220, 214, 200),
                                          uint32_t seed = 1);
    // Upright disc facing +Z with a raised rim.
    static std::shared_ptr<Mesh> Coin(float radius = 0.5f, float thickness = 0.12f);
    // Five-pointed star facing +Z.
    static std::shared_ptr<Mesh> Star(float radius = 0.6f, float thickness = 0.2f);
    // Red and white striped barrier block, length along X.
    static std::shared_ptr<Mesh> Barrier(float length = 3.0f, float height = 0.8f, float depth = 0.5f);
    // Road arrow sign on a post, pointing +X.
    static std::shared_ptr<Mesh> ArrowSign(float height = 2.2f);
};

// Adds an object carrying a mesh renderer (one material per sub-mesh).
GameObject* CreateMeshObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                             std::vector<std::shared_ptr<Material>> materials, GameObject* parent = nullptr);
GameObject* CreateMeshObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                             std::shared_ptr<Material> material, GameObject* parent = nullptr);
// A whole car: "Body" and the wheels "WheelFL", "WheelFR", "WheelRL", "WheelRR" under one root,
// with a BlobShadow on the root.
GameObject* CreateCarObject(const std::string& name, const CarModel& model, Color paint,
                            GameObject* parent = nullptr);

}  // namespace orin
