#pragma once
// Placing a level's layout and setting up its track devices. Placed copies sit under the level's
// root in one group per piece kind, in list order ("Level3" / "Coin" / copy 0, 1, ...), the same
// shape the level controller's own placement makes, so devices find the pieces they name either
// way.
#include <string>
#include <vector>

#include "stunt/level_layout.h"
#include "stunt/level_table.h"

namespace orin {

class GameObject;

// The copies placed for one level, by piece kind and index.
class LevelPieces {
public:
    explicit LevelPieces(GameObject* levelRoot);
    ~LevelPieces();
    GameObject* Find(const std::string& levelObject, int index) const;
    // The set being set up right now (device installers look pieces up here).
    static LevelPieces* Current();

private:
    GameObject* root_;
    LevelPieces* previous_;
};

// Places the whole layout at once under a new object named `rootName` (the gates at the scene
// root, as the controller does). Returns the root.
GameObject* PlaceLayoutNow(const LevelDataScriptable& layout, const std::string& rootName, GameObject* parent = nullptr);
// Adds the level's device components to the placed pieces.
void ApplyLevelDevices(const Level_Data& level, GameObject* levelRoot);
// Makes sure the device installers are registered.
void EnsureDeviceInstallers();

}  // namespace orin
