#pragma once
// Reserves a strip of the screen for the banner. One persistent object: the first becomes
// Instance, a later copy removes its object. When it starts it decides once: online, showBar on
// and nothing bought that removes ads ("UnlockEverything" 0) -> the bottom strip is reserved
// (AdSafeArea::Sim = AdSpace_Bottom) and adSpaceUI shows; otherwise panels follow the device's
// safe area and adSpaceUI stays hidden.
//
// With followBanner (the game's own manager), the strip is reserved only while a banner is on
// screen: panels use the whole screen whenever no banner shows (none loaded, none filled, or a
// screen that hides it, such as a level being played).
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "services/ad_safe_area.h"

namespace orin {

class AdSafeAreaManager : public Component {
public:
    static AdSafeAreaManager* Instance();

    Ref<GameObject> adSpaceUI;  // drawn in the reserved strip (optional)
    std::vector<SimDevice> Sims{SimDevice::None, SimDevice::AdSpace_Bottom, SimDevice::AdSpace_Top};
    int SimIdx = 0;
    bool isBarShowing = false;
    bool showBar = true;
    std::vector<Ref<AdSafeArea>> saveAreas;
    bool followBanner = false;
    // Whether a banner is on screen now (the ad networks' own answer unless set).
    std::function<bool()> bannerOnScreen;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Scene wiring: reserve (true) or free (false) the strip and refresh every panel.
    void ShowBar(bool value);
    void ShowSaveArea();
    void HideSaveArea();

    void Register(AdSafeArea* area);
    void Unregister(AdSafeArea* area);
    void RefreshAll();

private:
    void ShowAdSpaceUI(bool on);
    bool eligible_ = false;  // the start decision: a banner may take the strip in this run
};

}  // namespace orin
