// The splash: the service objects start (remote switches, analytics, ads) while a bar fills,
// then the main menu loads.
#include "content/audio/music_tracks.h"
#include "content/frontend_widgets.h"
#include "content/service_objects.h"
#include "frontend/orin_splash_screen.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"

namespace orin::content {

void BuildSplashScene() {
    // The services come first, so their objects exist before the splash component wakes at the end
    // of this function.
    BuildServiceObjects();
    // The menu's theme is made in the background while the splash shows.
    AudioClip::FindReady(kMenuTheme);

    // The stage and camera give a 3D view behind the interface; the shade, at alpha 120 of 255
    // (about 47%), darkens it so the logo and text stand out.
    BuildStuntParkStage();
    GameObject* cam = BuildMenuCamera({14, 9, -14}, {-4, 3, 30}, 55);
    (void)cam;

    GameObject* canvas = ui::CreateCanvas("Canvas");
    Image* shade = ui::CreateImage(canvas, "Shade", nullptr, Color::RGB255(10, 16, 40, 120));
    ui::Stretch(shade->gameObject());
    shade->raycastTarget = false;
    // From here on canvas means the screen root. The shade was made before this and stays on the
    // outer canvas, while the logo, bar and texts go under the root.
    canvas = BuildScreenRoot(canvas);
    GameObject* logo = BuildLogo(canvas, 1.25f);
    ui::Place(logo, {0.5f, 0.5f}, {0, 70}, {700, 212});

    Image* fill = ui::CreateFillBar(canvas, "FillBar", Palette::orange, 0.0f, {760, 40});
    // CreateFillBar returns the inner fill, so its parent, the whole bar, is what has to be
    // placed.
    ui::Place(fill->gameObject()->parentObject(), {0.5f, 0}, {0, 120}, {760, 40});
    Text* percent = ui::CreateText(canvas, "Percentage", "0%", 32, Color::White(), TextAnchor::MiddleCenter,
                                   FontStyle::Bold, {200, 44});
    ui::Place(percent->gameObject(), {0.5f, 0}, {0, 66}, {200, 44});
    Text* loading = ui::CreateText(canvas, "LoadingLabel", "LOADING YOUR GARAGE...", 24, Color::RGB255(210, 220, 255),
                                   TextAnchor::MiddleCenter, FontStyle::Bold, {600, 40});
    ui::Place(loading->gameObject(), {0.5f, 0}, {0, 176}, {600, 40});

    GameObject* host = GameObject::Create("SplashScreen");
    // Inactive while the fields are set, so the splash can't wake without its next scene, wait
    // time, bar and text.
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
