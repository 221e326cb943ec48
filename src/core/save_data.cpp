/*
 * Keeps the single progress record of the process and converts it to and from JSON. ToJson writes
 * the members in a fixed order, and MergeFrom reads them back by key through Merger, which leaves
 * a member alone when its key is absent and reports values of the wrong type. ClampToValidRanges
 * then lifts values that have the right type but lie below their lowest allowed value. The loader
 * calls MergeFrom first, compares the hash, and only then clamps, because clamping changes the
 * text the hash is taken over. A new member therefore needs the same key in ToJson and MergeFrom,
 * and a line in the clamp if it has a lower limit.
 */
#include "core/save_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "core/date_time.h"
#include "core/game_manager.h"
#include "platform/engine/engine_core.h"

namespace orin {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
// A static inside a function exists from the first call on, so the slot is ready whatever order
// the files' globals are set up in.
std::unique_ptr<SaveData>& Slot() {
    static std::unique_ptr<SaveData> instance;
    return instance;
}
const bool kResetRegistered = [] {
    // A reset destroys the record, so a reference kept from Instance() is no longer valid after
    // it. The next Instance() call builds a new player's record.
    Engine::AddResetHook([] { Slot().reset(); });
    return true;
}();

// Floats are written in their shortest form ("12.3", not 12.300000190734863): the double handed
// to the writer is the one nearest to that decimal text, which reads back as the same float.
double FloatForJson(float f) {
    // The shortest text of a float is far below 47 characters. One byte is held back for the
    // terminating zero, which to_chars does not write and strtod needs.
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// True when d rounds to a finite float (the shortest text of FLT_MAX reads back a little above it).
bool FitsFloat(double d) {
    // Floats next to FLT_MAX are 2^104 apart, so the limit lies half a step, 2^103, above it. A
    // double below the limit rounds to FLT_MAX or less; from the limit on it would round to
    // infinity, hence the strict comparison.
    const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    return std::isfinite(d) && std::fabs(d) < limit;
}

// ---- reading one member; false when the value has a type the member cannot take ----
bool Read(const json& v, int& out) {
    if (v.is_number_integer()) {
        // Unsigned values are handled apart, because one above the int64 range would turn negative
        // if read as signed: 18446744073709551615 would become -1. Here it is refused, as is
        // 3000000000, and the member keeps its value.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        auto n = v.get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_float()) {  // 3.0 written by another tool
        double d = v.get<double>();
        // Whole numbers only: 3.0 gives 3 and 3.5 is refused. The range is tested before the cast,
        // since casting a double that does not fit an int is undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return false;
}
bool Read(const json& v, float& out) {
    // Integers are accepted too, so a time written as 12 reads as 12.0. Negative values also pass
    // here and are left to ClampToValidRanges.
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!FitsFloat(d)) return false;
    out = static_cast<float>(d);
    return true;
}
bool Read(const json& v, bool& out) {
    // Only true and false are taken; 0 and 1 count as the wrong type.
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}
bool Read(const json& v, std::string& out) {
    // Null empties a string, whereas for a number or a boolean null is refused and the old value
    // stays.
    if (v.is_null()) {  // an absent string
        out.clear();
        return true;
    }
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

// Walks the JSON and the record together. Member finds a key, and the Value overload for the
// member's type does the reading, calling Member again for nested objects. All levels add to the
// caller's one list, with full paths such as players[2].Locked, so that list must outlive the
// Merger.
struct Merger {
    std::vector<std::string>& skipped;

    // An absent key is not an error: the member keeps its value and nothing is reported, so a file
    // lacking newer members still loads. A value of the wrong type also leaves the member alone,
    // but its path is added to the list.
    template <class T>
    void Member(const json& obj, const char* key, T& out, const std::string& path) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!Value(*it, out, path + key)) skipped.push_back(path + key);
    }

    // Only these four exact types go straight to Read. A member of another type does not compile
    // until it has a Value overload of its own.
    template <class T>
    bool Value(const json& v, T& out, const std::string&) requires(std::is_same_v<T, int> || std::is_same_v<T, float> ||
                                                                     std::is_same_v<T, bool> ||
                                                                     std::is_same_v<T, std::string>) {
        return Read(v, out);
    }

    // Lists are replaced whole; each element starts from a new entry's values.
    template <class T>
    bool Value(const json& v, std::vector<T>& out, const std::string& path) {
        if (v.is_null()) {
            out.clear();
            return true;
        }
        if (!v.is_array()) return false;
        // The new list is built apart and moved in at the end, so a value that is not an array
        // leaves the old list whole. The length comes from the file and may differ from the old
        // one.
        std::vector<T> list;
        list.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            T item{};
            std::string itemPath = path + "[" + std::to_string(i) + "]";
            // An unusable element keeps its place with a new entry's values, so those after it do
            // not shift. For floats, [1.5, "x", 3] becomes 1.5, 0, 3 with index 1 reported. The
            // best-time lists rely on this, as their index is the level minus 1.
            if (!Value(v[i], item, itemPath)) skipped.push_back(itemPath);
            list.push_back(std::move(item));
        }
        out = std::move(list);
        return true;
    }

