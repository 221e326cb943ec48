#include "core/storage_warning.h"

#include "core/helper.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"

namespace orin {

namespace {
struct State {
    StorageWarning* instance = nullptr;
    bool told = false;
    std::string message;
};
State& S() {
    static State s;
    return s;
}
const bool kRegistered = [] {
    Engine::AddResetHook([] { S() = State{}; });
    // Stored preferences sit below the game's code; they report their failures through this hook.
    Prefs::SetWriteFailedHandler([](const std::string& reason) { StorageWarning::ReportFailure(reason); });
    return true;
}();

constexpr float kStaySeconds = 5.0f;

// A dark strip under the screens' title and top bar, clear of their side buttons, with the message
// in the game's message yellow.
StorageWarning* Create() {
    GameObject* canvas = ui::CreateCanvas("StorageWarningCanvas", 900);
    GameObject::DontDestroyOnLoad(canvas);
    auto* w = canvas->AddComponent<StorageWarning>();
    Image* panel = ui::CreatePanel(canvas, "StorageWarningPanel", Color::RGB255(20, 24, 40, 225), {480, 64}, 16);
    ui::Place(panel->gameObject(), {0.5f, 1.0f}, {0, -206}, {480, 64});
    Text* t = ui::CreateText(panel->gameObject(), "StorageWarningMessage", "", 21, Helper::MessageColor(),
                             TextAnchor::MiddleCenter, FontStyle::Bold, {464, 60});
    panel->gameObject()->SetActive(false);
    w->messageText = Ref<Text>(t);
    w->messagePanel = Ref<Image>(panel);
    S().instance = w;
    return w;
}

// The system's reason alone ("No space left on device"), without the file it was about.
std::string ForPlayer(const std::string& reason) {
    auto at = reason.rfind(": ");
    return at == std::string::npos ? reason : reason.substr(at + 2);
}
}  // namespace

StorageWarning* StorageWarning::Instance() {
    (void)kRegistered;
    return S().instance;
}

void StorageWarning::ReportFailure(const std::string& reason) {
    (void)kRegistered;
    auto& s = S();
    if (s.told) return;
    s.told = true;
    s.message = "Progress cannot be saved: " + (reason.empty() ? std::string("the disk refused the write") : ForPlayer(reason));
    StorageWarning* w = s.instance ? s.instance : Create();
    if (w->messagePanel) Helper::ShowInAppSuccess(w->messagePanel.get(), kStaySeconds);
    // Two short lines, so the strip stays narrow enough to clear every screen's side panels.
    std::string shown = "Progress cannot be saved\n" + s.message.substr(std::string("Progress cannot be saved: ").size());
    if (w->messageText) Helper::ShowMessage(w->messageText.get(), shown, Helper::MessageColor(), kStaySeconds);
}

void StorageWarning::ReportSuccess() {
    auto& s = S();
    s.told = false;
    s.message.clear();
}

const std::string& StorageWarning::message() { return S().message; }

void StorageWarning::OnDestroy() {
    if (S().instance == this) S().instance = nullptr;
}

}  // namespace orin
