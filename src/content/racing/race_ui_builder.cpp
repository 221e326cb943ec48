/*
 * Builds the race's whole interface in code: the driving HUD, the dialogs, the replay bar, the
 * reward offer and the loading screen. BuildRaceScreens makes the canvas and one stretched screen,
 * then calls a builder per panel, and each builder stores its widgets in the given RaceUI, through
 * which they are filled and shown later. Control flows back through button handlers, which look up
 * the race singletons when clicked and check them for null. RaceKeys presses the same buttons from
 * keyboard and pad, finding some by object name, so those names are part of the contract.
 * EnsureRaceMarkerTemplates stands apart and registers the prefabs for the markers over the cars.
 */
#include "content/racing/race_ui_builder.h"

#include "content/ui/control_hints_panel.h"
#include "content/ui/level_ui_kit.h"

#include <functional>

#include "content/racing/racing_scene.h"
#include "content/ui/loading_screen_panel.h"
#include "content/ui/stunt_ui.h"
#include "core/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/templates.h"
#include "platform/racing/race_camera_manager.h"
#include "platform/racing/racer_tags.h"
#include "platform/racing/replay_recorder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "racing/race_manager.h"
#include "racing/race_ui.h"
#include "racing/racing_game_controller.h"
#include "services/ad_safe_area.h"
#include "stunt/loading_screen.h"
#include "stunt/speed_indicator.h"

