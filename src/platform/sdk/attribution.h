#pragma once
// Stand-in of the outside attribution service that the ad adapters report paid ad revenue to.
// Reports are kept in memory (tests read them) and written to the log at debug level; nothing
// leaves the machine. Callable from any thread.
#include <map>
#include <string>
#include <vector>

namespace orin::sdk {

// Which mediation, in the service's own terms, served the revenue.
enum class AdRevenueSource { DirectNetwork, MediationNetwork };
const char* AdRevenueSourceName(AdRevenueSource s);

struct AdRevenueReport {
    AdRevenueSource source = AdRevenueSource::DirectNetwork;
    double revenue = 0;
    std::string currency;
    std::map<std::string, std::string> parameters;
};

class Attribution {
public:
    static void TrackAdRevenue(const AdRevenueReport& report);
    static std::vector<AdRevenueReport> Reports();
    static void ClearReports();
};

}  // namespace orin::sdk
