#pragma once
// The race-track chooser's track table (data/tracks.json), in track order. Race types and
// difficulties are stored by their value names ("Circuit", "Meduim") and read into their values.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orin {

struct TrackEntry {
    std::string name;
    std::string trackLength;  // shown as it stands, "2.4 KM"
    std::string image;        // picture name
    int raceType = 0;         // RaceType value: Circuit 0 ... Drift 6
    int aiDifficulty = 2;     // AiDifficulty value: Custom 0, Easy 1, Meduim 2, Hard 3
    int laps = 3;
    int aiCount = 4;
    int price = 0;
    int coinsRewardAfterCompletion = 500;
    bool isLocked = true;     // lock of a new save
    std::string environment;  // EnvironmentEnum name
};

class TrackTable {
public:
    static std::optional<TrackTable> Parse(std::string_view json, std::string* error = nullptr);
    static TrackTable LoadShipped();  // "tracks"; empty with an error logged when broken

    // Value of a RaceType / AiDifficulty name, or -1.
    static int RaceTypeFromName(std::string_view name);
    static int AiDifficultyFromName(std::string_view name);
    static std::string RaceTypeName(int value);
    static std::string AiDifficultyName(int value);

    std::vector<TrackEntry> tracks;
};

}  // namespace orin
