/*
 * Lays out the key-binding dialog in code and wires it to a ControlsPage component on the modal's
 * root. BuildControlsPage makes the modal, then fills a one-column scroll list through small row
 * helpers: headings, read-only rows and rebindable rows. Rebindable rows are recorded in
 * page->rows in display order, so the page can reach their cells, and a click on a cell starts a
 * capture for its action and slot. The first recorded row also supplies the initial focus, so the
 * rows must exist before that is chosen. The footer's toggle writes straight to DrivingControls,
 * while its buttons call back into the page.
 */
#include "content/controls_page_panel.h"

#include "content/frontend_widgets.h"
#include "frontend/controls_page.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_builder.h"

namespace orin::content {

namespace {

constexpr float kRowWidth = 960;
constexpr float kRowHeight = 50;
// Column centres along a row, and cell widths: action, key, second key, pad.
constexpr float kTitleX = 24, kKey1X = 480, kKey2X = 660, kPadX = 855;
constexpr float kKeyW = 165, kPadW = 200;

// x is measured from the row's left edge. A left-aligned cell gets pivot 0, so x is its left side;
// other alignments get pivot 0.5, so x is the cell's centre. That is why kTitleX works as a left
// margin while the key and pad constants are centres.
Text* Cell(GameObject* row, const std::string& name, const std::string& text, float x, float w, Color color, int size,
           TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = ui::CreateText(row, name, text, size, color, align, FontStyle::Bold, {w, kRowHeight});
    ui::Place(t->gameObject(), {0, 0.5f}, {x, 0}, {w, kRowHeight}, {align == TextAnchor::MiddleLeft ? 0.0f : 0.5f, 0.5f});
    t->raycastTarget = false;
    return t;
}

GameObject* Row(GameObject* content, const std::string& name) {
    GameObject* row = ui::CreateObject(content, name, {kRowWidth, kRowHeight});
    return row;
}

void Section(GameObject* content, const std::string& title, const std::string& note) {
    GameObject* row = Row(content, "Section " + title);
    Cell(row, "Title", title, kTitleX, 380, Palette::yellow, 26, TextAnchor::MiddleLeft);
    if (!note.empty()) Cell(row, "Note", note, 420, 520, Palette::muted, 20, TextAnchor::MiddleLeft);
}

// A row for controls that can't be reassigned: plain text cells, no buttons, and nothing added to
// page->rows, so the page holds no handle on it.
void FixedRow(GameObject* content, const std::string& title, const std::string& key1, const std::string& key2,
              const std::string& pad) {
    GameObject* row = Row(content, title);
    Image* band = ui::CreateImage(row, "Band", Sprites::RoundedRect(12), Color::RGB255(30, 40, 72, 160), {kRowWidth, kRowHeight - 4});
    ui::Stretch(band->gameObject(), 0, 2, 0, 2);
    band->raycastTarget = false;
    Cell(row, "Action", title, kTitleX, 380, Color::White(), 24, TextAnchor::MiddleLeft);
    // Twenty wider than a button cell, which gives room to texts such as "Esc, Backspace"; it
    // spans 387.5 to 572.5, still short of the second key's 577.5.
    Cell(row, "Key1", key1, kKey1X, kKeyW + 20, Palette::muted, 22);
    Cell(row, "Key2", key2, kKey2X, kKeyW, Palette::muted, 22);
    Cell(row, "Pad", pad, kPadX, kPadW, Palette::muted, 22);
}

// Builds one rebindable row and returns its button and label handles for page->rows. The return
// type is written ControlsPage::Row because plain Row here names the helper function above.
ControlsPage::Row ActionRow(GameObject* content, ControlsPage* page, Action a) {
    ControlsPage::Row out;
    out.action = a;
    GameObject* row = Row(content, InputActions::Id(a));
    Image* band = ui::CreateImage(row, "Band", Sprites::RoundedRect(12), Color::RGB255(30, 40, 72, 200), {kRowWidth, kRowHeight - 4});
    ui::Stretch(band->gameObject(), 0, 2, 0, 2);
    band->raycastTarget = false;
    Cell(row, "Action", InputActions::Title(a), kTitleX, 400, Color::White(), 24, TextAnchor::MiddleLeft);
    // Slots 0 and 1 are keyboard bindings, 2 is the gamepad. The same index picks the name,
    // column, width, button colour, stored handle and capture target, so these arrays must keep
    // one order.
    const char* names[3] = {"Key1", "Key2", "Pad"};
    const float xs[3] = {kKey1X, kKey2X, kPadX};
    const float ws[3] = {kKeyW, kKeyW, kPadW};
    for (int slot = 0; slot < 3; ++slot) {
        Button* b = ui::CreateButton(row, names[slot], "-", slot == 2 ? Palette::purple : Palette::navyLight,
                                     {ws[slot], kRowHeight - 8});
        ui::Place(b->gameObject(), {0, 0.5f}, {xs[slot], 0}, {ws[slot], kRowHeight - 8});
        Text* label = b->GetComponentInChildren<Text>(true);
        if (label) {
            label->fontSize = 22;
            label->resizeTextForBestFit = true;
        }
        out.cells[static_cast<size_t>(slot)] = b;
        // Stored even when no Text was found, so a label can be null.
        out.labels[static_cast<size_t>(slot)] = label;
        // Action and slot are copied because the loop variable is gone by the time of a click.
        // page is a bare pointer; it lives on the root object, above these buttons in the
        // hierarchy.
        OnClick(b, [page, a, slot] { page->BeginCapture(a, slot); });
    }
    return out;
}

}  // namespace

ControlsPage* BuildControlsPage(GameObject* canvas) {
    const Vec2 size{1040, 580};
    Image* panel = BuildModal(canvas, "ControlsPage", size, "CONTROLS", Palette::purple);
    GameObject* root = panel->gameObject()->parentObject();
    GameObject* p = panel->gameObject();
    auto* page = root->AddComponent<ControlsPage>();

    Button* close = ui::CreateIconButton(p, "CloseButton", Sprites::Cross(), Palette::red, 60);
    ui::Place(close->gameObject(), {1, 1}, {-16, -14}, {60, 60}, {1, 1});

    // Column heads.
    GameObject* head = ui::CreateObject(p, "Header", {kRowWidth, 36});
    ui::Place(head, {0.5f, 1}, {0, -104}, {kRowWidth, 36});
    Cell(head, "Action", "ACTION", kTitleX, 300, Palette::muted, 20, TextAnchor::MiddleLeft);
    Cell(head, "Key1", "KEY", kKey1X, kKeyW, Palette::muted, 20);
    Cell(head, "Key2", "OTHER KEY", kKey2X, kKeyW, Palette::muted, 20);
    Cell(head, "Pad", "GAMEPAD", kPadX, kPadW, Palette::muted, 20);

    ScrollRect* list = ui::CreateScrollGrid(p, "List", {kRowWidth, 330}, {kRowWidth, kRowHeight}, {0, 4}, 1);
    // Anchored to the panel's top by the list's centre: -124 is the top edge and 165 half the
    // height, so the list ends 454 down. Rows step by 54 (50 plus a gap of 4), which shows about
    // six at once.
    ui::Place(list->gameObject(), {0.5f, 1}, {0, -124 - 165}, {kRowWidth, 330});
    GameObject* content = list->content->gameObject();
    // The "more above / below" badges stand in the gap between the action names and the first key
    // column (centred, they would cover that column's cell on the edge row).
    for (const char* marker : {"MoreBelow", "MoreAbove"})
        if (Transform* badge = list->transform().Find(marker)) {
            RectTransform* rt = ui::Rt(badge->gameObject());
            // An anchor is a fraction of the list's width: (480 - 82.5 - 50) / 960 is about 0.36,
            // 50 units left of the first key column's edge. Setting both anchors alike moves the
            // badge without stretching it.
            const float x = (kKey1X - kKeyW * 0.5f - 50) / kRowWidth;
            rt->anchorMin.x = rt->anchorMax.x = x;
        }

    Section(content, "DRIVING", "stunts, races, parking  -  Esc always pauses");
    for (Action a : {Action::Throttle, Action::Brake, Action::SteerLeft, Action::SteerRight, Action::Handbrake,
                     Action::Nitro, Action::Camera, Action::Reset, Action::Pause})
        page->rows.push_back(ActionRow(content, page, a));
    FixedRow(content, "Look around", "-", "-", "Right stick");
    Section(content, "CAREER ON FOOT", "walk with the driving keys");
    page->rows.push_back(ActionRow(content, page, Action::GetIn));
    Section(content, "ENDLESS RUN", "");
    for (Action a : {Action::LaneLeft, Action::LaneRight}) page->rows.push_back(ActionRow(content, page, a));
    Section(content, "DRAW LINE", "or hold the mouse / a finger on the screen");
    page->rows.push_back(ActionRow(content, page, Action::Draw));
    Section(content, "MENUS", "fixed");
    FixedRow(content, "Move between controls", "Arrows, WASD", "Tab", "D-pad, stick");
    FixedRow(content, "Press", "Enter, Space", "-", "A");
    FixedRow(content, "Back", "Esc, Backspace", "-", "B");
    FixedRow(content, "Fullscreen", "F11", "Alt+Enter", "-");

    Text* prompt = ui::CreateText(p, "Prompt", "", 24, Palette::yellow, TextAnchor::MiddleCenter, FontStyle::Bold, {980, 40});
    // Centred 104 up and 40 high, the prompt fills 84 to 124: under the list's lower edge at 126
    // and over the buttons, whose tops reach 80.
    ui::Place(prompt->gameObject(), {0.5f, 0}, {0, 104}, {980, 40});
    prompt->raycastTarget = false;
    prompt->gameObject()->SetActive(false);

    Toggle* touch = ui::CreateToggle(p, "TouchControlsToggle", "TOUCH CONTROLS ALWAYS ON", DrivingControls::AlwaysShown(),
                                     nullptr, {380, 56});
    ui::Place(touch->gameObject(), {0, 0}, {40 + 190, 48}, {380, 56});
    Button* reset = ui::CreateButton(p, "ResetButton", "RESET TO DEFAULTS", Palette::orange, {300, 64});
    ui::Place(reset->gameObject(), {1, 0}, {-40 - 150 - 200, 48}, {300, 64});
    Button* done = ui::CreateButton(p, "DoneButton", "DONE", Palette::green, {180, 64});
    ui::Place(done->gameObject(), {1, 0}, {-40 - 90, 48}, {180, 64});
    Text* message = BuildMessageLine(p, "MessageText", -186);

    page->messageText = message;
    page->promptText = prompt;
    page->touchControlsToggle = touch;
    if (auto* modal = root->GetComponent<ModalPanel>(); modal && !page->rows.empty())
        modal->firstSelected = page->rows.front().cells[0].get();
    touch->onValueChanged.AddListener([](bool on) { DrivingControls::SetAlwaysShown(on); });
    OnClick(reset, [page] { page->ResetToDefaults(); });
    OnClick(done, [page] { page->Close(); });
    OnClick(close, [page] { page->Close(); });
    root->SetActive(false);
    return page;
}

}  // namespace orin::content
