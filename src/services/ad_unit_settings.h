#pragma once
// The ad units and network settings of both adapters, read from data/AdNetworks.json (the
// "direct" and "mediation" sections). A missing file or member keeps what the adapter has; a
// member of the wrong type is logged and skipped.
#include <string>

namespace orin {

class AdmobManager;
class AdsManagerWrapper;

struct AdUnitSettings {
    static void Apply(const std::string& jsonText, AdmobManager* direct, AdsManagerWrapper* mediation);
    // From the shipped data file.
    static void ApplyShipped(AdmobManager* direct, AdsManagerWrapper* mediation);
};

}  // namespace orin
