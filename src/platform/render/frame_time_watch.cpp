/*
 * Collects frame times after a settling period and judges each full window by its 90th percentile.
 */
#include "platform/render/frame_time_watch.h"

#include <algorithm>

namespace orin {

// The default budget of 16.67 ms gives a limit of 18.33 ms.
FrameTimeWatch::FrameTimeWatch(int settleFrames, int windowFrames, double budgetMs)
    : settle_(std::max(0, settleFrames)), window_(std::max(10, windowFrames)), limitMs_(budgetMs * 1.1) {
    frames_.reserve(static_cast<size_t>(window_));
}

void FrameTimeWatch::Reset() {
    skipped_ = 0;
    frames_.clear();
}

bool FrameTimeWatch::Observe(double busyMs) {
    if (skipped_ < settle_) {
        ++skipped_;
        return false;
    }
    frames_.push_back(busyMs);
    if (static_cast<int>(frames_.size()) < window_) return false;
    // For 180 frames this is index 162, so a true verdict needs at least 18 frames above the
    // limit.
    auto nth = frames_.begin() + static_cast<long>(frames_.size() * 9 / 10);
    std::nth_element(frames_.begin(), nth, frames_.end());
    lastP90_ = *nth;
    frames_.clear();
    return lastP90_ > limitMs_;
}

}  // namespace orin
