// "ServicesShowcase": the on-screen parts of the services on one timeline, for eyeballing their
// look (ui_preview --scene ServicesShowcase --frames N): first the no-internet panel, the "no
// ad" notice and a message line over a plain screen with a banner and a rectangle; from 3 s an
// interstitial (its close button appears 5 s later, and it closes at 9 s); from 10 s a rewarded
// video that pays at 20 s.
#include "content/service_objects.h"
#include "core/helper.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "services/ads_manager_wrapper.h"
#include "services/orin_ads_manager.h"

namespace orin {
namespace {

struct ShowcaseTimeline : Component {
    Ref<Text> message;
    void Start() override { StartCoroutine(Run(), "Run"); }
    Routine Run() {
        auto& net = sdk::AdNetwork::Direct();
        net.settings.autoClose = false;
        net.settings.loadDelaySeconds = 0.5;
        co_await Wait::RealSeconds(1.6);  // the direct network's adapter starts and preloads
        Orin_AdsManager::ShowBanner();
        Orin_AdsManager::ShowAdaptiveBanner();
        if (auto* w = AdsManagerWrapper::Instance()) {
            w->EnableDisableNoInternetPopup(true);
            w->ShowNoAdText();
        }
        Helper::ShowMessage(message.get(), "You don't have enough coins yet!", Helper::MessageColor(), 2.0f);
        co_await Wait::RealSeconds(2.0);
        if (auto* w = AdsManagerWrapper::Instance()) w->EnableDisableNoInternetPopup(false);
        Orin_AdsManager::ShowInterstitial(AD_Placeholders::NextBtn, "NextLevel", nullptr, true);
        co_await Wait::RealSeconds(6.0);
        net.PressClose();
        co_await Wait::RealSeconds(1.0);
        Orin_AdsManager::ShowRewardedVideo(AD_Placeholders::CanShowRewarded, "FreeCoins", [] {});
    }
};

void BuildServicesShowcase() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color::RGB255(16, 22, 48);

    const auto& th = ui::DefaultTheme();
    GameObject* canvas = ui::CreateCanvas("Canvas");
    Image* panel = ui::CreatePanel(canvas, "Screen", th.panelLight, {900, 420});
    ui::Place(panel->gameObject(), {0.5f, 0.5f}, {0, 40}, {900, 420});
    Text* title = ui::CreateText(panel->gameObject(), "Title", "GARAGE", 48, Color::White());
    ui::Place(title->gameObject(), {0.5f, 1}, {0, -50}, {400, 60});
    Text* message = ui::CreateText(canvas, "InfoText", "", 30, Helper::MessageColor(), TextAnchor::MiddleCenter,
                                   FontStyle::Bold, {800, 50});
    ui::Place(message->gameObject(), {0.5f, 0}, {0, 250}, {800, 50});
    message->gameObject()->SetActive(false);

    BuildServiceObjects();
    auto* timeline = GameObject::Create("Timeline")->AddComponent<ShowcaseTimeline>();
    timeline->message = message;
}

}  // namespace

ORIN_SCENE("ServicesShowcase") { BuildServicesShowcase(); }

}  // namespace orin
