#include "core/storage_warning.h"

#include "core/helper.h"
#include "platform/engine/engine.h"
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

StorageWarning* Create() {
    GameObject* canvas = ui::CreateCanvas("StorageWarningCanvas", 900);
    GameObject::DontDestroyOnLoad(canvas);
    auto* w = canvas->AddComponent<StorageWarning>();
    Text* t = ui::CreateText(canvas, "StorageWarningMessage", "", 24, Helper::MessageColor(), TextAnchor::MiddleCenter,
                             FontStyle::Bold, {1180, 44});
    ui::Place(t->gameObject(), {0.5f, 1.0f}, {0, -96}, {1180, 44});
    t->gameObject()->SetActive(false);
    w->messageText = Ref<Text>(t);
    S().instance = w;
    return w;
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
    s.message = "Progress cannot be saved: " + (reason.empty() ? std::string("the disk refused the write") : reason);
    StorageWarning* w = s.instance ? s.instance : Create();
    if (w->messageText) Helper::ShowMessage(w->messageText.get(), s.message, Helper::MessageColor(), kStaySeconds);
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
