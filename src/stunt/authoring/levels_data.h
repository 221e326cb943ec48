#pragma once
// Where the pieces of a hand-built scene stand, captured by LevelDataHandler: one record for
// each gate and one list per kind of piece. Saved as a JSON file the designer can turn into a
// level layout with the authoring tool.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

class Transform;

struct MyTransform {
    Vec3 pos;                // world position
    Quat rot;                // world rotation
    Vec3 scale{1, 1, 1};     // local scale

    static MyTransform From(const Transform& t);
};

struct LevelsData {
    MyTransform startPointData, finishPointData;
    std::vector<MyTransform> ramp1Data, ramp2Data, ramp3Data, ramp6Data, ramp8Data, ramp13Data, ramp18Data;
    std::vector<MyTransform> checkPointData;
    std::vector<MyTransform> coinsData, starsData;
    std::vector<MyTransform> redContainersData, orangeContainersData, greenContainersData;
    std::vector<MyTransform> levelFailTriggerData;
    std::vector<MyTransform> palmTreesData, woodenHutsData, bigRocksData, lightHouseData, windMillsData, blimpsData;
    std::vector<MyTransform> woodenBoxesData, smallRampData, rodBallObstacleData, yellowSignBoardData,
        woodenCylindersData, woodenJumpTracksData, woodenJumpTrackData, dockRampsData, pendulamsData,
        woodSquaeBoxesData, woodCratesData, platformsData, hotAirBaloonsData;

    // Every list with its field name and the piece template its entries stand for, in field order.
    std::vector<std::pair<std::string, std::vector<MyTransform>*>> Lists();
    std::vector<std::pair<std::string, const std::vector<MyTransform>*>> Lists() const;
    // Template name of the pieces a list holds ("ramp13Data" -> "Ramp13"); empty if unknown.
    static std::string TemplateForList(std::string_view field);

    std::string ToJson() const;
    static std::optional<LevelsData> Parse(std::string_view json, std::string* error = nullptr);
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace orin
