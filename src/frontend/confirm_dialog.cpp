/*
 * Holds one pending action behind a yes/no panel: Ask stores it, Yes runs it and No drops it.
 */
#include "frontend/confirm_dialog.h"

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace orin {

void ConfirmDialog::Ask(const std::string& question, std::function<void()> onYes) {
    onYes_ = std::move(onYes);
    if (questionText) questionText->text = question;
    if (panel) panel->SetActive(true);
}

bool ConfirmDialog::isOpen() const { return panel && panel->activeSelf(); }

void ConfirmDialog::Yes() {
    // Moved out and cleared first, so the action may itself call Ask without losing the new
    // question.
    auto action = std::move(onYes_);
    onYes_ = nullptr;
    if (panel) panel->SetActive(false);
    if (action) action();
}

void ConfirmDialog::No() {
    onYes_ = nullptr;
    if (panel) panel->SetActive(false);
}

}  // namespace orin
