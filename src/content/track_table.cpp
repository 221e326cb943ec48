/*
 * Reads the track list from JSON into TrackEntry records and translates race types and
 * difficulties between names and numbers. Parse checks entries in file order and gives up at the
 * first bad one, so a caller gets the whole table or none. LoadShipped feeds it the "tracks"
 * resource and turns failure into a logged error and an empty table.
 */
#include "content/track_table.h"

#include <array>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "stunt/level_json.h"

namespace orin {

namespace {
// A name's position is its stored value, so reordering or inserting names changes what existing
// numbers mean.
constexpr std::array<const char*, 7> kRaceTypes = {"Circuit", "LapKnockout", "TimeTrial", "SpeedTrap", "Checkpoints", "Elimination", "Drift"};
constexpr std::array<const char*, 4> kDifficulties = {"Custom", "Easy", "Meduim", "Hard"};
}  // namespace

// The match is exact, including case: "Drift" gives 6, "drift" gives -1.
int TrackTable::RaceTypeFromName(std::string_view n) {
    for (size_t i = 0; i < kRaceTypes.size(); ++i)
        if (n == kRaceTypes[i]) return static_cast<int>(i);
    return -1;
}
int TrackTable::AiDifficultyFromName(std::string_view n) {
    for (size_t i = 0; i < kDifficulties.size(); ++i)
        if (n == kDifficulties[i]) return static_cast<int>(i);
    return -1;
}
// The limits 7 and 4 repeat the array sizes and must change with them. A value out of range gives
// an empty string.
std::string TrackTable::RaceTypeName(int v) { return v >= 0 && v < 7 ? kRaceTypes[v] : ""; }
std::string TrackTable::AiDifficultyName(int v) { return v >= 0 && v < 4 ? kDifficulties[v] : ""; }

std::optional<TrackTable> TrackTable::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<TrackTable> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string e;
    auto doc = level_json::ParseDocument(text, &e);
    if (!doc) return fail(e);
    // The list is looked up on an object alone, and the next line tests for end() before it
    // touches the iterator.
    auto list = doc->is_object() ? doc->find("tracks") : doc->end();
    if (!doc->is_object() || list == doc->end() || !list->is_array()) return fail("tracks: expected a list");
    TrackTable t;
    level_json::Reader r;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& j = (*list)[i];
        std::string p = "tracks[" + std::to_string(i) + "]";
        if (!j.is_object()) return fail(p + ": expected an object");
        TrackEntry s;
        // These starting names agree with TrackEntry's own defaults, 0 and 2.
        std::string race = "Circuit", diff = "Meduim";
        r.StringAt(j, "name", s.name, p, true);
        r.StringAt(j, "trackLength", s.trackLength, p);
        r.StringAt(j, "image", s.image, p);
        r.StringAt(j, "raceType", race, p);
        r.StringAt(j, "aiDifficulty", diff, p);
        r.IntAt(j, "laps", s.laps, p);
        r.IntAt(j, "aiCount", s.aiCount, p);
        r.IntAt(j, "price", s.price, p);
        r.IntAt(j, "coinsRewardAfterCompletion", s.coinsRewardAfterCompletion, p);
        r.BoolAt(j, "isLocked", s.isLocked, p);
        r.StringAt(j, "environment", s.environment, p);
        // One check covers the reads above. It precedes the name lookups, so a reading error is
        // reported ahead of an unknown name.
        if (!r.ok()) return fail(r.error());
        s.raceType = RaceTypeFromName(race);
        s.aiDifficulty = AiDifficultyFromName(diff);
        if (s.raceType < 0) return fail(p + ".raceType: \"" + race + "\" is not a race type");
        if (s.aiDifficulty < 0) return fail(p + ".aiDifficulty: \"" + diff + "\" is not a difficulty");
        // Zero is accepted for all three.
        if (s.laps < 0 || s.aiCount < 0 || s.price < 0) return fail(p + ": laps, aiCount and price cannot be negative");
        t.tracks.push_back(std::move(s));
    }
    return t;
}

TrackTable TrackTable::LoadShipped() {
    std::string error;
    auto text = Resources::LoadText("tracks");
    std::optional<TrackTable> t = text ? Parse(*text, &error) : std::nullopt;
    if (!t) {
        // The reason is added when Parse gave one; if the text itself could not be loaded, `error`
        // is still empty.
        Log::Error("Track table \"tracks\" could not be read" + (error.empty() ? std::string() : ": " + error));
        return {};
    }
    return *t;
}

}  // namespace orin
