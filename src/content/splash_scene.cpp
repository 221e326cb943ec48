// The splash: the service objects start (remote switches, analytics, ads) while a bar fills,
// then the main menu loads.
#include "content/frontend_widgets.h"
#include "frontend/orin_splash_screen.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "services/ads_manager_wrapper.h"
#include "services/firebase_analytics.h"
#include "services/remote_config_manager.h"

namespace orin::content {

namespace {
// The ad object and its two notices, on a canvas of their own that travels with it.
void BuildAdsObject() {
    GameObject* ads = GameObject::Create("AdsManagerWrapper");
    ads->SetActive(false);
    GameObject* canvasGo = ui::CreateCanvas("AdsCanvas", 90);
    canvasGo->transform().SetParent(&ads->transform(), false);
    canvasGo->GetComponent<Canvas>()->alwaysInteractive = true;

    Image* panel = BuildModal(canvasGo, "NoInternetPanel", {700, 380}, "NO INTERNET", Palette::red);
    GameObject* noInternet = panel->gameObject()->parentObject();
    Text* body = ui::CreateText(panel->gameObject(), "Body",
                                "Orin Stunts needs a connection for rewards and offers. Check your Wi-Fi or mobile data.",
                                26, Color::RGB255(226, 232, 255), TextAnchor::MiddleCenter, FontStyle::Normal, {620, 120});
    ui::Place(body->gameObject(), {0.5f, 0.5f}, {0, 20}, {620, 120});
    Button* wifi = ui::CreateButton(panel->gameObject(), "WifiButton", "OPEN SETTINGS", Palette::blue, {300, 76});
    ui::Place(wifi->gameObject(), {0.5f, 0}, {-100, 56}, {300, 76});
    Button* close = ui::CreateButton(panel->gameObject(), "CloseButton", "CLOSE", Palette::navyLight, {180, 76});
    ui::Place(close->gameObject(), {0.5f, 0}, {160, 56}, {180, 76});
    noInternet->SetActive(false);

    Image* noAd = ui::CreatePanel(canvasGo, "NoAdText", Color::RGB255(12, 18, 38, 230), {560, 70}, 35);
    ui::Place(noAd->gameObject(), {0.5f, 0}, {0, 140}, {560, 70});
    noAd->raycastTarget = false;
    Text* noAdLabel = ui::CreateText(noAd->gameObject(), "Label", "No video available right now", 28, Palette::yellow);
    ui::Stretch(noAdLabel->gameObject());
    noAd->gameObject()->SetActive(false);

    auto* w = ads->AddComponent<AdsManagerWrapper>();
    w->NoInternetPanel = noInternet;
    w->NoInternetPanelCloseButton = close->gameObject();
    w->NoAdText = noAd->gameObject();
    OnClick(wifi, [w] { w->OpenWifiSettings(); });
    OnClick(close, [w] { w->EnableDisableNoInternetPopup(false); });
    ads->SetActive(true);
}
}  // namespace

void BuildSplashScene() {
    GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    GameObject::Create("FirebaseAnalytics")->AddComponent<FirebaseAnalytics>();
    BuildAdsObject();

    BuildStuntParkStage();
    GameObject* cam = BuildMenuCamera({14, 9, -14}, {-4, 3, 30}, 55);
    (void)cam;

    GameObject* canvas = ui::CreateCanvas("Canvas");
    Image* shade = ui::CreateImage(canvas, "Shade", nullptr, Color::RGB255(10, 16, 40, 120));
    ui::Stretch(shade->gameObject());
    shade->raycastTarget = false;
    GameObject* logo = BuildLogo(canvas, 1.25f);
    ui::Place(logo, {0.5f, 0.5f}, {0, 70}, {700, 212});

    Image* fill = ui::CreateFillBar(canvas, "FillBar", Palette::orange, 0.0f, {760, 40});
    ui::Place(fill->gameObject()->parentObject(), {0.5f, 0}, {0, 120}, {760, 40});
    Text* percent = ui::CreateText(canvas, "Percentage", "0%", 32, Color::White(), TextAnchor::MiddleCenter,
                                   FontStyle::Bold, {200, 44});
    ui::Place(percent->gameObject(), {0.5f, 0}, {0, 66}, {200, 44});
    Text* loading = ui::CreateText(canvas, "LoadingLabel", "LOADING YOUR GARAGE...", 24, Color::RGB255(210, 220, 255),
                                   TextAnchor::MiddleCenter, FontStyle::Bold, {600, 40});
    ui::Place(loading->gameObject(), {0.5f, 0}, {0, 176}, {600, 40});

    GameObject* host = GameObject::Create("SplashScreen");
    host->SetActive(false);
    auto* splash = host->AddComponent<Orin_SplashScreen>();
    splash->NextScene = Scenes::MainMenu;
    splash->WaitTime = 3.0f;
    splash->fillBar = fill;
    splash->percentageText = percent;
    host->SetActive(true);
}

ORIN_SCENE("SplashScreen") { BuildSplashScene(); }

}  // namespace orin::content