namespace orin {

namespace {

using ui::CreateText;
using ui::Place;

using level_ui::kGold;
using level_ui::Label;
using level_ui::OnClick;
using level_ui::Outlined;

const Color kSilver = Color::RGB255(200, 210, 225);
const Color kBronze = Color::RGB255(205, 127, 50);

// Race dialogs have a slimmer band and leave key handling to the race screen (RaceKeys).
GameObject* Modal(GameObject* canvas, const std::string& name, Vec2 size, GameObject** cardOut) {
    return level_ui::ModalLayer(canvas, name, size, cardOut, {.bandHeight = 84, .keepFocus = false});
}

Button* ActionButton(GameObject* parent, const std::string& name, const std::string& label, Color c, Vec2 anchor, Vec2 pos,
                     Vec2 size = {190, 68}) {
    return level_ui::ActionButton(parent, name, label, c, anchor, pos, size);
}

// Backing plate for HUD readouts: the theme's panel colour with its alpha replaced, so the track
// shows through by the chosen amount.
Image* Box(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, float alpha = 0.85f) {
    Color c = ui::DefaultTheme().panel;
    c.a = alpha;
    Image* b = ui::CreatePanel(parent, name, c, size, 18, false);
    Place(b->gameObject(), anchor, pos, size);
    // The plates are display only and must not take touches meant for the controls around or under
    // them.
    b->raycastTarget = false;
    return b;
}

// A row of a table: each column a label at an x offset.
struct Column {
    // Serves twice: as the label's object name and as the key TableRow compares to decide which
    // RacerInfoUI field receives the label.
    const char* name;
    // x is the column's left edge, measured from the left edge of the row, not its centre.
    float x, width;
    TextAnchor align;
};

// Makes one table line and returns its labels, empty, for the caller to store or fill. A column
// left out of `cols` leaves its RacerInfoUI field as default-constructed: the starting grid has no
// BestLap or Total, so code that fills those rows must not count on them.
RacerInfoUI TableRow(GameObject* parent, const std::string& name, float y, float width, const std::vector<Column>& cols, int size,
                     Color tint) {
    Image* row = ui::CreateImage(parent, name, Sprites::RoundedRect(12), tint, {width, 36});
    Place(row->gameObject(), {0.5f, 1}, {0, y}, {width, 36});
    row->raycastTarget = false;
    RacerInfoUI info;
    for (const Column& c : cols) {
        // Labels are placed by their centre, hence the half width: the results' Name column with x
        // 70 and width 290 is centred at 215 and ends at 360, ten short of Vehicle at 370.
        Text* t = Label(row->gameObject(), c.name, "", size, Color::White(), {0, 0.5f}, {c.x + c.width * 0.5f, 0}, {c.width, 34}, c.align);
        // Long names shrink to fit the column, down to size 12, instead of running into the next
        // one.
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 12;
        t->resizeTextMaxSize = size;
        // Matching is by exact text, so renaming a column in one of the callers' lists silently
        // disconnects it from its field; a new name needs a branch here.
        std::string n = c.name;
        if (n == "Position") info.position = t;
        else if (n == "Name") info.name = t;
        else if (n == "Vehicle") info.vehicleName = t;
        else if (n == "BestLap") info.bestLapTime = t;
        else if (n == "Total") info.totalTime = t;
    }
    return info;
}

// Read at the moment of use, so the button handlers keep no pointer to a manager. Either can be
// null, and callers check before using the result.
RaceManager* RM() { return RaceManager::instance; }
RacingGameController* RC() { return RacingGameController::instance; }

// The race's panels by keyboard and pad (the arrows steer, so the screen's buttons are not
// walked by them): Enter, Space or the pad's A starts the race from the grid and takes the
// results' next step (NEXT after a win, RETRY otherwise); Escape or the pad's B leaves a
// finished race for the menu. Pausing is the car's own key (Escape, P, Start).
class RaceKeys : public Component {
public:
    void Update() override {
        RaceManager* rm = RM();
        RaceUI* ui = RaceUI::instance;
        // Without a manager or a race UI there is nothing to act on, and during loading key
        // presses are dropped so that they can't start or leave a race early.
        if (!rm || !ui || ui->loading) return;
        bool go = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) || Input::GetGamepadButtonDown(GamepadButton::A);
        bool back = Input::GetKeyDown(Key::Escape) || Input::GetGamepadButtonDown(GamepadButton::B);
        using State = RaceManager::RaceState;
        // States not listed take no keys here, so Enter or Space does nothing while the cars are
        // racing.
        switch (rm->_raceState) {
            case State::StartingGrid:
                // A second press while the countdown is running must not start it again, and there
                // has to be a player car on the grid before it can begin.
                if (go && !rm->startCountdown && rm->GetSpawnedPlayer()) ui->StartCountDown(rm->countdownDelay);
                break;
            case State::Complete:
            case State::KnockedOut: {
                // Each end state has its own panel, and the keys work only while that panel is
                // really on screen. If it is hidden, a press does nothing instead of pressing an
                // unseen button.
                GameObject* panel = rm->_raceState == State::Complete ? ui->raceCompletePanel.get() : ui->failRacePanel.get();
                if (!panel || !panel->activeInHierarchy()) break;
                if (go) {
                    Button* b = nullptr;
                    // NEXT is a child of the results card, so being active in the hierarchy means
                    // that card is up and the button is offered. Otherwise the press falls to the
                    // RETRY of the panel in question; both end panels name theirs RetryBtn, which
                    // lets one path serve both.
                    if (ui->nextBtn && ui->nextBtn->activeInHierarchy()) b = ui->nextBtn->GetComponent<Button>();
                    else if (Transform* r = panel->transform().Find("Card/RetryBtn")) b = r->gameObject()->GetComponent<Button>();
                    // Goes through the button's own click event, so a key and a tap run the same
                    // handler.
                    if (b) b->onClick.Invoke();
                } else if (back) {
                    // Reached only when no "go" key came down in the same frame, so moving on wins
                    // over leaving if both are pressed at once.
                    if (Transform* h = panel->transform().Find("Card/HomeBtn"))
                        if (Button* b = h->gameObject()->GetComponent<Button>()) b->onClick.Invoke();
                }
                break;
            }
            default: break;
        }
    }
};

// Creates two countdown displays under the race panel: a row of three lights, and the badges for
// three, two, one and go with a text over them. Everything starts hidden or empty, and the
// references go into RaceUI for whoever runs the countdown.
void Countdown(GameObject* parent, RaceUI& ui) {
    GameObject* lights = ui::CreateObject(parent, "RacingLights", {360, 120});
    Place(lights, {0.5f, 1}, {0, -110}, {360, 120});
    const Color on[3] = {Color::RGB255(255, 50, 50), Color::RGB255(255, 200, 30), Color::RGB255(40, 230, 90)};
    const char* names[3] = {"RedLight", "YellowLight", "GreenLight"};
    for (int i = 0; i < 3; ++i) {
        Image* housing = ui::CreateImage(lights, std::string(names[i]) + "Housing", Sprites::RoundedRect(22), Color::RGB255(20, 22, 30, 235), {104, 104});
        // The index is shifted to -1, 0, 1, giving centres at -112, 0 and 112; housings 104 wide
        // then leave a gap of 8.
        Place(housing->gameObject(), {0.5f, 0.5f}, {(static_cast<float>(i) - 1.0f) * 112.0f, 0}, {104, 104});
        // The dim disc is always there as the unlit lamp. The bright one of the same size is added
        // after it and starts inactive, so lighting a lamp is just activating that object.
        Image* dim = ui::CreateImage(housing->gameObject(), "Dim", Sprites::Circle(), ui::Shade(on[i], 0.3f), {80, 80});
        Place(dim->gameObject(), {0.5f, 0.5f}, {0, 0}, {80, 80});
        Image* lamp = ui::CreateImage(housing->gameObject(), names[i], Sprites::Circle(), on[i], {80, 80});
        Place(lamp->gameObject(), {0.5f, 0.5f}, {0, 0}, {80, 80});
        lamp->gameObject()->SetActive(false);
        if (i == 0) ui.racingUI.redLight = lamp->gameObject();
        if (i == 1) ui.racingUI.yellowLight = lamp->gameObject();
        if (i == 2) ui.racingUI.greenLight = lamp->gameObject();
    }
    // Hides the whole row, housings included. Activating a lamp therefore shows nothing until the
    // row itself is active too.
    lights->SetActive(false);
    ui.racingUI.racingLights = lights;
    const char* imgNames[4] = {"ThreeImage", "TwoImage", "OneImage", "GoImage"};
    Ref<GameObject>* slots[4] = {&ui._Three, &ui._Two, &ui._One, &ui._Go};
    for (int i = 0; i < 4; ++i) {
        // The numerals reuse the lamp colours, so three is red, two yellow and one green. `on` has
        // only three entries, so the fourth badge must take its own colour and not index it.
        Color c = i == 3 ? Color::RGB255(40, 200, 90) : on[i];
        Image* badge = ui::CreateImage(parent, imgNames[i], Sprites::Circle(), ui::Shade(c, 0.92f), {150, 150});
        // All four badges share this spot, so only one should be active at a time.
        Place(badge->gameObject(), {0.5f, 1}, {0, -260}, {150, 150});
        badge->raycastTarget = false;
        badge->gameObject()->SetActive(false);
        *slots[i] = badge->gameObject();
    }
    // Placed at the badges' centre and created after them, so the numeral is drawn on top of
    // whichever badge is active.
    Text* text = Outlined(Label(parent, "CountDownText", "", 84, Color::White(), {0.5f, 1}, {0, -260}, {320, 120}));
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 84;
    ui.racingUI.countdown = text;
}

// Builds everything seen while driving. `rows` sets how many lines the live standings get; the
// other readouts have fixed places.
void RacePanel(GameObject* screen, RaceUI& ui, int rows) {
    const auto& th = ui::DefaultTheme();
    GameObject* panel = ui::CreateObject(screen, "RacePanel", {1280, 720});
    ui::Stretch(panel);
    ui.racePanel = panel;

    DrivingControls* controls = DrivingControls::Create(panel);
    ui.mobileControls = controls->gameObject();

    Button* pause = ui::CreateIconButton(panel, "PauseBtn", Sprites::Pause(), th.secondary, 72);
    Place(pause->gameObject(), {0, 1}, {56, -54}, {72, 72});
    // The same call serves the pause dialog's RESUME, so pausing and resuming go through one
    // toggle.
    OnClick(pause, [] { if (RaceUI::instance) RaceUI::instance->PauseResume(); });

    // Place and lap.
    Image* pos = Box(panel, "PositionSlot", {0, 1}, {200, -54}, {190, 72});
    // The plate is handed over along with its text, since emptying the text alone would leave an
    // empty box on screen. The lap and time slots follow the same pattern.
    ui.racingUI.positionSlot = pos->gameObject();
    ui.racingUI.rank = Label(pos->gameObject(), "Rank", "Pos -/-", 36, Color::White(), {0.5f, 0.5f}, {0, 0}, {180, 64});
    Image* lap = Box(panel, "LapSlot", {0, 1}, {390, -54}, {170, 72});
    ui.racingUI.lapSlot = lap->gameObject();
    ui.racingUI.lap = Label(lap->gameObject(), "Lap", "Lap 1/1", 32, Color::White(), {0.5f, 0.5f}, {0, 0}, {160, 64});
    ui.racingUI.lap->resizeTextForBestFit = true;
    ui.racingUI.lap->resizeTextMaxSize = 32;

    // Times at the top right.
    Image* times = Box(panel, "TimeSlot", {1, 1}, {-150, -92}, {270, 150});
    ui.racingUI.timeSlot = times->gameObject();
    // Captures by reference, which is fine because it is used only within this function. The y
    // values count down from the top edge of the time box.
    auto line = [&](const char* name, float y, int size, Color c) {
        Text* t = Label(times->gameObject(), name, "", size, c, {0.5f, 1}, {0, y}, {250, 32}, TextAnchor::MiddleLeft);
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 12;
        t->resizeTextMaxSize = size;
        return t;
    };
    ui.racingUI.currentLapTime = line("CurrentLapTime", -24, 26, Color::White());
    ui.racingUI.previousLapTime = line("PreviousLapTime", -58, 22, th.textMuted);
    ui.racingUI.bestLapTime = line("BestLapTime", -88, 22, kGold);
    ui.racingUI.totalTime = line("TotalTime", -120, 22, Color::White());

    // Live standings down the left side.
    GameObject* standings = ui::CreateObject(panel, "Standings", {250, 40.0f * static_cast<float>(rows)});
    // The centre moves down by half the height, which keeps the top edge at -110 for any row
    // count: with 4 rows the list is 160 high, centred at -190, and -190 + 80 = -110.
    Place(standings, {0, 1}, {135, -110.0f - 20.0f * static_cast<float>(rows)}, {250, 40.0f * static_cast<float>(rows)});
    for (int r = 0; r < rows; ++r) {
        Image* row = ui::CreateImage(standings, "Row" + std::to_string(r + 1), Sprites::RoundedRect(12), Color::RGB255(20, 26, 48, 190), {240, 34});
        // Rows are 38 apart and 34 high, which leaves a gap of 4: the first is centred at -20, the
        // second at -58.
        Place(row->gameObject(), {0.5f, 1}, {0, -20.0f - 38.0f * static_cast<float>(r)}, {240, 34});
        row->raycastTarget = false;
        RacerInfoUI info;
        info.position = Label(row->gameObject(), "Position", std::to_string(r + 1), 22, Color::White(), {0, 0.5f}, {22, 0}, {36, 30});
        info.name = Label(row->gameObject(), "Name", "", 20, Color::White(), {0, 0.5f}, {136, 0}, {190, 30}, TextAnchor::MiddleLeft);
        info.name->resizeTextForBestFit = true;
        info.name->resizeTextMinSize = 12;
        info.name->resizeTextMaxSize = 20;
        // Position in this list is the place in the race: index 0 is the row labelled 1. Rows are
        // appended here, as in the grid and results lists, so the RaceUI should come in with these
        // lists empty.
        ui.racingUI.inRaceStandings.push_back(info);
    }

    // Messages, wrong way, finished.
    ui.racingUI.raceInfo = Outlined(Label(panel, "RaceInfo", "", 34, Color::White(), {0.5f, 1}, {0, -200}, {760, 50}));
    Image* wrongImg = ui::CreateImage(panel, "WrongWayImage", Sprites::RoundedRect(20), Color::RGB255(220, 40, 50, 220), {420, 84});
    Place(wrongImg->gameObject(), {0.5f, 0.5f}, {0, 120}, {420, 84});
    wrongImg->raycastTarget = false;
    // Switches off the image component, not its object, so it has to be shown by enabling the
    // component again; activating the object would have no effect.
    wrongImg->SetEnabled(false);
    ui.racingUI.wrongwayImage = wrongImg;
    // A sibling of the red plate, not its child, so the two are shown and cleared separately. It
    // stays invisible at first because its text is empty.
    ui.racingUI.wrongwayText = Outlined(Label(panel, "WrongWayText", "", 48, Color::White(), {0.5f, 0.5f}, {0, 120}, {420, 80}));
    ui.racingUI.finishedText = Outlined(Label(panel, "FinishedText", "", 72, kGold, {0.5f, 0.5f}, {0, 60}, {900, 100}));

    Countdown(panel, ui);

    // Speed over the pedals' side.
    Image* speedBox = Box(panel, "Speedometer", {0.5f, 0}, {0, 52}, {190, 64}, 0.8f);
    // Laid out large and scaled down by 0.34: the size 130 digits come out at about 44 and the
    // size 80 unit at about 27. The 540 by 168 rectangle becomes roughly 184 by 57, which fits the
    // 190 by 64 plate.
    Text* speed = Label(speedBox->gameObject(), "KMH Label", "0 <size=80>kmph</size>", 130, Color::White(), {0.5f, 0.5f}, {0, 0}, {540, 168});
    speed->transform().SetLocalScale({0.34f, 0.34f, 1});
    speed->gameObject()->AddComponent<SpeedIndicator>()->textComponent = speed;

    // Drift display at the top, between the lap and the times.
    Image* drift = Box(panel, "DriftPanel", {0.5f, 1}, {0, -62}, {300, 104});
    ui.driftUI.driftPanel = drift->gameObject();
    ui.driftUI.totalDriftPoints = Label(drift->gameObject(), "TotalDriftPoints", "0 Pts", 34, Color::White(), {0.5f, 1}, {0, -24}, {290, 40});
    ui.driftUI.currentDriftPoints = Label(drift->gameObject(), "CurrentDriftPoints", "", 24, Color::RGB255(120, 240, 140), {0.5f, 1}, {-30, -60}, {220, 30});
    ui.driftUI.driftMultiplier = Label(drift->gameObject(), "DriftMultiplier", "", 26, kGold, {0.5f, 1}, {110, -60}, {70, 30});
    // Hangs on the race panel and not on the drift box, so hiding that box does not clear it; its
    // text has to be emptied on its own.
    ui.driftUI.driftStatus = Outlined(Label(panel, "DriftStatus", "", 40, Color::White(), {0.5f, 1}, {0, -150}, {600, 50}));
    GameObject* medals = ui::CreateObject(drift->gameObject(), "Medals", {300, 26});
    Place(medals, {0.5f, 0}, {0, 16}, {300, 26});
    const Color mc[3] = {kGold, kSilver, kBronze};
    Ref<Text>* mt[3] = {&ui.driftUI.goldPoints, &ui.driftUI.silverPoints, &ui.driftUI.bronzePoints};
    const char* mn[3] = {"GoldPoints", "SilverPoints", "BronzePoints"};
    for (int i = 0; i < 3; ++i) {
        // Dots sit at -135, -39 and 57. Each label is 72 wide and centred 44 to the right of its
        // dot, so it starts at the dot's edge and ends 8 before the next dot.
        float x = -135.0f + 96.0f * static_cast<float>(i);
        Image* dot = ui::CreateImage(medals, std::string(mn[i]) + "Medal", Sprites::Circle(), mc[i], {16, 16});
        Place(dot->gameObject(), {0.5f, 0.5f}, {x, 0}, {16, 16});
        *mt[i] = Label(medals, mn[i], "", 17, mc[i], {0.5f, 0.5f}, {x + 44, 0}, {72, 24}, TextAnchor::MiddleLeft);
    }
    // Hidden until a race that scores drifting turns it on.
    drift->gameObject()->SetActive(false);
}

void StartingGrid(GameObject* screen, RaceUI& ui, int rows) {
    const auto& th = ui::DefaultTheme();
    GameObject* card = nullptr;
    // The card grows by 40 per racer, the same step as the rows below, so the distance from the
    // last row to the START RACE button stays the same for any grid size.
    float h = 170.0f + 40.0f * static_cast<float>(rows);
    GameObject* layer = Modal(screen, "StartingGridPanel", {700, h}, &card);
    // Replaces the dialog's backdrop with a light 25% black, so the cars on the grid stay visible
    // behind the card. This relies on the modal layer carrying an Image.
    layer->GetComponent<Image>()->color = Color{0, 0, 0, 0.25f};
    Outlined(Label(card, "Title", "STARTING GRID", 40, Color::White(), {0.5f, 1}, {0, -42}, {640, 60}));
    std::vector<Column> cols = {{"Position", 20, 50, TextAnchor::MiddleCenter}, {"Name", 80, 280, TextAnchor::MiddleLeft}, {"Vehicle", 370, 240, TextAnchor::MiddleLeft}};
    for (int r = 0; r < rows; ++r)
        ui.startingGrid.push_back(TableRow(card, "GridRow" + std::to_string(r + 1), -108.0f - 40.0f * static_cast<float>(r), 640, cols, 22,
                                           ui::Shade(th.panel, 0.75f)));
    Button* start = ActionButton(card, "StartRaceBtn", "START RACE", th.success, {0.5f, 0}, {0, 50}, {280, 70});
    OnClick(start, [] {
        // Starts the countdown with the manager's own delay, exactly as RaceKeys does for Enter,
        // so both ways behave alike.
        if (RaceUI::instance && RM()) RaceUI::instance->StartCountDown(RM()->countdownDelay);
    });
    ui.startingGridPanel = layer;
}

void PausePanel(GameObject* screen, RaceUI& ui) {
    const auto& th = ui::DefaultTheme();
    GameObject* card = nullptr;
    GameObject* layer = Modal(screen, "PausePanel", {500, 440}, &card);
    Outlined(Label(card, "Title", "PAUSED", 46, Color::White(), {0.5f, 1}, {0, -42}, {460, 60}));
    Button* resume = ActionButton(card, "ResumeBtn", "RESUME", th.success, {0.5f, 1}, {0, -150}, {300, 76});
    Button* retry = ActionButton(card, "RestartBtn", "RESTART", th.primary, {0.5f, 1}, {0, -244}, {300, 76});
    Button* home = ActionButton(card, "HomeBtn", "HOME", th.secondary, {0.5f, 1}, {0, -338}, {300, 76});
    OnClick(resume, [] { if (RaceUI::instance) RaceUI::instance->PauseResume(); });
    // The restart and home handlers of all three dialogs share this order: the game controller is
    // told first, then RaceUI acts. Each check stands alone, so a missing controller does not stop
    // the UI from restarting or leaving.
    OnClick(retry, [] {
        if (RC()) RC()->RetryLevel();
        if (RaceUI::instance) RaceUI::instance->Restart();
    });
    OnClick(home, [] {
        if (RC()) RC()->MainMenu();
        if (RaceUI::instance) RaceUI::instance->Exit();
    });
    ui.pausePanel = layer;
}

// Dialog for a lost race. The title and reason are stored as references because the same panel can
// report different causes; the title shown here is only the starting text.
void FailPanel(GameObject* screen, RaceUI& ui) {
    const auto& th = ui::DefaultTheme();
    GameObject* card = nullptr;
    GameObject* layer = Modal(screen, "KnockOutPanel", {620, 360}, &card);
    ui.failTitle = Outlined(Label(card, "FailTitle", "KNOCKED OUT", 46, Color::RGB255(255, 110, 100), {0.5f, 1}, {0, -42}, {580, 60}));
    ui.failReason = Label(card, "FailReason", "", 28, Color::White(), {0.5f, 1}, {0, -130}, {560, 44}, TextAnchor::MiddleCenter, FontStyle::Normal);
    Image* coins = ui::CreateImage(card, "CoinIcon", Sprites::Coin(), kGold, {44, 44});
    Place(coins->gameObject(), {0.5f, 1}, {-90, -205}, {44, 44});
    Label(card, "CoinsLabel", "Coins", 26, th.textMuted, {0.5f, 1}, {-10, -205}, {100, 40}, TextAnchor::MiddleLeft);
    ui.failTotalCoins = Label(card, "FailTotalCoins", "0", 32, Color::White(), {0.5f, 1}, {110, -205}, {160, 44}, TextAnchor::MiddleLeft);
    // RaceKeys looks up RetryBtn and HomeBtn by name under the card, here and in the results, so
    // renaming them would cut off the keyboard and pad.
    Button* retry = ActionButton(card, "RetryBtn", "RETRY", th.primary, {0.5f, 0}, {110, 56});
    Button* home = ActionButton(card, "HomeBtn", "HOME", th.secondary, {0.5f, 0}, {-110, 56});
    OnClick(retry, [] {
        if (RC()) RC()->RetryLevel();
        if (RaceUI::instance) RaceUI::instance->Restart();
    });
    OnClick(home, [] {
        if (RC()) RC()->MainMenu();
        if (RaceUI::instance) RaceUI::instance->Exit();
    });
    ui.failRacePanel = layer;
}

void ResultsPanel(GameObject* screen, RaceUI& ui, int rows, const std::function<void()>& next, const std::function<void()>& replay) {
    const auto& th = ui::DefaultTheme();
    GameObject* card = nullptr;
    // Room for the header is the extra row. The height is capped where it is used, to stay inside
    // the 720 high layout: 8 racers give 602, while 10 would give 678 and are held at 660.
    float h = 260.0f + 38.0f * static_cast<float>(rows + 1);
    GameObject* layer = Modal(screen, "RaceCompletePanel", {980, std::min(h, 660.0f)}, &card);
    ui.playerRankText = Outlined(Label(card, "PlayerRank", "1", 60, kGold, {0.5f, 1}, {-250, -44}, {80, 70}, TextAnchor::MiddleRight));
    ui.playerRankPostfixText = Label(card, "PlayerRankPostfix", "st", 30, kGold, {0.5f, 1}, {-190, -34}, {50, 40}, TextAnchor::MiddleLeft);
    Outlined(Label(card, "Title", "RACE RESULTS", 42, Color::White(), {0.5f, 1}, {60, -42}, {500, 60}));
    std::vector<Column> cols = {{"Position", 10, 50, TextAnchor::MiddleCenter}, {"Name", 70, 290, TextAnchor::MiddleLeft},
                                {"Vehicle", 370, 190, TextAnchor::MiddleLeft}, {"BestLap", 570, 150, TextAnchor::MiddleCenter},
                                {"Total", 730, 190, TextAnchor::MiddleCenter}};
    // Built with the same columns as the result rows so the captions line up, and with a
    // transparent tint so no strip is drawn. It is not added to raceResults, whose index 0 must be
    // the first racer.
    RacerInfoUI header = TableRow(card, "Header", -104, 920, cols, 20, Color{0, 0, 0, 0});
    header.position->text = "#";
    header.name->text = "RACER";
    header.vehicleName->text = "CAR";
    header.bestLapTime->text = "BEST LAP";
    header.totalTime->text = "TIME";
    for (Ref<Text>* t : {&header.position, &header.name, &header.vehicleName, &header.bestLapTime, &header.totalTime}) (*t)->color = th.textMuted;
    // Starts 38 below the header and keeps that step. The first row is always the winner's and
    // gets the gold tint.
    for (int r = 0; r < rows; ++r)
        ui.raceResults.push_back(TableRow(card, "ResultRow" + std::to_string(r + 1), -142.0f - 38.0f * static_cast<float>(r), 920, cols, 22,
                                          r == 0 ? ui::Shade(kGold, 0.45f) : ui::Shade(th.panel, 0.75f)));
    // Reward.
    GameObject* reward = ui::CreateObject(card, "Reward", {420, 50});
    Place(reward, {0.5f, 0}, {0, 130}, {420, 50});
    Image* coin = ui::CreateImage(reward, "CoinIcon", Sprites::Coin(), kGold, {40, 40});
    Place(coin->gameObject(), {0.5f, 0.5f}, {-110, 0}, {40, 40});
    Label(reward, "RewardLabel", "Reward", 24, th.textMuted, {0.5f, 0.5f}, {-30, 0}, {110, 40}, TextAnchor::MiddleLeft);
    ui.rewardTexts.rewardCurrency = Label(reward, "RewardCurrency", "", 30, kGold, {0.5f, 0.5f}, {110, 0}, {160, 44}, TextAnchor::MiddleLeft);
    ui.rewardTexts.rewardTrack = Label(card, "RewardTrack", "", 22, Color::RGB255(140, 230, 160), {0.5f, 0}, {0, 100}, {600, 30});

    // Drift results in the same card, over the table's place.
    Image* drift = ui::CreatePanel(card, "DriftResultsPanel", ui::Shade(th.panel, 0.9f), {900, std::min(h, 660.0f) - 300}, 20, false);
    // The centre is pushed down by half the height so the top edge stays at -100, just under the
    // title. With 8 racers the panel is 302 high and centred at -251, and 200 remain below it for
    // the reward and the buttons.
    Place(drift->gameObject(), {0.5f, 1}, {0, -100.0f - (std::min(h, 660.0f) - 300) * 0.5f}, {900, std::min(h, 660.0f) - 300});
    ui.driftResultsPanel = drift->gameObject();
    auto dline = [&](const char* name, float y) {
        return Label(drift->gameObject(), name, "", 30, Color::White(), {0.5f, 1}, {-80, y}, {560, 44}, TextAnchor::MiddleLeft);
    };
    ui.driftResults.totalPoints = dline("TotalPoints", -40);
    ui.driftResults.driftRaceTime = dline("DriftRaceTime", -90);
    ui.driftResults.bestDrift = dline("BestDrift", -140);
    ui.driftResults.longestDrift = dline("LongestDrift", -190);
    const Color mc[3] = {kGold, kSilver, kBronze};
    Ref<Image>* medals[3] = {&ui.driftResults.gold, &ui.driftResults.silver, &ui.driftResults.bronze};
    const char* names[3] = {"Gold", "Silver", "Bronze"};
    // The three medals are stacked in the same corner and start inactive, so the one that was won
    // is simply activated. The star is a child of its medal and appears with it.
    for (int i = 0; i < 3; ++i) {
        Image* m = ui::CreateImage(drift->gameObject(), names[i], Sprites::Circle(), mc[i], {130, 130});
        Place(m->gameObject(), {1, 1}, {-120, -110}, {130, 130});
        Image* star = ui::CreateImage(m->gameObject(), "Star", Sprites::Star(), Color::White(), {70, 70});
        Place(star->gameObject(), {0.5f, 0.5f}, {0, 0}, {70, 70});
        m->gameObject()->SetActive(false);
        *medals[i] = m;
    }
    // The card opens as a plain results table; a drift race has to activate this panel to cover
    // it.
    drift->gameObject()->SetActive(false);

    Button* home = ActionButton(card, "HomeBtn", "HOME", th.secondary, {0.5f, 0}, {-300, 52});
    Button* replayBtn = ActionButton(card, "ReplayBtn", "REPLAY", th.panelLight, {0.5f, 0}, {-100, 52});
    Button* retry = ActionButton(card, "RetryBtn", "RETRY", th.primary, {0.5f, 0}, {100, 52});
    Button* nextBtn = ActionButton(card, "NextBtn", "NEXT", th.success, {0.5f, 0}, {300, 52});
    OnClick(home, [] {
        if (RC()) RC()->MainMenu();
        if (RaceUI::instance) RaceUI::instance->Exit();
    });
    OnClick(retry, [] {
        if (RC()) RC()->RetryLevel();
        if (RaceUI::instance) RaceUI::instance->Restart();
    });
    OnClick(nextBtn, next);
    OnClick(replayBtn, replay);
    // Kept as an object because its active state carries meaning: RaceKeys takes NEXT when it is
    // active and RETRY when it is not.
    ui.nextBtn = nextBtn->gameObject();
    ui.raceCompletePanel = layer;
}

void ReplayPanel(GameObject* screen, RaceUI& ui, const std::function<void()>& close) {
    const auto& th = ui::DefaultTheme();
    GameObject* panel = ui::CreateObject(screen, "ReplayPanel", {1280, 720});
    ui::Stretch(panel);
    Outlined(Label(panel, "ReplayTitle", "REPLAY", 40, Color::White(), {0, 1}, {120, -50}, {220, 56}));
    Image* bar = ui::CreateFillBar(panel, "ReplayProgress", th.primary, 0, {640, 20});
    // The returned image is the moving fill, so the bar as a whole is positioned through its
    // parent, while the fill itself is stored to show progress.
    Place(bar->gameObject()->parentObject(), {0.5f, 0}, {0, 60}, {640, 20});
    ui.progressBar = bar;
    Button* done = ActionButton(panel, "CloseReplayBtn", "RESULTS", th.success, {1, 0}, {-130, 60}, {200, 64});
    OnClick(done, close);
    panel->SetActive(false);
    ui.replayPanel = panel;
}

// Builds two dialogs: the offer with its countdown, and the confirmation that the reward was
// doubled. Their buttons only notify RaceManager and hide nothing themselves, so what happens next
// is decided there.
void RewardOffer(GameObject* screen, RaceUI& ui) {
    const auto& th = ui::DefaultTheme();
    GameObject* card = nullptr;
    GameObject* layer = Modal(screen, "CountdownForRewardedInterAd", {620, 360}, &card);
    Outlined(Label(card, "Title", "DOUBLE YOUR REWARD!", 38, Color::White(), {0.5f, 1}, {0, -42}, {580, 56}));
    ui.CountdownText = Label(card, "CountdownText", "Ad Starting In 03", 36, kGold, {0.5f, 0.5f}, {0, 10}, {560, 60});
    Button* skip = ActionButton(card, "SkipBtn", "NO THANKS", ui::Shade(th.panelLight, 1.2f), {0.5f, 0}, {0, 56}, {280, 68});
    OnClick(skip, [] { if (RM()) RM()->SkipCountdownTimer(); });
    ui.CountdownForRewardedInterAd = layer;

    GameObject* pop = nullptr;
    GameObject* popLayer = Modal(screen, "RewardedInterSuccessPopUp", {560, 340}, &pop);
    Outlined(Label(pop, "Title", "REWARD DOUBLED!", 40, Color::White(), {0.5f, 1}, {0, -42}, {520, 56}));
    Image* coin = ui::CreateImage(pop, "Coin", Sprites::Coin(), kGold, {90, 90});
    Place(coin->gameObject(), {0.5f, 0.5f}, {0, 14}, {90, 90});
    Label(pop, "Text", "Your race reward is now x2", 26, th.text, {0.5f, 0.5f}, {0, -60}, {500, 40}, TextAnchor::MiddleCenter, FontStyle::Normal);
    Button* close = ActionButton(pop, "CloseBtn", "COLLECT", th.success, {0.5f, 0}, {0, 52}, {240, 68});
    OnClick(close, [] { if (RM()) RM()->CloseSuccessPanel(); });
    ui.rewardedInterSuccessPopUp = popLayer;
}

}  // namespace

