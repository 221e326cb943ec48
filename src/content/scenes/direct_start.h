#pragma once
// A direct start (the command line naming a scene, and perhaps a mode, level and car) is taken
// once: by the first load of the scene it names, before the player has gone through the menus.
// Every later load of that scene plays what the menus chose.
#include <string_view>

namespace orin {

// True the first time it is asked for `scene` when the launch options name that scene and no
// menu has started a session yet; false from then on, until the engine is reset.
bool TakeDirectStart(std::string_view scene);

}  // namespace orin