    // Returns false only when the entry is not an object. A bad member inside is reported under
    // its own path, and the rest of the entry is still used.
    bool Value(const json& v, PlayerSaveableAttributes& p, const std::string& path) {
        if (!v.is_object()) return false;
        std::string pre = path + ".";
        Member(v, "Name", p.Name, pre);
        Member(v, "BodyColor", p.BodyColor, pre);
        Member(v, "ExhaustColor", p.ExhaustColor, pre);
        Member(v, "SelectedWheelIndex", p.SelectedWheelIndex, pre);
        Member(v, "Locked", p.Locked, pre);
        return true;
    }
    // The record holds this object directly, not in a list, so a time missing from the file keeps
    // the value the record already had.
    bool Value(const json& v, BestTimes& b, const std::string& path) {
        if (!v.is_object()) return false;
        std::string pre = path + ".";
        Member(v, "circuitBestTime", b.circuitBestTime, pre);
        Member(v, "eliminationBestTime", b.eliminationBestTime, pre);
        Member(v, "knockOutBestTime", b.knockOutBestTime, pre);
        Member(v, "timeTrialBestTime", b.timeTrialBestTime, pre);
        Member(v, "speedTrackBestTime", b.speedTrackBestTime, pre);
        Member(v, "checkPointBestTime", b.checkPointBestTime, pre);
        Member(v, "driftBestTime", b.driftBestTime, pre);
        return true;
    }
    bool Value(const json& v, CareerTracksInfo& c, const std::string& path) {
        if (!v.is_object()) return false;
        Member(v, "isLocked", c.isLocked, path + ".");
        return true;
    }
    bool Value(const json& v, ModeSelectionSaveableAttributes& m, const std::string& path) {
        if (!v.is_object()) return false;
        std::string pre = path + ".";
        Member(v, "modeName", m.modeName, pre);
        Member(v, "isLocked", m.isLocked, pre);
        Member(v, "rewardedVideosToWatch", m.rewardedVideosToWatch, pre);
        return true;
    }
    bool Value(const json& v, EnvironmentSaveableAttributes& e, const std::string& path) {
        if (!v.is_object()) return false;
        std::string pre = path + ".";
        Member(v, "name", e.name, pre);
        Member(v, "locked", e.locked, pre);
        return true;
    }
    bool Value(const json& v, Orin_DailyRewardSaveableAttributes& r, const std::string& path) {
        if (!v.is_object()) return false;
        std::string pre = path + ".";
        Member(v, "name", r.name, pre);
        Member(v, "isClaimed", r.isClaimed, pre);
        return true;
    }
    // Nested records merge member by member, like the record itself.
    bool Value(const json& v, Orin_DailyRewardsSaveableData& d, const std::string& path) {
        if (!v.is_object()) return false;
        std::string pre = path + ".";
        // The rewards list is replaced whole when present, while an absent claim time stays as it
        // was.
        Member(v, "rewards", d.rewards, pre);
        Member(v, "lastRewardClaimTime", d.lastRewardClaimTime, pre);
        return true;
    }
};

ordered_json FloatArray(const std::vector<float>& v) {
    // Started as an array so that an empty list is written as [] and not as null.
    ordered_json a = ordered_json::array();
    for (float f : v) a.push_back(FloatForJson(f));
    return a;
}
}  // namespace

// The claim time starts as the text of the earliest DateTime, so it holds a date before the first
// claim.
Orin_DailyRewardsSaveableData::Orin_DailyRewardsSaveableData()
    : lastRewardClaimTime(DateTime::MinValue().ToText()) {}

