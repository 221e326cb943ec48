#pragma once
// Sets up the track devices a level's table lists on the pieces its layout placed: each entry
// names a component, the piece it goes on (template and index) and the component's settings,
// other pieces being named the same way ({"levelObject": ..., "index": ...}). Runs once the
// layout stands. The components are installed through the piece templates' installers (the
// track devices' own are registered in content/device_components.cpp).
#include <vector>

#include <nlohmann/json.hpp>

#include "stunt/level_table.h"

namespace orin {

class GameObject;

class LevelDevices {
public:
    // The copy `ref.index` of the group named `ref.levelObject` under the level's root, or null.
    static GameObject* FindPiece(GameObject* levelRoot, const PieceRef& ref);
    // The piece a setting names, looked up in the level the given piece stands in (the piece's
    // group's parent), or null.
    static GameObject* PieceNamedBy(GameObject* piece, const nlohmann::ordered_json& ref);
    // Returns how many devices were set up; an unknown component or a missing piece is logged
    // and skipped.
    static int Apply(GameObject* levelRoot, const std::vector<DeviceSetup>& devices);
};

}  // namespace orin
