/*
 * Keeps a picture as RGBA bytes in main memory, row by row, and converts it to and from encoded
 * image data. Changes reach the GPU copy through version numbers: while version differs from
 * backendVersion an upload is waiting, and the dirty rectangle narrows it when only part changed.
 * SetPixel alone announces nothing, so a batch of writes must end with Apply or ApplyRect.
 */
#include "platform/render/texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <string>

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/render/gpu_resources.h"

namespace orin {

namespace {
// Clamping comes first because converting an out-of-range float to uint8_t is undefined; adding
// 0.5 rounds to nearest, so 0.5 becomes 128.
uint8_t B(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
constexpr int kMaxSide = 8192;
}  // namespace

// The buffer is sized from the clamped members, so width_ and height_ must stay declared before
// pixels_. New pixels are opaque white.
Texture::Texture(int w, int h)
    : width_(std::clamp(w, 1, kMaxSide)), height_(std::clamp(h, 1, kMaxSide)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255) {}

Texture::~Texture() { detail::QueueGpuRelease(detail::GpuKind::Texture, backendContext, backendHandle); }

std::shared_ptr<Texture> Texture::Create(int w, int h, Color fill) {
    auto t = std::make_shared<Texture>(w, h);
    t->Fill(fill);
    return t;
}

std::shared_ptr<Texture> Texture::FromPNGBytes(const std::vector<uint8_t>& bytes, int maxSide) {
    if (bytes.empty() || bytes.size() > (1u << 30)) return nullptr;
    int w = 0, h = 0, n = 0;
    // Reading the header first rejects oversized pictures before memory is spent on decoding them.
    // The side limit also keeps the constructor from clamping, so the copy below fits pixels_
    // exactly.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) return nullptr;
    const int side = std::min(maxSide, kMaxSide);
    if (w <= 0 || h <= 0 || w > side || h > side) return nullptr;
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return nullptr;
    auto t = std::make_shared<Texture>(w, h);
    std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, t->pixels_.begin());
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::LoadPNG(const std::filesystem::path& file) {
    auto text = files::ReadFile(file);
    if (!text) {
        Log::Warning("Picture not found: " + file.string());
        return nullptr;
    }
    std::vector<uint8_t> bytes(text->begin(), text->end());
    auto t = FromPNGBytes(bytes);
    if (!t) Log::Warning("Not a readable picture: " + file.string());
    return t;
}

std::vector<uint8_t> Texture::EncodePNG() const {
    std::vector<uint8_t> out;
    // The encoder hands over its output through the callback, which appends to out. If encoding
    // fails, out stays empty, and SavePNG takes that as failure.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            auto* p = static_cast<uint8_t*>(data);
            v->insert(v->end(), p, p + size);
        },
        &out, width_, height_, 4, pixels_.data(), width_ * 4);
    return out;
}

bool Texture::SavePNG(const std::filesystem::path& file) const {
    auto bytes = EncodePNG();
    if (bytes.empty()) return false;
    return files::WriteFileAtomic(file, std::string(bytes.begin(), bytes.end()));
}

void Texture::ApplyRect(int x, int y, int w, int h) {
    x = std::clamp(x, 0, width_);
    y = std::clamp(y, 0, height_);
    w = std::clamp(w, 0, width_ - x);
    h = std::clamp(h, 0, height_ - y);
    if (w == 0 || h == 0) return;
    // The pending rectangle counts only if it was started from the version the backend still
    // holds; after an upload it is stale.
    const bool partialSoFar = dirtyW > 0 && dirtySince == backendVersion;
    const bool uploaded = version == backendVersion;
    if (uploaded || partialSoFar) {
        if (uploaded) {
            dirtyX = x, dirtyY = y, dirtyW = w, dirtyH = h;
        } else {
            // Grows the rectangle to cover both changes: (10, 10, 5, 5) and (20, 12, 5, 5) give
            // (10, 10, 15, 7). The far edges are taken before dirtyX and dirtyY move.
            int x1 = std::max(dirtyX + dirtyW, x + w), y1 = std::max(dirtyY + dirtyH, y + h);
            dirtyX = std::min(dirtyX, x);
            dirtyY = std::min(dirtyY, y);
            dirtyW = x1 - dirtyX;
            dirtyH = y1 - dirtyY;
        }
        dirtySince = backendVersion;
        ++version;
    } else {
        Apply();  // a whole change is already waiting
    }
}

// Reads outside the picture return the nearest edge pixel, while SetPixel ignores writes there.
Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Color::RGB255(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[i] = B(c.r);
    pixels_[i + 1] = B(c.g);
    pixels_[i + 2] = B(c.b);
    pixels_[i + 3] = B(c.a);
}

void Texture::Fill(const Color& c) {
    uint8_t px[4] = {B(c.r), B(c.g), B(c.b), B(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + static_cast<long>(i));
    Apply();
}

}  // namespace orin