// May be called repeatedly: each template is registered only if its name is still free, so an
// existing one is kept.
void EnsureRaceMarkerTemplates() {
    if (!Templates::Has("RacerNameTag"))
        Templates::Register("RacerNameTag", [] {
            GameObject* root = ui::CreateObject(nullptr, "RacerNameTag", {200, 34});
            Image* pill = ui::CreateImage(root, "Pill", Sprites::RoundedRect(14), Color::RGB255(12, 16, 34, 170), {200, 34});
            Place(pill->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 34});
            // The tag floats over the race view and must not intercept touches.
            pill->raycastTarget = false;
            Text* t = Label(root, "Name", "", 20, Color::White(), {0.5f, 0.5f}, {0, 0}, {190, 30});
            t->resizeTextForBestFit = true;
            t->resizeTextMinSize = 10;
            t->resizeTextMaxSize = 20;
            auto* tag = root->AddComponent<RacerNameTag>();
            tag->label = t;
            return root;
        });
    for (const char* name : {"RacerPointerPlayer", "RacerPointerOpponent"}) {
        if (Templates::Has(name)) continue;
        bool player = std::string(name) == "RacerPointerPlayer";
        // `name` is captured as a bare pointer, which stays valid after the loop because it points
        // to a string literal. A name built at run time would have to be captured as a
        // std::string.
        Templates::Register(name, [player, name] {
            // Created on first use and then shared by every pointer, the player's and the
            // opponents' alike, since both templates run this same lambda. The material is made
            // per call because its colour differs.
            static auto cone = MeshShapes::Cone(0.45f, 0.9f, 4, Color::White());
            auto mat = Material::Emissive(player ? Color::RGB255(60, 230, 100) : Color::RGB255(255, 90, 70), 0.6f, "Pointer");
            GameObject* root = GameObject::Create(name);
            GameObject* c = CreateMeshObject("Marker", cone, mat, root);
            // Point down at the car.
            c->transform().SetLocalRotation(Quat::Euler(180, 0, 0));
            c->transform().SetLocalPosition({0, 0.6f, 0});
            c->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
            // The marker is a sign and not part of the scene, so it should not cast a shadow on
            // the car or the road.
            if (auto* mr = c->GetComponent<MeshRenderer>()) mr->castShadows = false;
            root->AddComponent<RacerPointer>();
            return root;
        });
    }
}

