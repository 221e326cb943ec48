#pragma once
// Templates of the track devices the levels place: trigger volumes, sliding, falling and
// rising blocks, the rod-and-ball and the wrecking-ball obstacles, the stunt jump's spectator
// camera and landing mark, and the flyers (plane, gulls, hot-air balloon). Each is built
// with its meshes, colliders and the components that make it move; the level's device table
// then wires them together (see stunt/tricks/level_devices.h).
#include <memory>

namespace orin {

class Material;
class Mesh;
class GameObject;
struct Color;

namespace device_parts {
// A white material for meshes coloured by their vertices (shared).
std::shared_ptr<Material> VertexColour();
// A child object drawing `mesh` with the vertex-colour material.
GameObject* Visual(GameObject* parent, const char* name, std::shared_ptr<Mesh> mesh);
}  // namespace device_parts

}  // namespace orin
