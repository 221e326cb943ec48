#pragma once
// A picture in memory (RGBA8, row 0 at the top). Backends upload it on first use and again
// whenever version changes. Render targets are textures the GPU draws into.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

class Texture {
public:
    Texture(int w, int h);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    static std::shared_ptr<Texture> Create(int w, int h, Color fill = Color::White());
    // nullptr (and a logged warning) when the file is missing or not a picture.
    static std::shared_ptr<Texture> LoadPNG(const std::filesystem::path& file);
    // Pictures wider or taller than maxSide are refused before anything is decoded.
    static std::shared_ptr<Texture> FromPNGBytes(const std::vector<uint8_t>& bytes, int maxSide = 8192);
    bool SavePNG(const std::filesystem::path& file) const;  // written atomically
    std::vector<uint8_t> EncodePNG() const;

    int width() const { return width_; }
    int height() const { return height_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void Fill(const Color& c);
    // Marks the pixels changed so the backend uploads them again.
    void Apply() {
        ++version;
        dirtyW = 0;  // all of them
    }
    // Marks a rectangle changed: only it is uploaded again (a paint stroke on a large picture),
    // unless more changed since the last upload.
    void ApplyRect(int x, int y, int w, int h);
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    bool linearFilter = true;
    bool mipmaps = true;          // false: drawn from its full size only (pictures edited live)
    // What changed since the last upload (dirtyW 0: everything); kept by Apply / ApplyRect.
    int dirtyX = 0, dirtyY = 0, dirtyW = 0, dirtyH = 0;
    uint32_t dirtySince = 0;      // the version the rectangle counts from
    bool repeat = false;
    bool isRenderTarget = false;  // drawn by the GPU; pixels_ hold the last read-back
    uint32_t version = 1;
    uint32_t backendHandle = 0;   // owned by the render backend
    uint32_t backendVersion = 0;
    uint32_t backendContext = 0;  // which backend instance made backendHandle

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace orin
