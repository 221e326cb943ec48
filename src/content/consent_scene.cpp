// The first scene of the game: the consent dialog with its privacy-policy and terms links.
#include "content/frontend_widgets.h"
#include "frontend/consent_script.h"
#include "frontend/game_links.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefs.h"
#include "platform/engine/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"

namespace orin::content {

namespace {
// A standard button with its label recoloured to look like a link. The font size and the resize
// maximum are set together, so automatic fitting cannot enlarge the text past 24.
Button* LinkButton(GameObject* parent, const std::string& name, const std::string& label) {
    Button* b = ui::CreateButton(parent, name, label, Palette::navyLight, {300, 58});
    if (Text* t = b->GetComponentInChildren<Text>(true)) {
        t->color = Color::RGB255(120, 200, 255);
        t->fontSize = 24;
        t->resizeTextMaxSize = 24;
    }
    return b;
}
}  // namespace

// Builds the scene from back to front: camera, backdrop and logo, dialog, then the loading cover.
// The consent component comes last because it needs the finished dialog, cover and buttons.
void BuildConsentScene() {
    GameObject* camGo = BuildMenuCamera({0, 2, -10}, {0, 1, 0});
    auto* cam = camGo->GetComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Palette::navy;

    GameObject* canvas = ui::CreateCanvas("Canvas");
    BuildBackdrop(canvas, Color::RGB255(36, 110, 210), Color::RGB255(16, 20, 52));
    GameObject* logo = BuildLogo(canvas, 0.8f);
    // The box follows the logo's scale: 0.8 of the 560 by 170 used on the cover is 448 by 136.
    ui::Place(logo, {0.5f, 1}, {0, -100}, {448, 136});

    // The dialog.
    Image* panel = BuildModal(canvas, "ConsentDialog", {800, 440}, "WELCOME, DRIVER!", Palette::blue);
    // The modal's panel sits inside a parent object. That parent is what the consent component
    // receives as its dialog, so the panel and its buttons go with it.
    GameObject* dialog = panel->gameObject()->parentObject();
    dialog->GetComponent<Image>()->color = Color::Clear();  // the backdrop is the dialog's frame here
    ui::Place(panel->gameObject(), {0.5f, 0.5f}, {0, -66}, {800, 440});
    Text* body = ui::CreateText(panel->gameObject(), "Body",
                                "Orin Stunts keeps your progress on this device and shows ads and counts anonymous "
                                "play statistics to stay free.\nPlease read our Privacy Policy and Terms & "
                                "Conditions. Do you agree?",
                                23, Color::RGB255(226, 232, 255), TextAnchor::UpperCenter, FontStyle::Normal,
                                {720, 140});
    // The pivot is at the top edge, so the text box runs from 104 to 244 below the panel's top.
    // That leaves 196 above the bottom edge, just clear of the link buttons, which reach 185.
    ui::Place(body->gameObject(), {0.5f, 1}, {0, -104}, {720, 140}, {0.5f, 1});
    Button* privacy = LinkButton(panel->gameObject(), "PrivacyPolicyButton", "Privacy Policy");
    // Offsets of 165 with a width of 300 leave a gap of 30 between the two links.
    ui::Place(privacy->gameObject(), {0.5f, 0}, {-165, 156}, {300, 58});
    Button* terms = LinkButton(panel->gameObject(), "TermsButton", "Terms & Conditions");
    ui::Place(terms->gameObject(), {0.5f, 0}, {165, 156}, {300, 58});
    Button* no = ui::CreateButton(panel->gameObject(), "NoButton", "NO", Palette::red, {220, 76});
    // NO ends at -40 and YES starts at -20, so the two stay 20 apart despite their different
    // widths.
    ui::Place(no->gameObject(), {0.5f, 0}, {-150, 62}, {220, 76});
    Button* yes = ui::CreateButton(panel->gameObject(), "YesButton", "YES, I AGREE", Palette::green, {300, 76});
    ui::Place(yes->gameObject(), {0.5f, 0}, {130, 62}, {300, 76});
    // The button swells by 6 percent and shrinks back, 0.7 seconds each way, without end. It runs
    // on real time, so the game's time scale does not affect it.
    auto* pulse = yes->gameObject()->AddComponent<TweenAnimation>();
    pulse->animationType = TweenAnimation::Kind::Scale;
    pulse->endValueV3 = {1.06f, 1.06f, 1};
    pulse->duration = 0.7f;
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    pulse->ease = Ease::InOutSine;
    pulse->realTime = true;

    // The cover while the splash loads.
    Image* cover = BuildBackdrop(canvas, Color::RGB255(36, 110, 210), Color::RGB255(16, 20, 52), "LoadingScreen");
    // The cover has to catch clicks, or the dialog's buttons beneath it could still be pressed
    // during loading.
    cover->raycastTarget = true;
    GameObject* coverLogo = BuildLogo(cover->gameObject(), 1.0f);
    ui::Place(coverLogo, {0.5f, 0.5f}, {0, 60}, {560, 170});
    Image* spinner = ui::CreateImage(cover->gameObject(), "Spinner", Sprites::Ring(0.22f), Palette::orange, {70, 70});
    ui::Place(spinner->gameObject(), {0.5f, 0.5f}, {0, -110}, {70, 70});
    spinner->type = Image::Type::Filled;
    spinner->fillMethod = Image::FillMethod::Radial360;
    // Three quarters of the ring are drawn; a full ring would show no sign of turning.
    spinner->SetFillAmount(0.75f);
    auto* spin = spinner->gameObject()->AddComponent<TweenAnimation>();
    spin->animationType = TweenAnimation::Kind::LocalRotate;
    spin->endValueV3 = {0, 0, -360};
    // A turn of -360 ends at the orientation it began with, so a shortest-path rotation would not
    // move at all. This mode makes the full turn, and linear easing keeps the speed even where one
    // loop meets the next.
    spin->rotateMode = RotateMode::FastBeyond360;
    spin->duration = 1.0f;
    spin->loops = -1;
    spin->ease = Ease::Linear;
    spin->realTime = true;
    Text* wait = ui::CreateText(cover->gameObject(), "LoadingLabel", "LOADING...", 28, Color::White(),
                                TextAnchor::MiddleCenter, FontStyle::Bold, {400, 44});
    ui::Place(wait->gameObject(), {0.5f, 0.5f}, {0, -170}, {400, 44});

    // The consent component, wired once its fields are set.
    GameObject* host = GameObject::Create("ConsentScript");
    // The host is switched off before the component is added, so that it does not start up with
    // empty fields.
    host->SetActive(false);
    auto* consent = host->AddComponent<ConsentScript>();
    const GameLinks& links = GameLinks::Get();
    consent->PrivacyPolicyLink = links.privacyPolicy;
    consent->TermConditionsLink = links.termsAndConditions;
    consent->dialog = dialog;
    consent->loadingScreen = cover->gameObject();
    // The first launch plays the intro cut scene on the way to the splash (it marks itself seen).
    if (Prefs::GetInt("CutScene", 0) < 1 && SceneManager::Exists("IntroCutScene")) consent->SplashScreen = "IntroCutScene";
    // The handlers hold a plain pointer to the component, so the host must exist for as long as
    // the buttons can be clicked.
    OnClick(yes, [consent] { consent->Yes(); });
    OnClick(no, [consent] { consent->No(); });
    OnClick(privacy, [consent] { consent->openPrivacyPolicy(); });
    OnClick(terms, [consent] { consent->openTermPolicy(); });

    // Graphics quality: the player's choice when there is one, else the device's default.
    ConsentScript::ApplyQualityAtStart();

    // Must stay below the field assignments and click handlers, since this is where the component
    // comes to life.
    host->SetActive(true);
    // Puts the initial focus on YES, so keyboard and pad players have a starting point.
    yes->Select();
}

ORIN_SCENE("ConsentScene") { BuildConsentScene(); }

}  // namespace orin::content
