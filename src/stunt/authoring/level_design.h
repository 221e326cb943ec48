#pragma once
// A stunt level as a designer describes it: the road pieces of the driving line in driving order,
// extra pieces placed along it or anywhere, and the track devices (format and walk-through in
// docs/level-authoring.md). Building it records every kind of piece through its own authoring
// group (TransformHandler) into the level's layout, works out the level's entry (spawn, gates,
// waypoints, time, the career's cars, drivers and overview flight) and checks the course.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "stunt/course_check.h"
#include "stunt/level_layout.h"
#include "stunt/level_table.h"
#include "stunt/piece_catalogue.h"

namespace orin {

struct LevelDesignResult {
    LevelDataScriptable layout;
    Level_Data level;
    std::string list;  // the level list it belongs to ("career", ...)
    std::string file;  // layout file name without ".json"; empty: level_NN
    CourseReport report;
};

class LevelDesign {
public:
    // False, with the first problem and where it is in *error, for a design that cannot be built.
    // A built level may still have course problems: see result.report.
    static bool Build(const nlohmann::ordered_json& design, const PieceCatalogue& catalogue, LevelDesignResult& result,
                      std::string* error);
    // Writes the layout under dataRoot/levels/<list>/ and puts the level at `number` of the list
    // (one past the end appends; 0 appends too). Sets the level's layout name.
    static bool Save(LevelDesignResult& result, int number, const std::filesystem::path& dataRoot, std::string* error);
};

}  // namespace orin
