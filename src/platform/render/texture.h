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
    void Apply() { ++version; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    bool linearFilter = true;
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
