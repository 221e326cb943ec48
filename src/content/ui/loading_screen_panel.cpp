/*
 * Assembles the loading cover from plain UI objects, back to front: backdrop, band, road dashes,
 * title, progress bar and texts. Everything hangs off the backdrop object, so switching that one
 * object on or off shows or hides the whole cover. The LoadingScreen component goes on the same
 * object and receives the fill image, the percentage and the tip, the parts that change while
 * loading.
 */
#include "content/ui/loading_screen_panel.h"

#include "platform/engine/engine.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "stunt/loading_screen.h"

namespace orin {

LoadingScreen* BuildLoadingScreen(GameObject* parent, const std::string& name) {
    const auto& th = ui::DefaultTheme();
    // The backdrop swallows every tap: nothing under the cover may be pressed while it loads.
    Image* back = ui::CreateImage(parent, name, Sprites::White(), Color::RGB255(16, 22, 42), {1280, 720});
    ui::Stretch(back->gameObject());
    GameObject* root = back->gameObject();
    root->AddComponent<ModalPanel>();  // and no key or pad press reaches the screen beneath

    // A lighter band across the middle and a road stripe give the cover some depth.
    Image* band = ui::CreateImage(root, "Band", Sprites::Gradient(), Color::RGB255(38, 66, 122, 200), {1280, 420});
    // The insets of 150 above and below leave 420 of a 720-high screen, the height the band was
    // created with.
    ui::Stretch(band->gameObject(), 0, 150, 0, 150);
    band->raycastTarget = false;
    for (int i = 0; i < 9; ++i) {
        Image* dash = ui::CreateImage(root, "Stripe", Sprites::RoundedRect(6), th.accent.WithAlpha(0.55f), {90, 12});
        // Nine dashes, 140 apart and 90 wide, run from -560 to 560 with gaps of 50, centred on the
        // screen.
        ui::Place(dash->gameObject(), {0.5f, 0.5f}, {-560.0f + 140.0f * static_cast<float>(i), -40}, {90, 12});
        dash->raycastTarget = false;
    }

    Text* title = ui::CreateText(root, "Title", "ORIN <color=#FFC629>STUNTS</color>", 84, Color::White(),
                                 TextAnchor::MiddleCenter, FontStyle::Bold, {900, 110});
    ui::Place(title->gameObject(), {0.5f, 0.5f}, {0, 90}, {900, 110});
    title->raycastTarget = false;
    auto* o = title->gameObject()->AddComponent<Outline>();
    o->effectColor = {0.02f, 0.03f, 0.1f, 0.9f};
    o->effectDistance = {3, -3};

    Text* loading = ui::CreateText(root, "LoadingLabel", "LOADING", 30, th.textMuted, TextAnchor::MiddleLeft,
                                   FontStyle::Bold, {300, 40});
    ui::Place(loading->gameObject(), {0.5f, 0}, {-340, 150}, {300, 40});
    loading->raycastTarget = false;

    Image* fill = ui::CreateFillBar(root, "FillBar", th.primary, 0, {820, 34});
    // CreateFillBar returns the inner fill, so it is the parent, the bar itself, that has to be
    // placed.
    ui::Place(fill->gameObject()->parentObject(), {0.5f, 0}, {0, 112}, {820, 34});

    Text* pct = ui::CreateText(root, "Percentage", "0%", 30, Color::White(), TextAnchor::MiddleRight,
                               FontStyle::Bold, {200, 40});
    ui::Place(pct->gameObject(), {0.5f, 0}, {310, 150}, {200, 40});
    pct->raycastTarget = false;

    Text* tip = ui::CreateText(root, "Tip", "", 26, th.text, TextAnchor::MiddleCenter, FontStyle::Normal, {1000, 70});
    ui::Place(tip->gameObject(), {0.5f, 0}, {0, 56}, {1000, 70});
    tip->raycastTarget = false;

    auto* ls = root->AddComponent<LoadingScreen>();
    ls->FillBar = fill;
    ls->pecentageText = pct;
    ls->tipTextOnLoading = tip;
    // Hidden only once fully wired; a caller wanting the cover up at once activates it, as the
    // stunt screen does with its preparation cover.
    root->SetActive(false);
    return ls;
}

}  // namespace orin
