/*
 * Fills the name field from the save record whenever the window is enabled; Save checks the entry,
 * stores it, refreshes the main menu's name and closes the window 1.5 seconds later, when its
 * message has had its time.
 */
#include "frontend/player_profile_window.h"

#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/orin_main_menu.h"
#include "frontend/screen_utils.h"
#include "platform/engine/game_object.h"
#include "platform/ui/input_field.h"

namespace orin {

void PlayerProfileWindow::OnEnable() {
    // A close still pending from an earlier save would otherwise shut the window just reopened.
    CancelInvoke("Close");
    if (playerNameIF) playerNameIF->SetTextWithoutNotify(SaveData::Instance().playerName);
}

void PlayerProfileWindow::Save() {
    std::string name = playerNameIF ? playerNameIF->text() : std::string();
    // Blanks at the ends do not count: "  Al  " measures 2 and is refused.
    if (frontend::Utf8Length(frontend::Trim(name)) > 2) {
        SaveData::Instance().playerName = name;  // stored as entered
        Orin_SaveLoad::SaveProgress();
        frontend::ShowMessage(messageText.get(), "Profile Saved Successfully!", frontend::kMessageYellow, 1.5f);
        if (_mainMenu) _mainMenu->UpdatePlayerName();
        Invoke("Close", [this] { Close(); }, 1.5f);
    } else {
        frontend::ShowMessage(messageText.get(), "Please enter atleast 3 characters in the Name Field!",
                              frontend::kMessageRed, 1.5f);
    }
}

void PlayerProfileWindow::Close() { gameObject()->SetActive(false); }

}  // namespace orin
