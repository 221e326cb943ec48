#pragma once
// Bookkeeping between scene resources (meshes, textures) and the GPU objects a backend made for
// them. A resource going away queues its GPU object for deletion by the backend that owns it;
// each backend instance has its own serial so handles from a closed context are never reused.
#include <cstdint>
#include <vector>

namespace orin::detail {

enum class GpuKind { Mesh, Texture };

struct GpuRelease {
    GpuKind kind;
    uint32_t handle;
};

void QueueGpuRelease(GpuKind kind, uint32_t context, uint32_t handle);
// Takes the releases queued for this context; drops those of contexts that no longer exist.
std::vector<GpuRelease> TakeGpuReleases(uint32_t context);
uint32_t NewGpuContextSerial();

}  // namespace orin::detail
