#pragma once
// The persistent objects of the game's services, made once by the first scene of a run (the
// splash): the screen fader, the remote-switch store, the analytics wrapper, the ad object
// with its no-internet panel and "no ad" notice (also the mediation network's adapter), the
// direct network's adapter, and the ad-space manager. Each keeps itself
// alive across scene loads; a second call adds copies that remove themselves.
namespace orin {

class ScreenFader;
class RemoteConfigManager;
class FirebaseAnalytics;
class AdsManagerWrapper;
class AdmobManager;
class AdSafeAreaManager;

struct ServiceObjects {
    ScreenFader* fader = nullptr;
    RemoteConfigManager* remoteConfig = nullptr;
    FirebaseAnalytics* analytics = nullptr;
    AdsManagerWrapper* ads = nullptr;    // also the mediation network's adapter
    AdmobManager* directAds = nullptr;  // the direct network's adapter
    AdSafeAreaManager* adSpace = nullptr;
};

ServiceObjects BuildServiceObjects();

}  // namespace orin
