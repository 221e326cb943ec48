#pragma once
// Measures whether the device keeps up at the quality level in force: fed each frame's busy
// time (the main thread's work, not the frame-rate cap's wait), it gives its verdict once a
// stretch of frames is mostly over the budget. The renderer uses it while the device's default
// quality is High, and lowers the default when High measures too slow.
#include <vector>

namespace orin {

class FrameTimeWatch {
public:
    // settleFrames after a reset are left out (a scene's first frames load and compile);
    // windowFrames are measured for each verdict.
    explicit FrameTimeWatch(int settleFrames = 30, int windowFrames = 180, double budgetMs = 1000.0 / 60.0);

    // A scene loaded: start over.
    void Reset();
    // One frame's busy time; true when the stretch just completed had more than one frame in
    // ten over the budget (a tenth more than a 60 Hz frame). Then, and after a good stretch,
    // it starts a new one.
    bool Observe(double busyMs);
    // The 90th percentile of the last completed stretch (0 before the first).
    double lastP90() const { return lastP90_; }

private:
    int settle_, window_;
    double limitMs_;
    int skipped_ = 0;
    std::vector<double> frames_;
    double lastP90_ = 0;
};

}  // namespace orin
