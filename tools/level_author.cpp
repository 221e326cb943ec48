// The level designer's tool: builds a stunt level from a design file (the road pieces of the
// driving line in driving order, extra pieces placed along it or anywhere, the track devices),
// records every kind of piece through its authoring group (TransformHandler) into the level's
// layout file, writes the level's entry into its list, and checks that the course can be driven.
// It also turns a scene capture (LevelsData) into a layout, and lists or checks shipped levels.
//
//   level_author build design.json [--data DIR] [--level N] [--dry-run]
//   level_author capture capture.json layout.json
//   level_author check --list career --level 3 [--data DIR]
//   level_author list layout.json
//
// The design format and a walk-through are in docs/level-authoring.md.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "stunt/authoring/level_design.h"
#include "stunt/authoring/levels_data.h"
#include "stunt/course_check.h"
#include "stunt/level_json.h"
#include "stunt/level_layout.h"
#include "stunt/level_table.h"
#include "stunt/piece_catalogue.h"
#include "stunt/road_geometry.h"

using namespace orin;
using Json = nlohmann::ordered_json;

namespace {

// Prints to stderr and always returns 1, so a command can write "return Fail(...)" and hand the
// exit code straight to main. Code 1 means the command could not do its work; Build and Check keep
// 2 for a course that was read but has problems.
int Fail(const std::string& what) {
    std::fprintf(stderr, "level_author: %s\n", what.c_str());
    return 1;
}

// An empty result means failure, and then *error holds a message naming the file. The pointer is
// written without a test, so callers must pass a real string. On success *error is left as it was.
std::optional<Json> ReadJson(const std::filesystem::path& file, std::string* error) {
    auto text = files::ReadFile(file);
    if (!text) {
        *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string why;
    auto doc = level_json::ParseDocument(*text, &why);
    if (!doc) *error = file.string() + ": " + why;
    return doc;
}

// Only prints; the verdict stays with the caller, which turns rep.ok() into its exit code.
void Report(const CourseReport& rep) {
    std::printf("course: %.0f m, %d jumps, %d loops\n", rep.pathLength, rep.jumps, rep.loops);
    for (const auto& p : rep.problems) std::printf("  problem: %s\n", p.c_str());
}

// Parses the options, builds the level in memory, prints the report and summary, and only then
// writes. A dry run therefore shows the same figures as a real one.
int Build(const std::vector<std::string>& args) {
    if (args.empty()) return Fail("build needs a design file");
    std::filesystem::path designFile = args[0];
    int number = 0;
    bool dry = false;
    // Starts at 1 because args[0] is the design file. An option that needs a value but stands last
    // falls through to the error: with "d.json --level", i is 1 and i + 1 is not below 2, so it
    // reports an unknown option.
    for (size_t i = 1; i < args.size(); ++i) {
        // atoi turns text that is not a number into 0, the same value as when --level is left out.
        if (args[i] == "--level" && i + 1 < args.size()) number = std::atoi(args[++i].c_str());
        else if (args[i] == "--dry-run") dry = true;
        else if (args[i] == "--data" && i + 1 < args.size()) Resources::SetDataRoot(args[++i]);
        else return Fail("unknown option " + args[i]);
    }
    std::string error;
    auto design = ReadJson(designFile, &error);
    if (!design) return Fail(error);
    // Fetched after the option loop, so a data root given with --data is already set.
    const PieceCatalogue& cat = PieceCatalogue::Shipped();
    if (cat.empty()) return Fail("the piece catalogue could not be read");
    LevelDesignResult r;
    if (!LevelDesign::Build(*design, cat, r, &error)) return Fail(error);
    Report(r.report);
    std::printf("\"%s\" (%s): %zu pieces, time %d:%02d, par %.0f s\n", r.level.title.c_str(), r.list.c_str(),
                r.layout.PieceCount(), r.level.minutes, r.level.seconds, r.level.parTime);
    // Leaves before Save, so nothing is written; 0 or 2 still tells a script whether the course
    // passed.
    if (dry) return r.report.ok() ? 0 : 2;
    // Problems in the report do not stop the save. The level is written either way, and the exit
    // code 2 below is what marks it as not yet drivable.
    if (!LevelDesign::Save(r, number, Resources::dataRoot(), &error)) return Fail(error);
    std::printf("wrote %s into data/levels/%s/levels.json\n", r.level.LevelObject.c_str(), r.list.c_str());
    return r.report.ok() ? 0 : 2;
}

// Copies poses only: start, finish and every captured list go into a layout with no design,
// catalogue or course check involved, so exit code 0 says nothing about whether the course can be
// driven.
int Capture(const std::vector<std::string>& args) {
    if (args.size() != 2) return Fail("capture needs a capture file and a layout file to write");
    auto text = files::ReadFile(args[0]);
    if (!text) return Fail("cannot read " + args[0]);
    std::string error;
    auto data = LevelsData::Parse(*text, &error);
    if (!data) return Fail(args[0] + ": " + error);
    LevelDataScriptable layout;
    layout.startPoint = "StartPoint";
    layout.startPointPosition = data->startPointData.pos;
    layout.startPointRotation = data->startPointData.rot;
    layout.startPointScale = data->startPointData.scale;
    layout.endPoint = "FinishPoint";
    layout.endPointPosition = data->finishPointData.pos;
    layout.endPointRotation = data->finishPointData.rot;
    layout.endPointScale = data->finishPointData.scale;
    for (const auto& [field, list] : data->Lists()) {
        // Entry makes the entry it is asked for, so skipping empty lists keeps pieces with a count
        // of zero out of the layout.
        if (list->empty()) continue;
        auto& entry = layout.Entry(LevelsData::TemplateForList(field));
        for (const auto& t : *list) entry.Add(t.pos, t.rot, t.scale);
    }
    if (!layout.Save(args[1])) return Fail("could not write " + args[1]);
    std::printf("wrote %s: %zu pieces\n", args[1].c_str(), layout.PieceCount());
    return 0;
}

int List(const std::vector<std::string>& args) {
    if (args.size() != 1) return Fail("list needs a layout file");
    auto text = files::ReadFile(args[0]);
    if (!text) return Fail("cannot read " + args[0]);
    std::string error;
    auto layout = LevelDataScriptable::Parse(*text, &error);
    if (!layout) return Fail(args[0] + ": " + error);
    std::printf("start %s, finish %s\n", layout->startPoint.c_str(), layout->endPoint.c_str());
    for (const auto& e : layout->levelData) std::printf("  %-20s %zu\n", e.levelObject.c_str(), e.Count());
    return 0;
}

// Read-only check of one listed level. Without options it takes level 1 of the career list.
int Check(const std::vector<std::string>& args) {
    std::string list = "career";
    int number = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--list" && i + 1 < args.size()) list = args[++i];
        else if (args[i] == "--level" && i + 1 < args.size()) number = std::atoi(args[++i].c_str());
        else if (args[i] == "--data" && i + 1 < args.size()) Resources::SetDataRoot(args[++i]);
        else return Fail("unknown option " + args[i]);
    }
    // The name is relative to the data root and has no extension, so --data must be handled before
    // this. For gt_stunts it becomes "levels/gt_stunts/levels".
    auto table = LevelTable::Load("levels/" + list + "/levels");
    if (!table) return Fail("no level list '" + list + "'");
    const Level_Data* level = table->Level(number);
    if (!level) return Fail("no level " + std::to_string(number) + " in " + list);
    auto layout = level->LoadLayout();
    if (!layout) return Fail("the layout of level " + std::to_string(number) + " could not be read");
    // The list name goes along because the course rules differ between lists.
    auto rep = CheckCourse(*level, *layout, PieceCatalogue::Shipped(), list);
    Report(rep);
    return rep.ok() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The authoring groups report every step; the tool prints its own summary instead.
    if (std::find(args.begin(), args.end(), "--verbose") == args.end()) Log::SetLevel(LogLevel::Warning);
    // Taken out wherever it stands, before the command is read. Left in, it would be rejected as
    // an unknown option by build and check, and would upset the argument counts of capture and
    // list.
    args.erase(std::remove(args.begin(), args.end(), "--verbose"), args.end());
    if (args.empty()) {
        std::fprintf(stderr,
                     "usage: level_author build <design.json> [--level N] [--data DIR] [--dry-run]\n"
                     "       level_author capture <capture.json> <layout.json>\n"
                     "       level_author check --list <list> --level N [--data DIR]\n"
                     "       level_author list <layout.json>\n");
        return 1;
    }
    // Copied before the erase, which shifts the arguments down so that each command finds its own
    // first argument at index 0.
    std::string cmd = args[0];
    args.erase(args.begin());
    if (cmd == "build") return Build(args);
    if (cmd == "capture") return Capture(args);
    if (cmd == "check") return Check(args);
    if (cmd == "list") return List(args);
    return Fail("unknown command " + cmd);
}
