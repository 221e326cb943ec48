/*
 * Compares this build's number with the one in the remote configuration and shows the panel when
 * the remote one is higher. Start only schedules the check. The static UpdatePanelShown outlives
 * the scene, so checks in later scenes stop at it until the engine's reset hook clears it.
 */
#include "frontend/update_game_check.h"

#include "frontend/game_links.h"
#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "services/remote_config_manager.h"

namespace orin {

bool UpdateGameCheck::UpdatePanelShown = false;

namespace {
const bool kReset = [] {
    Engine::AddResetHook([] { UpdateGameCheck::UpdatePanelShown = false; });
    return true;
}();
}  // namespace

void UpdateGameCheck::Start() {
    (void)kReset;
    Invoke("CheckForUpdate", [this] { CheckForUpdate(); }, 0.5f);
}

void UpdateGameCheck::CheckForUpdate() {
    RemoteConfigManager* rc = RemoteConfigManager::Instance();
    if (!rc) return;
    if (!rc->GetRemoteConfigBoolValue(AD_Placeholders::CanShowUpdatePanel)) return;
    if (UpdatePanelShown) return;
    // Strictly lower: with CurrentBundle at 5, a remote 5 shows nothing and a remote 6 shows the
    // panel.
    if (CurrentBundle < rc->GetRemoteConfigIntegerValue(AD_Placeholders::CurrentVersion)) {
        if (updatePanel) updatePanel->SetActive(true);
        // Set even when no panel is assigned, so that case also counts as shown.
        UpdatePanelShown = true;
    }
}

void UpdateGameCheck::AcceptUpdate() {
    Application::OpenURL(GameLinks::Get().StorePage());
    if (updatePanel) updatePanel->SetActive(false);
}

void UpdateGameCheck::CancelUpdate() {
    if (updatePanel) updatePanel->SetActive(false);
}

}  // namespace orin
