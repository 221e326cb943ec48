#pragma once
// Road geometry built once and used twice: as the mesh collider the wheels drive on and as the
// mesh that is drawn, so what the player sees is exactly what the car touches.
#include <memory>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

struct CollisionMesh;
class Mesh;

namespace track {

struct Strip {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<uint32_t> indices;      // the driving surface and kerbs (collision)
    std::vector<uint32_t> trimIndices;  // kerb tops and the underside (drawn only)
};

// A vertical loop: the road runs on the inside of a circle of `radius` in the Y-Z plane, starting
// at the origin heading +Z and coming back down shifted `sideShift` along X. Kerbs line both
// edges.
Strip Loop(float radius, float width, float sideShift, int segments = 96, float kerbHeight = 0.45f,
           float thickness = 0.6f);
// The centre line of the same loop (for a waypoint path), `count` points.
std::vector<Vec3> LoopCentreLine(float radius, float sideShift, int count);
// A flat road along centre points (their heights kept), optionally closed.
Strip Road(const std::vector<Vec3>& centre, float width, bool closed, float kerbHeight = 0.0f);
// A stadium lap: straights along Z joined by half circles; clockwise from above.
std::vector<Vec3> Stadium(float straight, float radius, float spacing, const Vec3& centre = {});

std::shared_ptr<CollisionMesh> ToCollision(const Strip& s);
// Sub-meshes: 0 road and kerbs (uv along it), 1 trim; colour them with two materials.
std::shared_ptr<Mesh> ToMesh(const Strip& s);
// A plain box mesh (for ramps, posts, car parts).
std::shared_ptr<Mesh> BoxMesh(const Vec3& size, const Color& color, const Vec3& center = {});
// A wheel: a cylinder around X.
std::shared_ptr<Mesh> WheelMesh(float radius, float width, int segments = 18);

}  // namespace track
}  // namespace orin
