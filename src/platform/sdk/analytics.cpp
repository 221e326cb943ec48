/*
 * Logging an event stamps it with UTC time, keeps the record in memory and turns it into one JSON
 * line, which a worker thread appends to the log file. The mutex guards the settings, the records
 * and the user properties, while the size limit is atomic because the worker reads it without that
 * lock. File work is done on the worker, so a caller does not wait for the disk. Events are
 * dropped until collection is switched on.
 */
#include "platform/sdk/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/sdk/sdk_threads.h"

namespace orin::sdk {

namespace {
// The log keeps at most this much: a full file moves to "analytics.1.jsonl" (replacing the older
// one there) and a new one begins, so the data folder never grows without bound.
constexpr long long kDefaultLogLimit = 1 << 20;
std::atomic<long long> g_logLimit{kDefaultLogLimit};

struct State {
    std::mutex mutex;
    bool collection = false;
    DependencyStatus status = DependencyStatus::Available;
    std::vector<AnalyticsRecord> sink;
    std::vector<std::pair<std::string, std::string>> userProperties;
    std::unique_ptr<Worker> worker;
};
State& S() {
    static State s;
    return s;
}
Worker& W() {
    auto& s = S();
    if (!s.worker) s.worker = std::make_unique<Worker>("Analytics");
    return *s.worker;
}
// Initialising this constant registers the hook, which puts the state back to its defaults on an
// engine reset.
const bool kResetRegistered = [] {
    Engine::AddResetHook([] {
        auto& s = S();
        // The worker goes before the lock is taken: a callback still queued on it may call back
        // into this class and need the mutex. It also goes before the limit is restored, so
        // waiting lines are measured against the limit in force until now.
        s.worker.reset();  // finishes writing first
        g_logLimit = kDefaultLogLimit;
        std::lock_guard<std::mutex> lock(s.mutex);
        s.collection = false;
        s.status = DependencyStatus::Available;
        s.sink.clear();
        s.userProperties.clear();
    });
    return true;
}();

std::string TimeStamp() {
    auto now = Time::Now();
    // One millisecond count feeds both parts: 1500 gives second 1 and fraction 500, printed as
    // "1970-01-01T00:00:01.500Z".
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return buf;
}


// "analytics.jsonl" becomes "analytics.1.jsonl"; a path without that ending, such as "events.log",
// becomes "events.log.1".
std::string RotatedPath(const std::string& path) {
    auto dot = path.rfind(".jsonl");
    return dot == std::string::npos ? path + ".1" : path.substr(0, dot) + ".1.jsonl";
}

void Append(const std::string& path, std::string line) {
    W().Post([path, line = std::move(line)] {
        // The size is tested before writing, and reaching the limit exactly is allowed. With a
        // limit of 256, a 196-byte file takes a 60-byte line, but a 200-byte file is renamed
        // first.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size + static_cast<long long>(line.size()) > g_logLimit.load())
            if (::rename(path.c_str(), RotatedPath(path).c_str()) != 0)
                Log::Warning("Analytics could not start a new " + path + "; events are dropped while it is full");
        // Looks again because a successful rename leaves nothing at this path, so the line goes on
        // to a new file. If the rename failed, the full file is still here and the line is dropped
        // rather than letting it grow.
        if (::stat(path.c_str(), &st) == 0 && st.st_size + static_cast<long long>(line.size()) > g_logLimit.load())
            return;
        // O_NOFOLLOW refuses a symbolic link in the file's place, and O_NONBLOCK keeps a named
        // pipe without a reader from hanging the worker; both then take the failure path below.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            Log::Warning("Analytics could not open " + path);
            return;
        }
        // One write per line with O_APPEND: a line is never interleaved with another.
        ssize_t n = ::write(fd, line.data(), line.size());
        if (n != static_cast<ssize_t>(line.size())) Log::Warning("Analytics could not append to " + path);
        ::close(fd);
    });
}

// Without a parameter list the line carries "parameter" and "value", even when both are empty;
// otherwise it carries a "parameters" object. The ordered JSON type keeps the keys in the order
// they are set here.
void Record(AnalyticsRecord rec) {
    nlohmann::ordered_json j;
    j["time"] = rec.time;
    j["name"] = rec.name;
    if (rec.parameters.empty()) {
        j["parameter"] = rec.parameter;
        j["value"] = rec.value;
    } else {
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        // Numbers stay JSON numbers and text stays text. If two parameters share a name, the later
        // value wins in the file, while the in-memory record keeps both.
        for (auto& param : rec.parameters)
            std::visit([&](auto& v) { p[param.name] = v; }, param.value);
        j["parameters"] = std::move(p);
    }
    // The replace handler swaps invalid UTF-8 for the replacement character, where the default
    // would throw out of the logging call. The text must be built before the record is moved into
    // the sink below.
    std::string line = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        S().sink.push_back(std::move(rec));
    }
    Append(Analytics::LogFilePath(), std::move(line));
}
}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached for a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    (void)kResetRegistered;
    MainThread::EnsureAttached();
    // The answer is fixed at the time of the call, so a status set afterwards does not alter a
    // check already queued.
    DependencyStatus status;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        status = S().status;
    }
    W().Post([done = std::move(done), status] {
        if (done) done(status);
    });
}

void Analytics::SetDependencyStatusForTest(DependencyStatus s) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().status = s;
}

void Analytics::SetAnalyticsCollectionEnabled(bool on) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().collection = on;
}

bool Analytics::collectionEnabled() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().collection;
}

void Analytics::LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) {
    // Tested before the collection switch, so a nameless event throws even while collection is
    // off.
    if (name.empty()) throw std::invalid_argument("an analytics event needs a name");
    // This takes and releases the mutex by itself. Holding the lock across it, or across Record,
    // would deadlock, as std::mutex is not recursive.
    if (!collectionEnabled()) return;
    AnalyticsRecord rec;
    rec.time = TimeStamp();
    rec.name = name;
    rec.parameter = parameterName;
    rec.value = parameterValue;
    Record(std::move(rec));
}

void Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (name.empty()) throw std::invalid_argument("an analytics event needs a name");
    if (!collectionEnabled()) return;
    AnalyticsRecord rec;
    rec.time = TimeStamp();
    rec.name = name;
    rec.parameters = parameters;
    Record(std::move(rec));
}

// Names stay unique: setting one again replaces its value in place and keeps its position.
// Properties are held in memory and are not written to the log file.
void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard<std::mutex> lock(S().mutex);
    for (auto& p : S().userProperties)
        if (p.first == name) {
            p.second = value;
            return;
        }
    S().userProperties.emplace_back(name, value);
}

std::vector<std::pair<std::string, std::string>> Analytics::UserProperties() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().userProperties;
}

std::vector<AnalyticsRecord> Analytics::Sink() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().sink;
}

// Clears the in-memory records; lines already queued or written to the file stay.
void Analytics::ClearSink() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().sink.clear();
}

// Values below 256 are raised to 256, so 10 gives 256. Lines already queued are affected too,
// since the limit is read when a line is written.
void Analytics::SetLogFileLimit(long long bytes) { g_logLimit = std::max(256LL, bytes); }
long long Analytics::LogFileLimit() { return g_logLimit.load(); }
std::string Analytics::RotatedLogFilePath() { return RotatedPath(LogFilePath()); }

std::string Analytics::LogFilePath() { return (Application::persistentDataPath() / "analytics.jsonl").string(); }

// With no worker nothing has been posted, so this returns at once without starting a thread.
void Analytics::Flush() {
    if (S().worker) S().worker->Drain();
}

}  // namespace orin::sdk
