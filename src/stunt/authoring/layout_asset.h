#pragma once
// The layout record while a designer builds it: the same fields as the level layout file, but
// each entry's lists are shared objects, so the group (TransformHandler) that recorded them and
// the record see the same lists. Written out as (and read back from) a level layout file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

struct LevelDataScriptable;

struct LayoutEntry {
    std::string levelObject;  // template name
    std::shared_ptr<std::vector<Vec3>> levelObjectPositions = std::make_shared<std::vector<Vec3>>();
    std::shared_ptr<std::vector<Quat>> levelObjectRotations = std::make_shared<std::vector<Quat>>();
    std::shared_ptr<std::vector<Vec3>> levelObjectScales = std::make_shared<std::vector<Vec3>>();
};

struct LayoutAsset {
    bool canShowStartOrEndPoint = true;
    std::string startPoint;
    Vec3 startPointPosition;
    Quat startPointRotation;
    Vec3 startPointScale{1, 1, 1};
    std::string endPoint;
    Vec3 endPointPosition;
    Quat endPointRotation;
    Vec3 endPointScale{1, 1, 1};
    std::vector<std::shared_ptr<LayoutEntry>> levelData;

    // The layout file's record (entries copied; lists of unequal length cut to the shortest).
    LevelDataScriptable ToLayout() const;
    static LayoutAsset FromLayout(const LevelDataScriptable& layout);
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace orin