// Gives each level a slot of 0, using the totals at the moment of construction; a total changed
// later does not resize the lists. The max with 0 matters because a negative total cast to size_t
// would ask for an enormous list.
SaveData::SaveData()
    : careerLevelBestTime(static_cast<size_t>(std::max(0, GameManager::totalCareerLevelsCount)), 0.0f),
      multiplayerLevelBestTime(static_cast<size_t>(std::max(0, GameManager::totalMutiplayerLevelsCount)), 0.0f) {}

SaveData& SaveData::Instance() {
    (void)kResetRegistered;
    auto& s = Slot();
    if (!s) s = std::make_unique<SaveData>();
    return *s;
}

// Lets the fifteen separate members be used by number, and the caller may write through the
// pointer. ToJson, ClampToValidRanges and MergeFrom loop from 1 to 15 and use the result
// unchecked, so the table, the bound below and those loops must change together.
int* SaveData::LobbyModePortal(int k) {
    int* portals[] = {&LobbyModePortal_1,  &LobbyModePortal_2,  &LobbyModePortal_3,  &LobbyModePortal_4,
                      &LobbyModePortal_5,  &LobbyModePortal_6,  &LobbyModePortal_7,  &LobbyModePortal_8,
                      &LobbyModePortal_9,  &LobbyModePortal_10, &LobbyModePortal_11, &LobbyModePortal_12,
                      &LobbyModePortal_13, &LobbyModePortal_14, &LobbyModePortal_15};
    return k >= 1 && k <= 15 ? portals[k - 1] : nullptr;
}

float SaveData::CareerLevelBestTime(int level) const {
    // The test against 1 comes first, so a negative level never reaches the cast to size_t. With
    // 20 slots, level 20 reads index 19 and level 21 gives 0, the same answer as a slot still at
    // its starting value.
    return level >= 1 && static_cast<size_t>(level) <= careerLevelBestTime.size() ? careerLevelBestTime[level - 1] : 0.0f;
}
float SaveData::MultiplayerLevelBestTime(int level) const {
    return level >= 1 && static_cast<size_t>(level) <= multiplayerLevelBestTime.size()
               ? multiplayerLevelBestTime[level - 1]
               : 0.0f;
}

// The order of these assignments is the order in the file, and the hash covers that text. Moving,
// renaming or adding a member makes the hash of files already written differ, and the loader then
// keeps a copy and writes them again.
ordered_json SaveData::ToJson() const {
    ordered_json j = ordered_json::object();
    j["playerName"] = playerName;
    j["playerAvatarIndex"] = playerAvatarIndex;
    j["RemoveAds"] = RemoveAds;
    j["unlockPlayersOnInit"] = unlockPlayersOnInit;
    j["CareerModeLevel"] = CareerModeLevel;
    // LobbyModePortal has no const form, so the const is cast away here; the value is only read.
    for (int k = 1; k <= 15; ++k)
        j["LobbyModePortal_" + std::to_string(k)] = *const_cast<SaveData*>(this)->LobbyModePortal(k);
    j["GtStuntsModeLevel"] = GtStuntsModeLevel;
    j["MountainClimbModeLevel"] = MountainClimbModeLevel;
    j["MultiplayerModeLevel"] = MultiplayerModeLevel;
    j["ParkingModeLevel"] = ParkingModeLevel;
    j["RacingModeLevel"] = RacingModeLevel;
    j["LevelsUnlocked"] = LevelsUnlocked;
    j["drawLineLevel"] = drawLineLevel;
    j["Coins"] = Coins;
    ordered_json pl = ordered_json::array();
    for (auto& p : players) {
        ordered_json e = ordered_json::object();
        e["Name"] = p.Name;
        e["BodyColor"] = p.BodyColor;
        e["ExhaustColor"] = p.ExhaustColor;
        e["SelectedWheelIndex"] = p.SelectedWheelIndex;
        e["Locked"] = p.Locked;
        pl.push_back(std::move(e));
    }
    j["players"] = std::move(pl);
    j["AutoAcceleration"] = AutoAcceleration;
    ordered_json bt = ordered_json::object();
    bt["circuitBestTime"] = FloatForJson(bestTimes.circuitBestTime);
    bt["eliminationBestTime"] = FloatForJson(bestTimes.eliminationBestTime);
    bt["knockOutBestTime"] = FloatForJson(bestTimes.knockOutBestTime);
    bt["timeTrialBestTime"] = FloatForJson(bestTimes.timeTrialBestTime);
    bt["speedTrackBestTime"] = FloatForJson(bestTimes.speedTrackBestTime);
    bt["checkPointBestTime"] = FloatForJson(bestTimes.checkPointBestTime);
    bt["driftBestTime"] = FloatForJson(bestTimes.driftBestTime);
    j["bestTimes"] = std::move(bt);
    ordered_json tracks = ordered_json::array();
    // A pair that begins with a string is taken as a key and its value, so each track becomes an
    // object such as {"isLocked": true}.
    for (auto& t : careerTracksInfo) tracks.push_back(ordered_json{{"isLocked", t.isLocked}});
    j["careerTracksInfo"] = std::move(tracks);
    ordered_json modes = ordered_json::array();
    for (auto& m : gameModes) {
        ordered_json e = ordered_json::object();
        e["modeName"] = m.modeName;
        e["isLocked"] = m.isLocked;
        e["rewardedVideosToWatch"] = m.rewardedVideosToWatch;
        modes.push_back(std::move(e));
    }
    j["gameModes"] = std::move(modes);
    ordered_json envs = ordered_json::array();
    for (auto& e : environments) {
        ordered_json o = ordered_json::object();
        o["name"] = e.name;
        o["locked"] = e.locked;
        envs.push_back(std::move(o));
    }
    j["environments"] = std::move(envs);
    j["careerLevelBestTime"] = FloatArray(careerLevelBestTime);
    j["multiplayerLevelBestTime"] = FloatArray(multiplayerLevelBestTime);
    ordered_json daily = ordered_json::object();
    ordered_json rewards = ordered_json::array();
    for (auto& r : dailyRewardsData.rewards) {
        ordered_json o = ordered_json::object();
        o["name"] = r.name;
        o["isClaimed"] = r.isClaimed;
        rewards.push_back(std::move(o));
    }
    daily["rewards"] = std::move(rewards);
    daily["lastRewardClaimTime"] = dailyRewardsData.lastRewardClaimTime;
    j["dailyRewardsData"] = std::move(daily);
    // Written even when empty: ComputeHash clears this member in a copy and hashes the text with
    // the key still in it.
    j["hashOfSaveData"] = hashOfSaveData;
    return j;
}

