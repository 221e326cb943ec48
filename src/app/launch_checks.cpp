/*
 * Decides whether a start asked for on the command line can be carried out, before a scene is
 * loaded. One table pairs modes with scenes and is read both ways: from a mode to its home scene
 * and from a scene to the modes it hosts. The public check settles the mode first, then the scene,
 * and measures level and car last, because the level range depends on the mode. It changes the
 * options it is given, so later steps must use that same object.
 */
#include "app/launch_checks.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/enum_text.h"
#include "core/game_enums.h"
#include "content/track_table.h"
#include "drawline/drawline_level.h"
#include "parking/parking_level.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "stunt/level_table.h"
#include "stunt/vehicle_list.h"

namespace orin::app {

namespace {

// Which scene plays each mode, as the game's scene table has it.
struct ModeHome {
    GameMode mode;
    const char* scene;  // nullptr: no scene of its own (reached only from inside another mode)
};
// Row order matters: when a scene is given without a mode, the earliest row with that scene wins,
// so "GamePlay" with a level means FREE.
constexpr ModeHome kHomes[] = {
    {GameMode::FREE, "GamePlay"},
    {GameMode::CAREER, "GamePlay"},
    {GameMode::GT_STUNTS, "GamePlay_GT"},
    {GameMode::MOUNTAIN_CLIMB, "GamePlay_MountainClimb"},
    {GameMode::TIME_TRIAL, "GamePlay"},
    {GameMode::MULTIPLAYER, "GamePlay_Multiplayer"},
    {GameMode::ENDLESS, "EndLess"},
    {GameMode::RACING, "MyGamePlay"},
    {GameMode::PARKING, "MyParkingMode"},
    {GameMode::PARKING_JAM, nullptr},
    {GameMode::DrawLine, "DrawLine"},
    {GameMode::BONUS, "BonusLevel"},
    {GameMode::LobbyMode, "Freemode"},
};

// Gives nullptr both for a row without a scene and for a mode without a row.
const char* HomeOf(GameMode m) {
    for (auto& h : kHomes)
        if (h.mode == m) return h.scene;
    return nullptr;
}

// The modes a scene plays, the first being the one a start without --mode gets.
std::vector<GameMode> ModesOf(const std::string& scene) {
    std::vector<GameMode> out;
    // The null test has to come first, as comparing a string with a null pointer is undefined.
    for (auto& h : kHomes)
        if (h.scene && scene == h.scene) out.push_back(h.mode);
    return out;
}

// How many levels a mode has; nothing for modes without numbered levels.
std::optional<int> LevelCount(GameMode m) {
    switch (m) {
        case GameMode::FREE:
        case GameMode::CAREER:
        case GameMode::TIME_TRIAL:
        case GameMode::GT_STUNTS:
        case GameMode::MOUNTAIN_CLIMB:
        case GameMode::MULTIPLAYER: {
            // A table that does not load counts as 0 levels, not as nullopt, so the caller says
            // the mode has no levels to start rather than no numbering.
            auto table = LevelTable::LoadForMode(static_cast<int>(m));
            return table ? static_cast<int>(table->levels.size()) : 0;
        }
        case GameMode::RACING: return static_cast<int>(TrackTable::LoadShipped().tracks.size());  // tracks, from 1
        case GameMode::PARKING: return ParkingLevel::ShippedCount();
        case GameMode::DrawLine: return static_cast<int>(DrawLineLevelData::LoadShipped().size());
        default: return std::nullopt;
    }
}

std::string Names() {
    std::string out;
    for (auto& [m, name] : EnumNames<GameMode>::items) {
        // Modes that cannot be started by themselves are left out of the list, though ParseMode
        // still recognises them.
        if (!HomeOf(m)) continue;
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

std::optional<GameMode> ParseMode(const std::string& text) {
    if (auto m = TryParseEnum<GameMode>(text)) return m;
    // Two digits at most, so stoi cannot overflow; "07" and "7" both give 7, and a number that no
    // enum item has ends in nullopt.
    if (!text.empty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int n = std::stoi(text);
        for (auto& [m, name] : EnumNames<GameMode>::items)
            if (static_cast<int>(m) == n) return m;
    }
    return std::nullopt;
}

}  // namespace

std::string CheckDirectStart(RunOptions& o) {
    std::optional<GameMode> mode;
    if (!o.mode.empty()) {
        mode = ParseMode(o.mode);
        if (!mode) return "unknown mode '" + o.mode + "'; modes: " + Names();
        const char* home = HomeOf(*mode);
        // A mode with no home, such as PARKING_JAM, passes only when a scene is named as well, and
        // the hosting test below is then skipped.
        if (!home && o.scene.empty()) return "mode " + ToString(*mode) + " has no scene of its own to start in";
        if (o.scene.empty()) {
            o.scene = home;
        } else {
            auto hosted = ModesOf(o.scene);
            if (home && std::find(hosted.begin(), hosted.end(), *mode) == hosted.end())
                return "mode " + ToString(*mode) + " is not played in scene '" + o.scene + "' (it is played in '" + home + "')";
        }
    }
    if ((o.level || o.car) && o.scene.empty()) return "--level and --car need --mode or --scene";
    // The scene's first mode supplies the level range. Without a level or car the mode stays
    // unset, so a scene that hosts no mode is still accepted.
    if (!mode && (o.level || o.car)) {
        auto hosted = ModesOf(o.scene);
        if (hosted.empty()) return "scene '" + o.scene + "' is not a level, so --level and --car do not apply";
        mode = hosted.front();
    }
    if (o.level) {
        auto count = LevelCount(*mode);
        if (!count) return "mode " + ToString(*mode) + " has no numbered levels, so --level does not apply";
        if (*count < 1) return "mode " + ToString(*mode) + " has no levels to start";
        if (*o.level < 1 || *o.level > *count)
            return "no level " + std::to_string(*o.level) + " in mode " + ToString(*mode) + "; levels are 1 to " +
                   std::to_string(*count);
    }
    if (o.car) {
        int cars = VehicleList::Count();
        if (*o.car < 0 || *o.car >= cars)
            return "no car " + std::to_string(*o.car) + "; cars are 0 to " + std::to_string(cars - 1);
    }
    // Written back as a name, so a mode typed as a number or deduced from the scene reaches the
    // run in one form.
    if (mode) o.mode = ToString(*mode);
    return {};
}

}  // namespace orin::app
