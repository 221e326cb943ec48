#pragma once
// The five worlds a level can be played in, each its sun, sky, fog, ground and scenery: SUNNY (a
// bright sea with islands), NIGHT (a dark sea under the stars, the road edges and lamps lit,
// headlights on), MOUNTAINS (rock with snow caps, pine woods, fog in the valleys), CITY (towers
// and streets, lit windows) and DESSERT (dunes, mesas, cacti in a warm haze). The scenery keeps
// clear of the driving line and is merged into a few meshes per stretch of land, so the renderer
// culls it by stretch and draws it in few calls.
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/math.h"

namespace orin {

class GameObject;
class SkyboxSwitcher;

struct EnvironmentSite {
    std::vector<Vec3> path;         // the driving line (scenery keeps clear of it)
    std::vector<float> widths;      // road width at each point (0: unknown)
    std::vector<bool> airborne;     // the stretch from point i to i+1 is flown (a jump)
    float groundHeight = 0;
    bool withGround = true;         // the world brings its own ground or sea
    bool roadLights = true;         // NIGHT lights the road edges and puts lamps along it
    uint32_t seed = 1;
};

struct EnvironmentWorld {
    GameObject* root = nullptr;
    SkyboxSwitcher* switcher = nullptr;
    GameObject* sets[5] = {};       // per environment 1..5 (index env - 1)
    GameObject* suns[5] = {};
};

// The environment number (1..5) of a name; SUNNY for an unknown or empty one.
int EnvironmentNumber(const std::string& name);

// Builds every world's sun and scenery under "Environments", shows the level's own (`own`, 1..5)
// with its light, sky and fog, and adds the SkyboxSwitcher that changes to the chosen world when
// the level starts.
EnvironmentWorld BuildEnvironmentWorld(const EnvironmentSite& site, int own);

// One world's scenery (inactive), for tools and tests.
GameObject* BuildEnvironmentScenery(int env, const EnvironmentSite& site, GameObject* parent);

}  // namespace orin
