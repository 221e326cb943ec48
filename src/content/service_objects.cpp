/*
 * Builds the persistent service objects and the overlay canvases that some of them draw on, and
 * returns plain pointers to them in one struct. BuildServiceObjects runs the builders in turn. The
 * three ad builders share a pattern: the root stays inactive while its component, panels and
 * settings are put in place, and is activated last, so the component wakes with its fields filled.
 * The canvas order sets the layers: -100 puts the ad space behind the screens, 20000 is the fader,
 * 25000 the ad wrapper's panels and 29990 the direct network's banner band.
 */
#include "content/service_objects.h"

#include "core/screen_fader.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "services/ad_safe_area_manager.h"
#include "services/ad_unit_settings.h"
#include "services/admob_manager.h"
#include "services/ads_manager_wrapper.h"
#include "services/firebase_analytics.h"
#include "services/remote_config_manager.h"

namespace orin {

namespace {

// The fader sits on the same object as the image it holds, so the two are destroyed together and
// the pointer in _image can't outlive its target while the fader exists.
ScreenFader* BuildFader() {
    GameObject* canvas = ui::CreateCanvas("ScreenFader", 20000);
    Image* img = ui::CreateImage(canvas, "FadeImage", Sprites::White(), Color::Black(), {1280, 720});
    ui::Stretch(img->gameObject());
    auto* fader = img->gameObject()->AddComponent<ScreenFader>();
    fader->_image = img;
    return fader;
}

// The no-internet panel: a dimmed screen with a card, a Wi-Fi settings button and a close button.
GameObject* BuildNoInternetPanel(GameObject* canvas, AdsManagerWrapper* wrapper) {
    const auto& th = ui::DefaultTheme();
    Image* dim = ui::CreateImage(canvas, "NoInternetPanel", Sprites::White(), Color(0, 0, 0, 0.6f), {1280, 720});
    ui::Stretch(dim->gameObject());
    GameObject* panel = dim->gameObject();
    Image* card = ui::CreatePanel(panel, "Card", th.panel, {620, 360});
    GameObject* c = card->gameObject();
    Text* title = ui::CreateText(c, "Title", "NO INTERNET", 44, th.accent, TextAnchor::MiddleCenter, FontStyle::Bold,
                                 {560, 60});
    ui::Place(title->gameObject(), {0.5f, 1}, {0, -60}, {560, 60});
    Text* body = ui::CreateText(c, "Message", "Connect to the internet to get new offers and rewards.", 26, th.text,
                                TextAnchor::MiddleCenter, FontStyle::Normal, {540, 90});
    ui::Place(body->gameObject(), {0.5f, 0.5f}, {0, 10}, {540, 90});
    Button* wifi = ui::CreateButton(c, "WifiSettingsButton", "WI-FI SETTINGS", th.secondary, {300, 76});
    ui::Place(wifi->gameObject(), {0.5f, 0}, {0, 70}, {300, 76});
    Button* close = ui::CreateIconButton(c, "NoInternetPanelCloseButton", Sprites::Cross(), th.danger, 60);
    ui::Place(close->gameObject(), {1, 1}, {-20, -20}, {60, 60});
    // The click handlers keep Ref handles and test them before use, so a click that comes after
    // the wrapper or the panel is gone does nothing.
    Ref<AdsManagerWrapper> w(wrapper);
    Ref<GameObject> p(panel);
    wifi->onClick.AddListener([w] {
        if (w) w->OpenWifiSettings();
    });
    close->onClick.AddListener([p] {
        if (p) p->SetActive(false);
    });
    // The wrapper needs the button's object too, and it must be set here because the caller gets
    // only the panel back.
    wrapper->NoInternetPanelCloseButton = close->gameObject();
    panel->SetActive(false);
    return panel;
}

GameObject* BuildNoAdNotice(GameObject* canvas) {
    const auto& th = ui::DefaultTheme();
    Image* pill = ui::CreatePanel(canvas, "NoAdText", ui::Shade(th.panel, 0.9f), {560, 60}, 30);
    ui::Place(pill->gameObject(), {0.5f, 0}, {0, 150}, {560, 60});
    // The notice lies over live screens, so neither the pill nor its text may catch taps meant for
    // the controls beneath.
    pill->raycastTarget = false;
    Text* t = ui::CreateText(pill->gameObject(), "Text", "No video available right now", 26, th.text,
                             TextAnchor::MiddleCenter, FontStyle::Bold, {540, 56});
    ui::Stretch(t->gameObject());
    t->raycastTarget = false;
    pill->gameObject()->SetActive(false);
    return pill->gameObject();
}

// A dark band behind a banner, across the top or the bottom of the screen.
GameObject* BuildBannerBackdrop(GameObject* canvas, const char* name, bool top) {
    Image* bar = ui::CreateImage(canvas, name, Sprites::White(), Color::RGB255(12, 16, 30), {1280, 100});
    auto* rt = ui::Rt(bar->gameObject());
    // The anchors alone size the band: sizeDelta is zeroed, so the {1280, 100} given at creation
    // no longer counts. On a 720-high canvas 0.1388889 is 100 units; the top band runs from
    // 0.8611111 to 1, the bottom one from 0 to 0.1388889.
    rt->anchorMin = {0, top ? 1 - 0.1388889f : 0.0f};
    rt->anchorMax = {1, top ? 1.0f : 0.1388889f};
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
    bar->raycastTarget = false;
    bar->gameObject()->SetActive(false);
    return bar->gameObject();
}

AdsManagerWrapper* BuildAdsObject() {
    GameObject* root = ui::CreateCanvas("AdsManagerWrapper", 25000);
    // Set up before it wakes, as a scene's saved object would be.
    root->SetActive(false);
    auto* wrapper = root->AddComponent<AdsManagerWrapper>();
    wrapper->NoInternetPanel = BuildNoInternetPanel(root, wrapper);
    wrapper->NoAdText = BuildNoAdNotice(root);
    wrapper->BannerBar = BuildBannerBackdrop(root, "BannerBar", true);
    // The settings must go in while the root is still inactive. The first argument is null because
    // the direct adapter is built later and makes its own call.
    AdUnitSettings::ApplyShipped(nullptr, wrapper);
    root->SetActive(true);
    return wrapper;
}

AdmobManager* BuildDirectAdsObject() {
    GameObject* root = ui::CreateCanvas("AdmobManager", 29990);
    root->SetActive(false);
    auto* admob = root->AddComponent<AdmobManager>();
    // This band covers the same bottom strip as the ad space built below, but on a canvas far in
    // front of it, and it starts hidden.
    admob->simpleBanner = BuildBannerBackdrop(root, "SimpleBanner", false);
    AdUnitSettings::ApplyShipped(admob, nullptr);
    root->SetActive(true);
    return admob;
}

AdSafeAreaManager* BuildAdSpace() {
    GameObject* root = ui::CreateCanvas("AdSafeAreaManager", -100);  // behind every screen
    root->SetActive(false);
    auto* manager = root->AddComponent<AdSafeAreaManager>();
    manager->followBanner = true;  // no banner on screen, no strip taken from the screens
    // The strip the banner sits in: the bottom 0.1388889 of the screen.
    Image* strip = ui::CreateImage(root, "AdSpace", Sprites::White(), Color::RGB255(12, 16, 30), {1280, 100});
    auto* rt = ui::Rt(strip->gameObject());
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0.1388889f};
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
    strip->raycastTarget = false;
    // The manager gets the strip's object, not its image, so it can show or hide the whole strip.
    // The assignment has to come before the root is activated.
    manager->adSpaceUI = strip->gameObject();
    root->SetActive(true);
    return manager;
}

}  // namespace

// The struct owns nothing. After a repeat call its pointers name the new copies, which remove
// themselves, so they must not be kept.
ServiceObjects BuildServiceObjects() {
    ServiceObjects s;
    s.fader = BuildFader();
    // These two services draw nothing here, so they get bare objects without a canvas and are
    // active from the moment they are created.
    s.remoteConfig = GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    s.analytics = GameObject::Create("FirebaseAnalytics")->AddComponent<FirebaseAnalytics>();
    s.ads = BuildAdsObject();
    s.directAds = BuildDirectAdsObject();
    s.adSpace = BuildAdSpace();
    return s;
}

}  // namespace orin
