#pragma once
// The loading cover every scene change goes through: hide the banners, give the old scene's
// assets a moment to go (short real-time waits), then load the next scene in the background
// while a bar, a percentage and a typed tip show the progress. Any scene can host one; the stunt
// controller drives its own bar the same way. The panel is built by BuildLoadingScreen
// (content/ui/loading_screen_panel.h) with children "FillBar"/"Fill", "Percentage" and "Tip".
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AsyncOperation;
class Image;
class Text;

class LoadingScreen : public Component {
public:
    Ref<Image> FillBar;            // fill 0..1 follows the load
    Ref<Text> pecentageText;       // "57%"
    Ref<Text> tipTextOnLoading;    // "Tip: ..." typed once
    std::vector<std::string> tips; // read from data/tips.txt when left empty
    float tipTypingSeconds = 3.0f;

    // The operation being shown, once the load has started.
    std::shared_ptr<AsyncOperation> async;

    // Shows the cover and loads the scene in place of the current one (the standard scene
    // change: banners hidden, 0.1 s real time, 0.1 s real time, background load).
    void LoadScene(const std::string& sceneName);
    // Shows the cover for a load someone else started.
    void Follow(std::shared_ptr<AsyncOperation> op);
    // Fills the bar, percentage and tip for a load progress (0..1); the first call types a tip.
    void ShowProgress(float progress);
    bool isLoading() const { return static_cast<bool>(async) || IsRoutineRunning("LoadScene"); }

    // The tips shipped with the game (data/tips.txt, one per line, blank lines and lines
    // starting with '#' skipped).
    static std::vector<std::string> ShippedTips();
    // "Tip: " followed by one tip picked at random ("" when there are none).
    static std::string PickTip(const std::vector<std::string>& tips);
    // The scene-change routine shared by every controller: hide the banners, release what
    // nothing uses, wait, collect, wait, then start the background load into *out.
    static Routine ChangeSceneRoutine(std::string sceneName, std::shared_ptr<AsyncOperation>* out);

    void Update() override;

private:
    Routine LoadSceneRoutine(std::string sceneName);
    bool tipShown_ = false;
};

}  // namespace orin
