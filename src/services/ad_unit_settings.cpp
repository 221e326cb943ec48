/*
 * Copies ad unit ids and the choice of test or live ads from a JSON text into the two ad adapters.
 * ApplyShipped loads the text and hands it to Apply, which treats the two sections independently,
 * so either adapter may be null and either section absent. Values go straight into the adapters'
 * fields. AdmobManager picks its working ids from those fields in Start, so its settings have to
 * be applied before that.
 */
#include "services/ad_unit_settings.h"

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/sdk/ad_network.h"
#include "services/admob_manager.h"
#include "services/ads_manager_wrapper.h"

namespace orin {

namespace {
using Json = nlohmann::json;

// A missing key is silent, since it means keep the present value; a wrong type is logged with its
// path. A number under appID in the direct section, for example, logs "AdNetworks: direct.appID is
// not a text; ignored".
void Text(const Json& sec, const char* section, const char* key, std::string& field) {
    auto it = sec.find(key);
    if (it == sec.end()) return;
    if (it->is_string()) field = it->get<std::string>();
    else orin::Log::Warning(std::string("AdNetworks: ") + section + "." + key + " is not a text; ignored");
}

// "TestAds" or "LiveAds"; anything else keeps the current value.
template <class E>
void Kind(const Json& sec, const char* section, E& field) {
    // Works for any enum that has TestAds and LiveAds. The match is exact, so "testads" is logged
    // and ignored.
    auto it = sec.find("adType");
    if (it == sec.end()) return;
    if (it->is_string() && it->get<std::string>() == "TestAds") field = E::TestAds;
    else if (it->is_string() && it->get<std::string>() == "LiveAds") field = E::LiveAds;
    else orin::Log::Warning(std::string("AdNetworks: ") + section + ".adType is neither TestAds nor LiveAds; ignored");
}

// Knows three names; any other text, including the empty one, gives the fallback without a log
// line.
int Position(const std::string& name, int fallback) {
    if (name == "Top") return static_cast<int>(sdk::AdPosition::Top);
    if (name == "Bottom") return static_cast<int>(sdk::AdPosition::Bottom);
    if (name == "BottomLeft") return static_cast<int>(sdk::AdPosition::BottomLeft);
    return fallback;
}
}  // namespace

void AdUnitSettings::Apply(const std::string& jsonText, AdmobManager* direct, AdsManagerWrapper* mediation) {
    // With exceptions turned off, malformed text yields a discarded value instead of a throw. That
    // value is not an object, so the check below catches it together with arrays and plain values.
    Json doc = Json::parse(jsonText, nullptr, false);
    if (!doc.is_object()) {
        orin::Log::Warning("AdNetworks: not a JSON object; the ad units stay as they are");
        return;
    }
    if (auto d = doc.find("direct"); direct && d != doc.end() && d->is_object()) {
        const Json& s = *d;
        Kind(s, "direct", direct->adType);
        Text(s, "direct", "appID", direct->liveAppId);
        Text(s, "direct", "admobBannerAdId", direct->admobBannerAdId);
        Text(s, "direct", "admobAdaptiveBannerAdId", direct->admobAdaptiveBannerAdId);
        Text(s, "direct", "admobInterstitialAdId", direct->admobInterstitialAdId);
        Text(s, "direct", "rewardedVideoAdId", direct->rewardedVideoAdId);
        Text(s, "direct", "appOpenAdId", direct->appOpenAdId);
        Text(s, "direct", "admobRewardedInterstitialAdId", direct->admobRewardedInterstitialAdId);
        // Stays empty when bannerPosition is missing or not a text, and Position then returns the
        // current setting.
        std::string pos;
        Text(s, "direct", "bannerPosition", pos);
        direct->bannerPosition = Position(pos, direct->bannerPosition);
    }
    if (auto m = doc.find("mediation"); mediation && m != doc.end() && m->is_object()) {
        const Json& s = *m;
        Kind(s, "mediation", mediation->adType);
        Text(s, "mediation", "SdkKey", mediation->SdkKey);
        Text(s, "mediation", "InterID", mediation->InterID);
        Text(s, "mediation", "RewardedID", mediation->RewardedID);
        Text(s, "mediation", "BannerID", mediation->BannerID);
        Text(s, "mediation", "RectBannerID", mediation->RectBannerID);
        Text(s, "mediation", "AppOpenID", mediation->AppOpenID);
        // Only this section carries test ids; the direct adapter takes its own from constants in
        // ChooseIds.
        if (auto t = s.find("testUnits"); t != s.end() && t->is_object()) {
            Text(*t, "mediation.testUnits", "InterID", mediation->TestInterID);
            Text(*t, "mediation.testUnits", "RewardedID", mediation->TestRewardedID);
            Text(*t, "mediation.testUnits", "BannerID", mediation->TestBannerID);
            Text(*t, "mediation.testUnits", "RectBannerID", mediation->TestRectBannerID);
            Text(*t, "mediation.testUnits", "AppOpenID", mediation->TestAppOpenID);
        }
    }
}

void AdUnitSettings::ApplyShipped(AdmobManager* direct, AdsManagerWrapper* mediation) {
    if (auto text = Resources::LoadText("AdNetworks")) Apply(*text, direct, mediation);
    else orin::Log::Warning("AdNetworks: data/AdNetworks.json not found; the ad networks have no ad units");
}

}  // namespace orin
