#pragma once
// What the ad network stand-ins put on screen: the full-screen ad (a backdrop that takes every
// tap, the creative, a countdown and a close button) and banner strips. Built from UI controls on
// their own top-most canvas, kept across scene loads, answering the pointer even while a screen
// has switched its input off.
#include <functional>
#include <string>

#include "platform/sdk/ad_network.h"

namespace orin {
class GameObject;
}

namespace orin::sdk::detail {

// Root object "AdOverlay"; the close button ("AdOverlay/Card/CloseButton") calls onClose.
GameObject* BuildFullScreenAd(const FullScreenAdView& view, const std::string& networkName, std::function<void()> onClose);
void UpdateFullScreenAd(GameObject* root, const FullScreenAdView& view);
// Root object "AdBanner" (a strip across the bottom, or the top) or "AdRectangle" (300 x 250 at the
// bottom left). `variant` picks one of the house campaigns, so refreshes and networks differ.
GameObject* BuildBannerView(AdFormat format, AdPosition position, const std::string& networkName, uint64_t variant = 0);

}  // namespace orin::sdk::detail