// Creation order matters throughout: later siblings are drawn over earlier ones, and some steps
// read what earlier ones stored in `ui`. The result carries only the canvas and the marker layer;
// all other widgets are reached through `ui`.
RaceScreens BuildRaceScreens(RaceUI& ui, int rows) {
    RaceScreens out;
    out.canvas = ui::CreateCanvas("Canvas", 0);
    GameObject* screen = ui::CreateObject(out.canvas, "RaceScreen", {1280, 720});
    ui::Stretch(screen);
    screen->AddComponent<AdSafeArea>();
    // This changes the current event system as a whole, not just this canvas. RaceKeys makes up
    // for the lost keyboard control of the dialogs.
    if (auto* es = EventSystem::current()) es->keyboardNavigation = false;  // the arrows steer
    // Made before any panel so that name tags lie beneath the HUD and the dialogs.
    out.markers = ui::CreateObject(screen, "NameTags", {1280, 720});
    ui::Stretch(out.markers);
    ui.CanvasSet = screen;

    RacePanel(screen, ui, rows);
    content::BuildControlHints(screen, "racing", &content::PlayerCarDrivable);  // the first race only
    // Needs RacePanel to have run, and the lookup result is used directly, so the name must match
    // the pause button created there.
    if (GameObject* pause = ui.racePanel ? ui.racePanel->transform().Find("PauseBtn")->gameObject() : nullptr) ui.mskControlsCanvas = pause;
    StartingGrid(screen, ui, rows);
    PausePanel(screen, ui);
    FailPanel(screen, ui);
    // The controller moves on first, then the menu state is set from whether a next track could be
    // chosen, and only then does RaceUI leave, so the state is already in place when it does.
    auto next = [] {
        auto& gm = GameManager::Instance();
        if (RC()) RC()->NextLevel();
        // On to the next track when it is open; back to the menu after the last one.
        gm.menuState = ChooseNextTrack() ? "GamePlay" : "Main";
        if (RaceUI::instance) RaceUI::instance->Next();
    };
    auto replay = [] {
        RaceManager* rm = RM();
        if (!rm) return;
        rm->AutoStartReplay();
        // Comes after the replay has been started, so the panels are refreshed for the new
        // situation and not the old one.
        if (RaceUI::instance) RaceUI::instance->UpdateUIPanels();
    };
    // Ends playback, returns the camera to the finish point and goes back to the Complete state,
    // where the results and their keys apply. A missing recorder or camera manager skips only its
    // own step; the state change still happens.
    auto close = [] {
        RaceManager* rm = RM();
        if (!rm) return;
        if (ReplayRecorder* rec = rm->recorder()) rec->Stop();
        if (rm->cameraManager) rm->cameraManager->SwitchToFinishPointCamera();
        rm->SwitchRaceState(RaceManager::RaceState::Complete);
    };
    ResultsPanel(screen, ui, rows, next, replay);
    ReplayPanel(screen, ui, close);
    RewardOffer(screen, ui);

    screen->AddComponent<RaceKeys>();
    // Added after the other panels so that it covers them all while loading.
    LoadingScreen* loading = BuildLoadingScreen(screen, "LoadingPanel");
    ui.loadingPanel = loading->gameObject();
    ui.racingUI.loadingFillBar = loading->FillBar;

    // A child of the canvas and not of the screen, so the safe area component on the screen does
    // not affect it and it can cover the full display. It is created last to lie on top, starts
    // fully transparent, and ignores touches so that it never blocks the buttons beneath.
    Image* fade = ui::CreateImage(out.canvas, "ScreenFade", Sprites::White(), Color{0, 0, 0, 0}, {1280, 720});
    ui::Stretch(fade->gameObject());
    fade->raycastTarget = false;
    ui.screenFade = fade;
    return out;
}

}  // namespace orin
