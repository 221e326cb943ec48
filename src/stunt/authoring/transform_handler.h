#pragma once
// Authoring group for one kind of piece: the designer places copies of the piece under it by
// hand, then records them (GetTransformValues) and adds them to the layout record as one entry
// (SetLevelData). The entry keeps this group's own lists, so recording again updates the saved
// entry too. CreateObjects / DeleteObjects rebuild or clear the copies from what was recorded.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "stunt/authoring/layout_asset.h"

namespace orin {

class TransformHandler : public Component {
public:
    std::shared_ptr<LayoutAsset> LevelDataScriptable;  // the record to write into
    std::string Object;                                // template of the pieces under this group
    int objectsCount = 0;
    std::shared_ptr<std::vector<Vec3>> childPosition = std::make_shared<std::vector<Vec3>>();
    std::shared_ptr<std::vector<Quat>> childRotation = std::make_shared<std::vector<Quat>>();
    std::shared_ptr<std::vector<Vec3>> childScale = std::make_shared<std::vector<Vec3>>();
    std::shared_ptr<LayoutEntry> levelData = std::make_shared<LayoutEntry>();
    bool isObjectsCreated = false;

    void GetTransformValues();
    void ResetTransformValues();
    void SetLevelData();
    void ClearSavedData();
    void CreateObjects();
    void DeleteObjects();
};

}  // namespace orin
