/*
 * Each ad revenue report is written to the debug log, then copied into a mutex-guarded list that
 * callers can read back or clear. An engine reset empties the list.
 */
#include "platform/sdk/attribution.h"

#include <mutex>
#include <sstream>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"

namespace orin::sdk {

namespace {
struct State {
    std::mutex mutex;
    std::vector<AdRevenueReport> reports;
};
State& S() {
    static State s;
    return s;
}
const bool kResetRegistered = [] {
    Engine::AddResetHook([] { Attribution::ClearReports(); });
    return true;
}();
}  // namespace

const char* AdRevenueSourceName(AdRevenueSource s) {
    // Any value other than DirectNetwork reads as "mediation".
    return s == AdRevenueSource::DirectNetwork ? "direct" : "mediation";
}

void Attribution::TrackAdRevenue(const AdRevenueReport& report) {
    (void)kResetRegistered;
    // Formatted and logged before the lock is taken. The stream's default six significant digits
    // shorten the logged figure, so 0.0123456789 shows as 0.0123457, while the stored report keeps
    // the full value.
    std::ostringstream line;
    line << "Attribution: ad revenue " << report.revenue << " " << report.currency << " ("
         << AdRevenueSourceName(report.source) << ")";
    // The map yields parameters in key order, whatever order they were added in.
    for (auto& [k, v] : report.parameters) line << " " << k << "=" << v;
    Log::Debug(line.str());
    std::lock_guard<std::mutex> lock(S().mutex);
    S().reports.push_back(report);
}

std::vector<AdRevenueReport> Attribution::Reports() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().reports;
}

void Attribution::ClearReports() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().reports.clear();
}

}  // namespace orin::sdk
