// Arbitrary bytes as a car's paint pictures: loading never crashes, hangs or decodes a picture
// past the size limits, gives either no paint job (the factory look) or a matching pair, writes
// only in the data folder, and never loses the bytes it found (they stay in place or are kept
// aside under a new name).
#include <string>
#include <vector>

#include "frontend/customization/paint_pictures.h"
#include "fuzz_support.h"
#include "platform/engine/files.h"
#include "platform/render/texture.h"

using namespace orin;

namespace {
std::vector<std::string> g_seeds;
std::string g_goodMask;

std::string Png(int w, int h, Color c) {
    auto bytes = Texture::Create(w, h, c)->EncodePNG();
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitSandbox("paint");
    g_goodMask = Png(16, 16, Color::White());
    g_seeds.push_back(Png(16, 16, Color::RGB255(200, 40, 40)));
    g_seeds.push_back(Png(3, 40, Color::RGB255(0, 0, 0, 0)));
    g_seeds.push_back(g_goodMask.substr(0, g_goodMask.size() / 2));
    return 0;
}

extern "C" size_t OrinFuzzSeedCount() { return g_seeds.size(); }
extern "C" const char* OrinFuzzSeed(size_t i, size_t* len) {
    *len = g_seeds[i].size();
    return g_seeds[i].data();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetSandbox();
    PaintPictures::ClearCache();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto folder = PaintPictures::FolderFor("Sparrow(Clone)");
    if (folder.empty()) fuzz::Fail("no folder for a plain car name");
    files::EnsureDirectory(folder);
    // The input as the body picture, with a good mask; then as the mask, with a good body.
    for (int round = 0; round < 2; ++round) {
        const char* inputName = round == 0 ? PaintPictures::kBodyFile : PaintPictures::kMaskFile;
        const char* otherName = round == 0 ? PaintPictures::kMaskFile : PaintPictures::kBodyFile;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        files::EnsureDirectory(folder);
        if (!files::WriteFileAtomic(folder / inputName, input) || !files::WriteFileAtomic(folder / otherName, g_goodMask))
            fuzz::Fail("could not write the input");
        PaintJob job = PaintPictures::Load(folder);
        if (!job.empty()) {
            if (job.body->width() != job.mask->width() || job.body->height() != job.mask->height())
                fuzz::Fail("a pair of two sizes was used");
            if (job.body->width() > PaintPictures::kMaxSide || job.body->height() > PaintPictures::kMaxSide)
                fuzz::Fail("a picture past the size limit was used");
        }
        bool kept = false;
        for (auto& e : std::filesystem::directory_iterator(folder, ec)) {
            auto text = files::ReadFile(e.path(), size_t{64} << 20);
            kept = kept || (text && *text == input);
        }
        if (!kept) fuzz::Fail("the picture found was lost");
    }
    fuzz::CheckNothingOutsideDataFolder();
    return 0;
}
