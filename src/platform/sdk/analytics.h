#pragma once
// Stand-in of the outside analytics service: events are appended, one JSON object a line
// ({"time", "name", "parameter", "value"}), to "analytics.jsonl" in the data folder, on the
// service's own thread, and kept in an in-memory sink that tests read. Nothing leaves the machine.
// The file is rotated at a size limit so the data folder never grows without bound.
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orin::sdk {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus s);

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, int64_t> value;
};

struct AnalyticsRecord {
    std::string time;  // UTC, "yyyy-MM-ddTHH:mm:ss.mmmZ"
    std::string name;
    std::string parameter;  // single-parameter events
    std::string value;
    std::vector<AnalyticsParameter> parameters;  // events with several parameters
};

class Analytics {
public:
    // The check reports on the service's thread.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // What the check answers (a setting; Available unless changed).
    static void SetDependencyStatusForTest(DependencyStatus s);

    static void SetAnalyticsCollectionEnabled(bool on);
    static bool collectionEnabled();
    // Events are dropped while collection is off. An event without a name throws
    // std::invalid_argument, as the real service rejects it.
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static std::vector<std::pair<std::string, std::string>> UserProperties();

    // In-memory sink of every event logged in this run.
    static std::vector<AnalyticsRecord> Sink();
    static void ClearSink();
    // The JSON Lines file in the data folder. It holds at most LogFileLimit() bytes: a line that
    // would pass the limit first moves the file to RotatedLogFilePath() (one older file kept).
    static std::string LogFilePath();
    static std::string RotatedLogFilePath();
    static void SetLogFileLimit(long long bytes);  // 1 MiB unless changed
    static long long LogFileLimit();
    // Waits until every event has reached the file.
    static void Flush();
};

}  // namespace orin::sdk
