#pragma once
// Keeps a weak device playable: when the frame rate stays under TargetFPS, the level is drawn at
// a lower resolution, a fifth fewer pixels each way per step, at most three steps a scene and
// never back up. The window is left as the player set it; only the 3D scene's render size drops
// (the interface stays sharp), down to a floor of three steps below the full size. On a software
// rasteriser the frame is bound by the main thread's work, not by pixels, and a smaller scene
// measured slower there (the stretch costs more than the pixels save), so there the steps are
// counted but the size is kept unless lowersOnSoftware is set.
#include "platform/engine/component.h"

namespace orin {

class ResolutionHandler : public Component {
public:
    int TargetFPS = 30;
    bool lowersOnSoftware = false;
    float height = 0, width = 0;  // the render size aimed at
    float m_deltaTime = 0;
    float fps = 0;
    int m_frameCount = 0;
    int atempts = 0;
    float nextAtempt = 0;

    static constexpr float kStep = 1.2f;
    static constexpr int kMaxSteps = 3;
    // The smallest share of the full size the scene is drawn at (three steps down).
    static float FloorScale();

    void Start() override;
    void Update() override;
    void DowngradeResulation();

    // The render scale in force (1: full size).
    static float CurrentScale();

private:
    float fullWidth_ = 0, fullHeight_ = 0;
};

}  // namespace orin
