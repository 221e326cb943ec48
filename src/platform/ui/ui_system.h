#pragma once
// The UI facility: keeps the canvases, lays them out each frame, dispatches the pointer and
// keys to controls (Update phase), and paints every canvas into the frame's UiBatch before
// the renderer draws (canvases by sorting order, objects in hierarchy order).
#include <memory>
#include <vector>

#include "platform/engine/engine_core.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/affine2.h"
#include "platform/ui/rect_transform.h"

namespace orin {

class Canvas;
class UiInputDispatcher;

// One laid-out UI object of the frame.
struct UiNode {
    GameObject* go = nullptr;
    RectTransform* rt = nullptr;  // null for a plain object under a canvas (fills its parent)
    Canvas* canvas = nullptr;
    Rect2 rect;                   // local rectangle
    Affine2 toScreen;             // local units to window pixels
    float alpha = 1;              // product of the canvas groups above
    bool interactable = true;     // canvas groups allow interaction
    bool blocksRaycasts = true;   // canvas groups let it take the pointer
    bool clipped = false;         // inside a mask
    UiRect clip;                  // window-pixel clip rectangle when clipped
};

class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;

    void Update() override;     // pointer, wheel and key dispatch
    void PreRender() override;  // paint into UiBatch::Frame()

    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);
    // Enabled canvases in drawing order.
    std::vector<Canvas*> SortedCanvases() const;

    // Lays out every canvas and lists its active objects in drawing order.
    void Collect(std::vector<UiNode>& out);
    // Paints all canvases into a batch (what PreRender does with the frame batch).
    void Paint(UiBatch& batch);

    UiInputDispatcher& dispatcher() { return *dispatcher_; }
    static Vec2 ScreenSize();

private:
    std::vector<Canvas*> canvases_;  // registration order breaks sorting ties
    std::unique_ptr<UiInputDispatcher> dispatcher_;
    std::vector<UiNode> nodes_;
};

namespace ui_detail {
// Lays out one canvas and appends its active objects in drawing order.
void LayoutCanvas(Canvas* canvas, std::vector<UiNode>& out);

// What UI roles a component plays, worked out once per component (the layout walk runs twice
// a frame over every UI object; a type test per component per walk was most of its cost).
enum UiKind : uint16_t {
    kRectTransform = 1, kGraphic = 2, kMeshEffect = 4, kLayoutGroup = 8, kRectMask = 16, kCanvasGroup = 32, kCanvas = 64
};
uint16_t KindOf(const Component* c);
template <class T>
T* As(Component* c, uint16_t kind) {
    return (KindOf(c) & kind) ? static_cast<T*>(c) : nullptr;
}
}  // namespace ui_detail

}  // namespace orin