int SaturatingAdd(long long a, long long b) {
    // Both come from ints or small products of them; the long long sum cannot overflow.
    long long sum = a + b;
    // Stops at the limits of int instead of wrapping: 2147483600 + 100 gives 2147483647.
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// A negative amount takes coins away, and the balance stops at 0: 50 coins and -80 give 0. The
// shortfall is not reported, so a caller that spends has to compare the price with Coins first.
void SaveData::AddCoins(long long amount) { Coins = std::max(0, SaturatingAdd(Coins, amount)); }

// Checks lower limits, and for times also that they are finite; there are no upper limits. Returns
// one line for each value changed, which the loader logs and takes as a sign to write the file
// again. An empty result means the record was left as it was.
std::vector<std::string> SaveData::ClampToValidRanges() {
    std::vector<std::string> changed;
    auto atLeast = [&](int& v, int lowest, const std::string& name) {
        if (v >= lowest) return;
        // The message is built before the assignment so that it shows the old value: "Coins held
        // -5, outside its range; set to 0".
        changed.push_back(name + " held " + std::to_string(v) + ", outside its range; set to " + std::to_string(lowest));
        v = lowest;
    };
    auto notNegative = [&](float& v, const std::string& name) {
        // NaN fails the comparison with 0 and infinity fails isfinite, so both are set to 0 just
        // like a negative time.
        if (v >= 0 && std::isfinite(v)) return;
        changed.push_back(name + " held " + std::to_string(v) + ", outside its range; set to 0");
        v = 0;
    };
    atLeast(playerAvatarIndex, 0, "playerAvatarIndex");
    // Level counters start from 1, so a stored 0 is raised to 1, while the coins and the avatar
    // index may be 0.
    atLeast(CareerModeLevel, 1, "CareerModeLevel");
    for (int k = 1; k <= 15; ++k) atLeast(*LobbyModePortal(k), 1, "LobbyModePortal_" + std::to_string(k));
    atLeast(GtStuntsModeLevel, 1, "GtStuntsModeLevel");
    atLeast(MountainClimbModeLevel, 1, "MountainClimbModeLevel");
    atLeast(MultiplayerModeLevel, 1, "MultiplayerModeLevel");
    atLeast(ParkingModeLevel, 1, "ParkingModeLevel");
    atLeast(RacingModeLevel, 1, "RacingModeLevel");
    atLeast(LevelsUnlocked, 1, "LevelsUnlocked");
    atLeast(drawLineLevel, 1, "drawLineLevel");
    atLeast(Coins, 0, "Coins");
    // Here -1 is within the range and is kept; only lower values are raised to it.
    for (size_t i = 0; i < players.size(); ++i)
        atLeast(players[i].SelectedWheelIndex, -1, "players[" + std::to_string(i) + "].SelectedWheelIndex");
    for (size_t i = 0; i < gameModes.size(); ++i)
        atLeast(gameModes[i].rewardedVideosToWatch, 0, "gameModes[" + std::to_string(i) + "].rewardedVideosToWatch");
    notNegative(bestTimes.circuitBestTime, "bestTimes.circuitBestTime");
    notNegative(bestTimes.eliminationBestTime, "bestTimes.eliminationBestTime");
    notNegative(bestTimes.knockOutBestTime, "bestTimes.knockOutBestTime");
    notNegative(bestTimes.timeTrialBestTime, "bestTimes.timeTrialBestTime");
    notNegative(bestTimes.speedTrackBestTime, "bestTimes.speedTrackBestTime");
    notNegative(bestTimes.checkPointBestTime, "bestTimes.checkPointBestTime");
    notNegative(bestTimes.driftBestTime, "bestTimes.driftBestTime");
    for (size_t i = 0; i < careerLevelBestTime.size(); ++i)
        notNegative(careerLevelBestTime[i], "careerLevelBestTime[" + std::to_string(i) + "]");
    for (size_t i = 0; i < multiplayerLevelBestTime.size(); ++i)
        notNegative(multiplayerLevelBestTime[i], "multiplayerLevelBestTime[" + std::to_string(i) + "]");
    return changed;
}

// Changes the record in place, so what the JSON lacks keeps its present value. Keys not named
// below are ignored and are gone from the file after the next save. The result lists only members
// of the wrong type; it is also empty when j is not an object, so callers test that beforehand.
std::vector<std::string> SaveData::MergeFrom(const json& j) {
    std::vector<std::string> skipped;
    if (!j.is_object()) return skipped;
    Merger m{skipped};
    const std::string top;
    m.Member(j, "playerName", playerName, top);
    m.Member(j, "playerAvatarIndex", playerAvatarIndex, top);
    m.Member(j, "RemoveAds", RemoveAds, top);
    m.Member(j, "unlockPlayersOnInit", unlockPlayersOnInit, top);
    m.Member(j, "CareerModeLevel", CareerModeLevel, top);
    for (int k = 1; k <= 15; ++k) {
        // The string must live through the call below, which receives only a pointer to its
        // characters.
        std::string key = "LobbyModePortal_" + std::to_string(k);
        m.Member(j, key.c_str(), *LobbyModePortal(k), top);
    }
    m.Member(j, "GtStuntsModeLevel", GtStuntsModeLevel, top);
    m.Member(j, "MountainClimbModeLevel", MountainClimbModeLevel, top);
    m.Member(j, "MultiplayerModeLevel", MultiplayerModeLevel, top);
    m.Member(j, "ParkingModeLevel", ParkingModeLevel, top);
    m.Member(j, "RacingModeLevel", RacingModeLevel, top);
    m.Member(j, "LevelsUnlocked", LevelsUnlocked, top);
    m.Member(j, "drawLineLevel", drawLineLevel, top);
    m.Member(j, "Coins", Coins, top);
    m.Member(j, "players", players, top);
    m.Member(j, "AutoAcceleration", AutoAcceleration, top);
    m.Member(j, "bestTimes", bestTimes, top);
    m.Member(j, "careerTracksInfo", careerTracksInfo, top);
    m.Member(j, "gameModes", gameModes, top);
    m.Member(j, "environments", environments, top);
    m.Member(j, "careerLevelBestTime", careerLevelBestTime, top);
    m.Member(j, "multiplayerLevelBestTime", multiplayerLevelBestTime, top);
    m.Member(j, "dailyRewardsData", dailyRewardsData, top);
    // The stored hash is read like the other members and not checked here. The caller compares it
    // with a fresh ComputeHash before it clamps or saves, since saving overwrites it.
    m.Member(j, "hashOfSaveData", hashOfSaveData, top);
    return skipped;
}

}  // namespace orin
