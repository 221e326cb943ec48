/*
 * Lays out a car customising screen and connects it to two components on one host: the painter,
 * which puts decals on the car, and the handler, which receives the pages, toggles and exit
 * buttons. A card on the left holds three pages stacked in one place for colour, wheels and
 * decals. The sliders, UNDO and the spot buttons call the painter directly, while DONE, FACTORY
 * LOOK and CLEAR ALL DECALS go through the handler. Tabs, pages, toggles and pictures are passed
 * as lists matched by index, so the order in which they are built matters.
 */
#include "content/paint_shop_panel.h"

#include "content/frontend_widgets.h"
#include "content/vehicles/paint_shop_parts.h"
#include "frontend/confirm_dialog.h"
#include "frontend/customization/customization_handler.h"
#include "frontend/customization/texture_painter.h"
#include "frontend/orin_player_selection.h"
#include "frontend/screen_utils.h"
#include "frontend/showroom_turntable.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_builder.h"

namespace orin::content {

namespace {

// The inner width leaves a margin of 20 on each side of the card: 460 - 2 * 20 = 420. The grids
// below are worked out for exactly this width.
constexpr float kCardW = 460, kCardH = 560, kInner = 420;

// A choice with a picture ("Image") and a name under it.
Toggle* PictureChoice(GameObject* parent, const std::string& name, const std::string& label, ToggleGroup* group,
                      Vec2 size, float picture) {
    Toggle* t = ui::CreateTabToggle(parent, name, "", group, size);
    // Starts without a sprite. The name has to stay as it is, because the stock wheel's picture is
    // set by looking this child up.
    Image* img = ui::CreateImage(t->gameObject(), "Image", nullptr, Color::White(), {picture, picture});
    // Leaves 6 above the picture: a picture of 84 gets its centre 48 below the toggle's top, so
    // its upper edge is 6 below.
    ui::Place(img->gameObject(), {0.5f, 1}, {0, -(picture * 0.5f + 6)}, {picture, picture});
    img->raycastTarget = false;
    // The toggle is created with an empty text, and its own label is then turned into a small line
    // along the bottom edge. Long names shrink from 16 down to 11. Without a "Label" child the
    // choice has no name.
    if (Transform* l = t->gameObject()->transform().Find("Label")) {
        auto* text = l->gameObject()->GetComponent<Text>();
        text->text = label;
        text->fontSize = 16;
        text->resizeTextForBestFit = true;
        text->resizeTextMaxSize = 16;
        text->resizeTextMinSize = 11;
        ui::Place(l->gameObject(), {0.5f, 0}, {0, 14}, {size.x - 8, 22});
    }
    return t;
}

// y is the caption's centre measured from the parent's top, so it is negative. x is half the
// width, which puts the box's left end on the parent's left edge.
Text* Caption(GameObject* parent, const std::string& name, const std::string& text, float y) {
    Text* t = ui::CreateText(parent, name, text, 18, Color::RGB255(190, 200, 230), TextAnchor::MiddleLeft,
                             FontStyle::Bold, {kInner, 24});
    ui::Place(t->gameObject(), {0, 1}, {kInner * 0.5f, y}, {kInner, 24});
    return t;
}

// Takes the button's top left corner, with y negative going down, and converts it to the centre
// that Place expects. UNDO at {318, -310} with size {100, 40} is centred on {368, -330}, so its
// right edge is at 418 of 420.
Button* SmallButton(GameObject* parent, const std::string& name, const std::string& label, Color color, Vec2 at, Vec2 size) {
    Button* b = ui::CreateButton(parent, name, label, color, size);
    ui::Place(b->gameObject(), {0, 1}, {at.x + size.x * 0.5f, at.y - size.y * 0.5f}, size);
    if (Text* t = b->GetComponentInChildren<Text>(true)) {
        t->fontSize = 17;
        t->resizeTextForBestFit = true;
        t->resizeTextMaxSize = 17;
        t->resizeTextMinSize = 12;
    }
    return b;
}

}  // namespace

// Builds the widgets first and the handler last, because the handler needs pointers to nearly all
// of them. garage may be null; the shop then gets no confirm dialog.
CustomizationHandler* BuildPaintShop(GameObject* canvasRoot, GameObject* mainUi, Orin_PlayerSelection* garage,
                                     ShowroomTurntable* turntable, Camera* camera) {
    // The painter first, so the handler finds it when it starts.
    GameObject* painterHost = GameObject::Create("TexturePainter");
    auto* painter = painterHost->AddComponent<TexturePainter>();
    painter->sceneCamera = camera;

    GameObject* screen = BuildScreenRoot(canvasRoot, "PaintShop");
    // The mouse's brush: a ring the size of the next decal over the paint it points at.
    Image* cursor = ui::CreateImage(screen, "PaintCursor", Sprites::Ring(0.1f), Color::RGB255(255, 255, 255, 230), {80, 80});
    cursor->raycastTarget = false;
    cursor->gameObject()->SetActive(false);
    painter->bodyPaintCursor = cursor;
    // Top right, clear of the card on the left at every window shape.
    Text* title = BuildTitle(screen, "Title", "PAINT SHOP", 40, {320, 60});
    ui::Place(title->gameObject(), {1, 1}, {-40, -56}, {320, 60}, {1, 0.5f});
    title->alignment = TextAnchor::MiddleRight;
    Text* message = BuildMessageLine(screen, "InfoText", -120, 700, {1, 1}, -400);

    Image* card = ui::CreatePanel(screen, "Card", Color::RGB255(14, 20, 44, 225), {kCardW, kCardH}, 22);
    ui::Place(card->gameObject(), {0, 0.5f}, {24, 0}, {kCardW, kCardH}, {0, 0.5f});
    card->raycastTarget = true;  // taps on the card never reach the car behind it
    GameObject* c = card->gameObject();

    // Tabs.
    GameObject* tabs = ui::CreateObject(c, "Tabs", {kInner, 56});
    ui::Place(tabs, {0.5f, 1}, {0, -44}, {kInner, 56});
    auto* tabGroup = tabs->AddComponent<ToggleGroup>();
    const char* tabNames[3] = {"PAINT", "WHEELS", "DECALS"};
    std::vector<Ref<Toggle>> tabToggles;
    for (int i = 0; i < 3; ++i) {
        Toggle* t = ui::CreateTabToggle(tabs, std::string(tabNames[i]) + "Tab", tabNames[i], tabGroup, {134, 54});
        // The centres are 67, 210 and 353. With tabs 134 wide the row starts at 0 and ends at 420,
        // the full inner width.
        ui::Place(t->gameObject(), {0, 0.5f}, {67 + i * 143.0f, 0}, {134, 54});
        tabToggles.emplace_back(t);
    }

    // Pages share one rectangle. The height is 560 - 96 = 464 and the centre is 320 below the
    // card's top, so a page runs from 88 to 552, under the tabs, which end at 72.
    auto makePage = [&](const std::string& name) {
        GameObject* p = ui::CreateObject(c, name, {kInner, kCardH - 96});
        ui::Place(p, {0.5f, 1}, {0, -(96 + (kCardH - 96) * 0.5f) + 8}, {kInner, kCardH - 96});
        return p;
    };

    // PAINT: ready colours and the three sliders.
    GameObject* paintPage = makePage("PaintPage");
    Caption(paintPage, "ColorCaption", "BODY COLOUR", -12);
    std::vector<Color> swatches = {
        Color::RGB255(244, 81, 30),  Color::RGB255(230, 30, 45),  Color::RGB255(255, 196, 0),  Color::RGB255(46, 196, 90),
        Color::RGB255(24, 144, 222), Color::RGB255(120, 60, 220), Color::RGB255(236, 72, 153), Color::RGB255(20, 184, 166),
        Color::RGB255(245, 245, 245), Color::RGB255(140, 146, 158), Color::RGB255(30, 32, 38), Color::RGB255(120, 80, 40),
    };
    ColorPicker* picker = ui::CreateColorPicker(paintPage, "ColorPicker", kInner, swatches, 6);
    // The picker's height is read back from its own rectangle, so more swatches do not break the
    // layout. A height of 200 gives a centre at -134 and keeps the top at -34, just below the
    // caption.
    ui::Place(picker->gameObject(), {0.5f, 1}, {0, -34 - ui::Rt(picker->gameObject())->sizeDelta.y * 0.5f},
              ui::Rt(picker->gameObject())->sizeDelta);
    Text* yours = ui::CreateText(paintPage, "PreviewCaption", "YOUR COLOUR", 18, Color::RGB255(190, 200, 230),
                                 TextAnchor::MiddleLeft, FontStyle::Bold, {150, 36});
    ui::Place(yours->gameObject(), {0, 0}, {75, 34}, {150, 36});
    Image* preview = ui::CreatePanel(paintPage, "Preview", Color::White(), {kInner - 160, 36}, 12, false);
    // The bar is 260 wide and flush with the right edge. The caption takes the first 150, which
    // leaves a gap of 10.
    ui::Place(preview->gameObject(), {1, 0}, {-(kInner - 160) * 0.5f, 34}, {kInner - 160, 36});
    preview->raycastTarget = false;
    picker->preview = preview;

    // WHEELS: the car's own wheels, then every wheel model.
    GameObject* wheelPage = makePage("WheelsPage");
    Caption(wheelPage, "WheelCaption", "WHEELS", -12);
    auto* wheelGroup = wheelPage->AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> wheelToggles;
    const auto& wheels = WheelModels();
    // Runs one past the number of models because choice 0 is the stock wheel, so choice i stands
    // for model i - 1. Code that reads wheelToggles has to keep that shift.
    for (int i = 0; i <= static_cast<int>(wheels.size()); ++i) {
        std::string label = i == 0 ? "STOCK" : wheels[static_cast<size_t>(i - 1)].label;
        Toggle* t = PictureChoice(wheelPage, "Wheel" + std::to_string(i), label, wheelGroup, {128, 128}, 84);
        // Three columns centred on 64, 210 and 356 fill the 420 exactly. Rows are 140 apart and
        // the third ends at 442 of the page's 464, so the stock wheel and up to eight models fit.
        ui::Place(t->gameObject(), {0, 1}, {64 + (i % 3) * 146.0f, -(34 + 64 + (i / 3) * 140.0f)}, {128, 128});
        if (i == 0)
            if (Transform* img = t->gameObject()->transform().Find("Image"))
                img->gameObject()->GetComponent<Image>()->sprite = StockWheelPicture();
        wheelToggles.emplace_back(t);
    }

    // DECALS: pictures, where to put one without a pointer, size, turn, undo, clear.
    GameObject* decalPage = makePage("DecalsPage");
    Text* hint = Caption(decalPage, "DecalCaption", "PICK A DECAL, THEN TAP THE CAR", -12);
    hint->color = Palette::yellow;
    auto* decalGroup = decalPage->AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> decalToggles;
    std::vector<std::shared_ptr<Texture>> decalPictures;
    const auto& decals = Decals();
    for (size_t i = 0; i < decals.size(); ++i) {
        Toggle* t = PictureChoice(decalPage, "Decal" + std::to_string(i), decals[i].label, decalGroup, {96, 100}, 62);
        // Four columns, with rows 108 apart. The second row ends at 238, just above the caption at
        // 250, so eight decals fit before the grid runs into the stamp buttons.
        ui::Place(t->gameObject(), {0, 1}, {48 + static_cast<float>(i % 4) * 108, -(30 + 50 + static_cast<float>(i / 4) * 108)},
                  {96, 100});
        decalToggles.emplace_back(t);
        // Pushed together with the toggle, so one index means the same decal in both lists.
        decalPictures.push_back(decals[i].picture);
    }
    Caption(decalPage, "SpotCaption", "OR STAMP IT ON:", -250);
    struct SpotButton {
        const char* label;
        PaintSpot spot;
    };
    const SpotButton spots[7] = {{"BONNET", PaintSpot::Bonnet}, {"ROOF", PaintSpot::Roof}, {"BOOT", PaintSpot::Boot},
                                 {"NOSE", PaintSpot::Nose},     {"LEFT", PaintSpot::LeftDoor}, {"RIGHT", PaintSpot::RightDoor},
                                 {"TAIL", PaintSpot::Tail}};
    for (int i = 0; i < 7; ++i) {
        // Seven buttons in rows of four leave the eighth cell free: column 3 of row 1 is {318,
        // -310}, which is where UNDO goes.
        Button* b = SmallButton(decalPage, std::string("Spot") + spots[i].label, spots[i].label, Palette::navyLight,
                                {static_cast<float>(i % 4) * 106, -264 - static_cast<float>(i / 4) * 46}, {100, 40});
        // Copied out of the local array so that the callback holds its own value.
        PaintSpot spot = spots[i].spot;
        OnClick(b, [painter, message, spot] {
            if (!painter->StampAtSpot(spot))
                frontend::ShowMessage(message, "No paint there on this car: try another place", frontend::kMessageYellow, 2.0f);
        });
    }
    Button* undo = SmallButton(decalPage, "UndoButton", "UNDO", Palette::purple, {318, -310}, {100, 40});
    OnClick(undo, [painter] { painter->Undo(); });
    Caption(decalPage, "SizeCaption", "SIZE", -362);
    Slider* size = ui::CreateSlider(decalPage, "SizeSlider", 0.4f, 2.5f, 1.0f, {300, 34});
    // The slider runs from 120 to 420, leaving the first 120 for the caption on the same line.
    ui::Place(size->gameObject(), {0, 1}, {270, -362}, {300, 34});
    size->onValueChanged.AddListener([painter](float v) { painter->SetBrushSize(v); });
    Caption(decalPage, "TurnCaption", "TURN", -408);
    Slider* turn = ui::CreateSlider(decalPage, "TurnSlider", -180, 180, 0, {300, 34});
    ui::Place(turn->gameObject(), {0, 1}, {270, -408}, {300, 34});
    turn->onValueChanged.AddListener([painter](float v) { painter->SetLastDecalRotation(v); });
    // The painter gets the sliders themselves as well as their change events, so it can reach
    // their values from its side.
    painter->brushSizeSlider = size;
    painter->lastDecalRotationAdjuster = turn;
    Button* clear = SmallButton(decalPage, "ClearDecals", "CLEAR ALL DECALS", Palette::red, {0, -432}, {kInner, 34});

    // The way out: keep everything, or the factory look.
    Button* done = ui::CreateButton(screen, "DoneButton", "DONE", Palette::orange, {260, 90});
    // Pivoted on its lower right corner, so it spans 40 to 300 from the right edge. FACTORY LOOK
    // ends at 320, which leaves 20 between them. Both hang from the screen and so do not depend on
    // the open tab.
    ui::Place(done->gameObject(), {1, 0}, {-40, 50}, {260, 90}, {1, 0});
    Button* factory = ui::CreateButton(screen, "FactoryButton", "FACTORY LOOK", Palette::navyLight, {240, 70});
    ui::Place(factory->gameObject(), {1, 0}, {-320, 60}, {240, 70}, {1, 0});

    // Keys and pads stay in the shop while it is open; the garage's paging waits.
    auto* modal = screen->AddComponent<ModalPanel>();
    modal->firstSelected = done;

    screen->SetActive(false);
    // The handler sits on the painter's host and not on the screen, so hiding the screen does not
    // switch it off.
    auto* shop = painterHost->AddComponent<CustomizationHandler>();
    shop->playerSelectionScript = garage;
    shop->colorPicker = picker;
    shop->mainUiPanel = mainUi;
    shop->panel = screen;
    shop->texturePainterTools = decalPage;
    // Same order as pageTabs: paint, wheels, decals. A new page has to take the same place in both
    // lists. The decal page is also passed alone as the painter's tools.
    shop->pages = {paintPage, wheelPage, decalPage};
    shop->pageTabs = tabToggles;
    shop->decalButtons = decalToggles;
    shop->decalImages = decalPictures;
    shop->wheelChangeButtons = wheelToggles;
    shop->firstSelected = done;
    shop->messageText = message;
    shop->confirm = garage ? garage->purchaseConfirm.get() : nullptr;
    shop->turntable = turntable;
    // These three callbacks are connected last because they capture the handler, which did not
    // exist when the buttons were made.
    OnClick(done, [shop] { shop->Done(); });
    OnClick(factory, [shop] { shop->AskFactoryLook(); });
    OnClick(clear, [shop] { shop->ClearDecals(); });
    return shop;
}

}  // namespace orin::content
