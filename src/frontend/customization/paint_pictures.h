#pragma once
// The two pictures of a car's paint job on disk: "RenderedTexture.png" (the body picture, decals
// over white) and "RenderedTexture_mask.png" (where the body colour tints it), in a folder named
// after the car model inside the data folder. Written atomically (temporary file, sync, rename);
// read with size limits; a picture that cannot be read is moved aside, never used and never lost.
// Decoded pictures are kept for the run, so showing a car again costs no decoding.
#include <filesystem>
#include <memory>
#include <string>

namespace orin {

class Texture;

struct PaintJob {
    std::shared_ptr<Texture> body, mask;
    bool empty() const { return !body || !mask; }
};

class PaintPictures {
public:
    static constexpr const char* kBodyFile = "RenderedTexture.png";
    static constexpr const char* kMaskFile = "RenderedTexture_mask.png";
    // Pictures larger than this (either side) or files larger than kMaxFileBytes are refused.
    static constexpr int kMaxSide = 2048;
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    // The folder name for a model object's name: the name without "(Clone)", trimmed. Empty when
    // what is left could leave the data folder or is not a plain name (only letters, digits,
    // spaces, '_' and '-' are kept as they are; anything else refuses the name).
    static std::string FolderName(const std::string& objectName);
    // The data folder joined with FolderName; empty when the name is refused.
    static std::filesystem::path FolderFor(const std::string& objectName);

    // The paint job stored in the folder, or an empty one (the factory look) when there is none.
    // Only a complete pair of the same size counts: a picture that is not a readable PNG within
    // the limits is moved aside ("<name>.corrupt-<stamp>") and logged; so is a pair that does not
    // match. A missing partner leaves the other file where it is.
    static PaintJob Load(const std::filesystem::path& folder);
    // Writes both pictures (making the folder); false, logged, and the old files intact when
    // either could not be written.
    static bool Save(const std::filesystem::path& folder, const Texture& body, const Texture& mask);
    // Removes the two pictures and the folder when nothing else is in it. Logs "Directory not
    // found" when there is no folder.
    static void Delete(const std::filesystem::path& folder);
    // Forgets the decoded pictures (tests, a new data folder).
    static void ClearCache();
};

}  // namespace orin
