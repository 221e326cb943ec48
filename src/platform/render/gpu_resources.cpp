/*
 * Holds a process-wide, mutex-guarded queue of GPU objects whose owners have gone, each tagged
 * with a context serial that a backend later uses to collect its own.
 */
#include "platform/render/gpu_resources.h"

#include <mutex>

namespace orin::detail {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::pair<uint32_t, GpuRelease>> items;
    // Starts at 1 because QueueGpuRelease ignores context 0.
    uint32_t nextSerial = 1;
};
Queue& Q() {
    static Queue* q = new Queue();  // resources may be freed during static teardown
    return *q;
}
}  // namespace

void QueueGpuRelease(GpuKind kind, uint32_t context, uint32_t handle) {
    if (context == 0 || handle == 0) return;
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.items.push_back({context, GpuRelease{kind, handle}});
}

std::vector<GpuRelease> TakeGpuReleases(uint32_t context) {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    std::vector<GpuRelease> out;
    for (auto& [ctx, r] : q.items)
        if (ctx == context) out.push_back(r);
    // Empties the whole queue, including entries whose serial did not match.
    q.items.clear();
    return out;
}

uint32_t NewGpuContextSerial() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    return q.nextSerial++;
}

}  // namespace orin::detail
