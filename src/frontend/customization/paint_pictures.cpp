/*
 * Keeps a car's pair of paint pictures in step between disk and memory. A model object's name
 * becomes a folder under the persistent data path, and an empty path stands for a refused name
 * from there on: loading gives an empty job and saving gives false. Loading compares the files'
 * times and sizes with a shared cache, decodes when they differ, and moves unusable files aside.
 * Saving and deleting drop the folder's cache entry, so the next load looks at the disk again.
 */
#include "frontend/customization/paint_pictures.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/render/texture.h"

namespace orin {

namespace {

struct CachedJob {
    std::filesystem::file_time_type bodyTime, maskTime;
    uintmax_t bodySize = 0, maskSize = 0;
    PaintJob job;
};

// Decoded jobs by folder path. The first call also registers a hook that empties the map on an
// engine reset; the static flag keeps later calls from registering it again.
std::map<std::string, CachedJob>& Cache() {
    static std::map<std::string, CachedJob> cache;
    static const bool hooked = [] {
        Engine::AddResetHook([] { cache.clear(); });
        return true;
    }();
    (void)hooked;
    return cache;
}

// The picture in `file`, or nullptr (the reason in *why) when it cannot be used.
std::shared_ptr<Texture> ReadPicture(const std::filesystem::path& file, std::string* why) {
    auto bytes = files::ReadFile(file, PaintPictures::kMaxFileBytes, why);
    if (!bytes) return nullptr;
    std::vector<uint8_t> data(bytes->begin(), bytes->end());
    auto t = Texture::FromPNGBytes(data, PaintPictures::kMaxSide);
    if (!t) *why = "not a PNG picture of at most " + std::to_string(PaintPictures::kMaxSide) + " pixels a side";
    return t;
}

void SetAside(const std::filesystem::path& file, const std::string& why) {
    auto aside = files::KeepAside(file);
    if (aside.empty())
        Log::Error("Paint picture " + file.string() + " cannot be used (" + why + ") and could not be moved aside");
    else
        Log::Warning("Paint picture " + file.string() + " cannot be used (" + why + "); kept as " + aside.string() +
                     ", the car shows its factory look");
}

}  // namespace

std::string PaintPictures::FolderName(const std::string& objectName) {
    std::string name = objectName;
    // The search restarts from the front after each cut of 7 characters, so repeated marks go too:
    // " Car A(Clone)(Clone)" becomes " Car A", and the trim below leaves "Car A".
    for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
    auto notSpace = [](unsigned char c) { return c != ' '; };
    name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpace));
    name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
    if (name.empty() || name.size() > 64) return {};
    // Dots and slashes are refused here, so a name such as "../x" cannot lead out of the data
    // folder. The unsigned char matters: isalnum is undefined for negative values.
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == ' ' || c == '_' || c == '-')) return {};
    return name;
}

std::filesystem::path PaintPictures::FolderFor(const std::string& objectName) {
    std::string name = FolderName(objectName);
    if (name.empty()) return {};
    return Application::persistentDataPath() / name;
}

PaintJob PaintPictures::Load(const std::filesystem::path& folder) {
    if (folder.empty()) return {};
    const auto bodyPath = folder / kBodyFile, maskPath = folder / kMaskFile;
    std::error_code e1, e2;
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as
    // present and is then handled as an unreadable picture.
    bool hasBody = std::filesystem::exists(std::filesystem::symlink_status(bodyPath, e1));
    bool hasMask = std::filesystem::exists(std::filesystem::symlink_status(maskPath, e2));
    auto& cache = Cache();
    if (!hasBody || !hasMask) {
        cache.erase(folder.string());
        return {};
    }
    // Unchanged files since the last read: the pictures already decoded.
    CachedJob now;
    std::error_code ec;
    // Taken before the files are read: if one is rewritten during the read, the cached stamp is
    // the older one and the next call reads again.
    now.bodyTime = std::filesystem::last_write_time(bodyPath, ec);
    now.maskTime = std::filesystem::last_write_time(maskPath, ec);
    now.bodySize = std::filesystem::file_size(bodyPath, ec);
    now.maskSize = std::filesystem::file_size(maskPath, ec);
    auto it = cache.find(folder.string());
    if (it != cache.end() && it->second.bodyTime == now.bodyTime && it->second.maskTime == now.maskTime &&
        it->second.bodySize == now.bodySize && it->second.maskSize == now.maskSize)
        return it->second.job;

    std::string whyBody, whyMask;
    now.job.body = ReadPicture(bodyPath, &whyBody);
    now.job.mask = ReadPicture(maskPath, &whyMask);
    // Both files have been tried by now, so two bad ones are moved in one call. A good partner
    // stays in place, and later loads stop at the missing-file check above.
    if (!now.job.body) SetAside(bodyPath, whyBody);
    if (!now.job.mask) SetAside(maskPath, whyMask);
    if (now.job.body && now.job.mask &&
        (now.job.body->width() != now.job.mask->width() || now.job.body->height() != now.job.mask->height())) {
        SetAside(bodyPath, "its mask is another size");
        SetAside(maskPath, "its picture is another size");
        now.job = {};
    }
    if (now.job.empty()) {
        cache.erase(folder.string());
        return {};
    }
    // Copies pointers, not pixels: the caller and the cache share the same textures, so whoever
    // wants to edit them must take a copy first, as TexturePainter::SetupOn does.
    cache[folder.string()] = now;
    return now.job;
}

bool PaintPictures::Save(const std::filesystem::path& folder, const Texture& body, const Texture& mask) {
    if (folder.empty()) return false;
    if (!files::EnsureDirectory(folder)) {
        Log::Error("Could not make the folder " + folder.string() + " for the paint job");
        return false;
    }
    // The mask first: a body picture is never left beside the mask of an older paint job by a
    // failed second write (the old pair stays whole, or the new mask goes with the old body,
    // which shows the old decals with the new ones' paint cut out: never a crash, and the next
    // save puts it right).
    for (auto [tex, name] : {std::pair{&mask, kMaskFile}, std::pair{&body, kBodyFile}}) {
        auto bytes = tex->EncodePNG();
        std::string why;
        if (bytes.empty() || !files::WriteFileAtomic(folder / name, std::string(bytes.begin(), bytes.end()), &why)) {
            Log::Error("Could not save the picture " + (folder / name).string() + (why.empty() ? "" : ": " + why));
            // The mask may already be new on disk when the body fails, so the cached pair can no
            // longer be relied on.
            Cache().erase(folder.string());
            return false;
        }
        Log::Info("<color=orange>Texture Saved Successfully!</color>  " + (folder / name).string());
    }
    Cache().erase(folder.string());
    return true;
}

void PaintPictures::Delete(const std::filesystem::path& folder) {
    Cache().erase(folder.string());
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        Log::Info("Directory not found");
        return;
    }
    // The error code overload keeps a failed removal from throwing, and a file that is already
    // gone is no error.
    for (const char* name : {kBodyFile, kMaskFile}) std::filesystem::remove(folder / name, ec);
    if (std::filesystem::is_empty(folder, ec)) std::filesystem::remove(folder, ec);
}

void PaintPictures::ClearCache() { Cache().clear(); }

}  // namespace orin
