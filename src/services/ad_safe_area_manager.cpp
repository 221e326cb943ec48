/*
 * Decides whether the banner strip is reserved and passes the decision to the panels through the
 * static AdSafeArea::Sim. Start makes the first choice from the connection, showBar and the
 * purchase flag; with followBanner set, LateUpdate then switches the strip as the banner comes and
 * goes. ShowBar, ShowSaveArea and HideSaveArea switch it by hand. Panels register themselves, and
 * RefreshAll makes them read Sim again at once.
 */
#include "services/ad_safe_area_manager.h"

#include <algorithm>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefs.h"
#include "platform/sdk/ad_network.h"

namespace orin {

namespace {
Ref<AdSafeAreaManager>& Slot() {
    static Ref<AdSafeAreaManager> instance;
    return instance;
}
const bool kResetRegistered = [] {
    Engine::AddResetHook([] { Slot().reset(); });
    return true;
}();
}  // namespace

AdSafeAreaManager* AdSafeAreaManager::Instance() {
    (void)kResetRegistered;
    return Slot().get();
}

void AdSafeAreaManager::Awake() {
    if (Slot() && Slot().get() != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    Slot() = Ref<AdSafeAreaManager>(this);
    GameObject::DontDestroyOnLoad(gameObject());
}

void AdSafeAreaManager::Start() {
    // Decided once, when its scene has been built (its fields are set by then).
    if (Slot().get() != this) return;
    bool online = Application::internetReachability() != NetworkReachability::NotReachable;
    if (online && showBar && Prefs::GetInt("UnlockEverything", 0) == 0) {
        SimIdx = 1;
        eligible_ = true;
        if (followBanner) {
            ShowAdSpaceUI(false);  // reserved from the first frame a banner shows (LateUpdate)
            return;
        }
        AdSafeArea::Sim = SimDevice::AdSpace_Bottom;
        ShowAdSpaceUI(true);
    } else {
        SimIdx = 0;
        ShowAdSpaceUI(false);
    }
}

void AdSafeAreaManager::LateUpdate() {
    if (!followBanner || Slot().get() != this) return;
    bool banner = bannerOnScreen ? bannerOnScreen() : sdk::AdNetwork::AnyBannerShowing();
    // eligible_ is set only in Start, so a manager that started offline keeps the strip free here
    // even if a banner shows later.
    bool reserve = eligible_ && showBar && banner;
    SimDevice sim = reserve ? SimDevice::AdSpace_Bottom : SimDevice::None;
    // Acts only on a change. Sim has to be written before RefreshAll, since each panel reads it in
    // Refresh.
    if (AdSafeArea::Sim == sim) return;
    AdSafeArea::Sim = sim;
    ShowAdSpaceUI(reserve);
    RefreshAll();
}

void AdSafeAreaManager::OnDestroy() {
    // A duplicate being destroyed must leave the slot to the first object.
    if (Slot().get() == this) Slot().reset();
}

void AdSafeAreaManager::ShowAdSpaceUI(bool on) {
    if (GameObject* ui = adSpaceUI.get()) ui->SetActive(on);
}

void AdSafeAreaManager::ShowBar(bool value) {
    showBar = value;
    SimIdx = value ? 1 : 0;
    // With the default list, true picks entry 1 (AdSpace_Bottom) and false entry 0 (None); a list
    // too short for the index leaves Sim unchanged. With followBanner on, the next LateUpdate
    // decides again from the banner.
    if (SimIdx < static_cast<int>(Sims.size())) AdSafeArea::Sim = Sims[static_cast<size_t>(SimIdx)];
    ShowAdSpaceUI(value);
    RefreshAll();
}

void AdSafeAreaManager::ShowSaveArea() {
    isBarShowing = true;
    RefreshAll();
    ShowAdSpaceUI(true);
    ShowBar(true);
}

void AdSafeAreaManager::HideSaveArea() {
    isBarShowing = false;
    RefreshAll();
    ShowAdSpaceUI(false);
    ShowBar(false);
}

void AdSafeAreaManager::Register(AdSafeArea* area) {
    if (!area) return;
    for (auto& r : saveAreas)
        if (r.get() == area) return;
    saveAreas.emplace_back(area);
}

void AdSafeAreaManager::Unregister(AdSafeArea* area) {
    // Also sweeps out references whose panel no longer exists.
    saveAreas.erase(std::remove_if(saveAreas.begin(), saveAreas.end(),
                                   [area](const Ref<AdSafeArea>& r) { return !r || r.get() == area; }),
                    saveAreas.end());
}

void AdSafeAreaManager::RefreshAll() {
    for (auto& r : saveAreas)
        if (AdSafeArea* a = r.get()) a->Refresh();
}

}  // namespace orin
