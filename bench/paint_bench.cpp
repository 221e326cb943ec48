// The paint shop's work per change: one decal stamped into the body picture and mask (what a tap
// or a slider move of the last decal costs the processor), and loading a car's saved pictures
// (what showing a painted car costs the first time in a run).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/vehicles/paint_shop_parts.h"
#include "frontend/customization/paint_pictures.h"
#include "frontend/customization/texture_painter.h"
#include "platform/engine/application.h"
#include "platform/render/texture.h"

using namespace orin;

namespace {

void BM_StampDecal(benchmark::State& state) {
    auto body = Texture::Create(1024, 1024), mask = Texture::Create(1024, 1024);
    DecalStamp s;
    s.decal = content::Decals()[1].picture;  // flames
    s.uv = {0.3f, 0.2f};
    s.sizeMetres = 0.7f * static_cast<float>(state.range(0)) / 100.0f;
    s.rotation = 20;
    UvRect region{0, 0, 0.7f, 0.25f};
    for (auto _ : state) {
        PixelRect r = StampDecal(*body, *mask, s, region, 170);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_StampDecal)->Arg(100)->Arg(250)->Unit(benchmark::kMicrosecond);

void BM_LoadPaintPictures(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "orin-paint-bench";
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir);
    auto folder = PaintPictures::FolderFor("Sparrow");
    auto body = Texture::Create(1024, 1024), mask = Texture::Create(1024, 1024);
    DecalStamp s;
    s.decal = content::Decals()[6].picture;
    s.uv = {0.3f, 0.12f};
    StampDecal(*body, *mask, s, {0, 0, 0.7f, 0.25f}, 170);
    PaintPictures::Save(folder, *body, *mask);
    for (auto _ : state) {
        PaintPictures::ClearCache();
        PaintJob job = PaintPictures::Load(folder);
        benchmark::DoNotOptimize(job);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadPaintPictures)->Unit(benchmark::kMillisecond);

}  // namespace
