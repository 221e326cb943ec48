#pragma once
// What the piece builders share: the materials (vertex colours on one shared white surface),
// reading the catalogue's extra figures and colours, a mesh cache (each piece's geometry is
// built once), and attaching a mesh and its collider to an object.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/pieces/piece_mesh.h"
#include "platform/engine/math.h"

namespace orin {

class GameObject;
class Material;
struct PieceInfo;

namespace pieces {

std::shared_ptr<Material> SolidMaterial();   // lit, vertex colours
std::shared_ptr<Material> GlowMaterial();    // emissive: pads, lamps, banners at night
std::shared_ptr<Material> DoubleSidedMaterial();  // leaves, flags, sails

float Num(const PieceInfo& info, const char* key, float fallback);
Color Col(const PieceInfo& info, const char* key, Color fallback);
Vec3 VecOf(const nlohmann::ordered_json& j, Vec3 fallback);

// A built mesh (and collision) kept per key for every later copy.
struct BuiltMesh {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<CollisionMesh> collision;  // null for pieces without one
};
const BuiltMesh& CachedMesh(const std::string& key, const std::function<void(PieceMesh&)>& build);

// Adds a renderer for the mesh to `go` (and a static mesh collider when it has one).
void AttachMesh(GameObject* go, const BuiltMesh& built, const std::shared_ptr<Material>& material, bool collider,
                int layer = 0);
// The catalogue's trigger volume (centre and size) on `holder`, which then hears the contacts;
// returns the collider's object.
GameObject* AddTrigger(GameObject* holder, const PieceInfo& info);

}  // namespace pieces
}  // namespace orin
