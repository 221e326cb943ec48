/*
 * Finds the data folder and reads text resources from it by relative name. The first call to
 * dataRoot searches for the folder and caches the result, unless SetDataRoot has already set one.
 * LoadLines builds on LoadText, which builds on Resolve.
 */
#include "platform/engine/resources.h"

#include <unistd.h>

#include <sstream>

#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace orin {

namespace {
std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}
std::filesystem::path ExeDir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    // readlink adds no terminator, so one byte of the buffer was held back for it.
    buf[n] = 0;
    return std::filesystem::path(buf).parent_path();
}
bool SafeName(const std::string& name) {
    // Resource names are relative paths inside data/: no absolute paths, no "..".
    if (name.empty() || name[0] == '/') return false;
    // Compared part by part: "a/../b" is refused, while "a..b" passes.
    for (auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}
}  // namespace

std::filesystem::path Resources::dataRoot() {
    auto& r = Root();
    if (!r.empty()) return r;
    std::error_code ec;
    if (const char* env = std::getenv("ORIN_STUNTS_ASSETS"); env && *env && std::filesystem::is_directory(env, ec))
        return r = env;
    auto exe = ExeDir();
    // A program in /x/build/bin tries /x/build/bin/data, /x/build/data and /x/data, and takes the
    // first with a known entry inside.
    for (auto cand : {exe / "data", exe.parent_path() / "data", exe.parent_path().parent_path() / "data"})
        if (std::filesystem::is_directory(cand / "levels", ec) || std::filesystem::exists(cand / "RacerNames.txt", ec))
            return r = cand;
#ifdef ORIN_SOURCE_DATA_DIR
    return r = ORIN_SOURCE_DATA_DIR;
#else
    return r = std::filesystem::current_path() / "data";
#endif
}

void Resources::SetDataRoot(const std::filesystem::path& root) { Root() = root; }

std::filesystem::path Resources::Resolve(const std::string& name) {
    if (!SafeName(name)) return {};
    auto root = dataRoot();
    std::error_code ec;
    if (std::filesystem::is_regular_file(root / name, ec)) return root / name;
    // The exact name wins; otherwise extensions are appended in this order, so "a.b" may find
    // "a.b.txt".
    for (const char* ext : {".txt", ".json", ".xml", ".csv"})
        if (std::filesystem::is_regular_file(root / (name + ext), ec)) return root / (name + ext);
    return {};
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    auto p = Resolve(name);
    if (p.empty()) {
        Log::Warning("Resource not found: " + name);
        return std::nullopt;
    }
    return files::ReadFile(p);
}

// A missing resource and an empty one both give an empty list.
std::vector<std::string> Resources::LoadLines(const std::string& name) {
    std::vector<std::string> out;
    auto t = LoadText(name);
    if (!t) return out;
    std::istringstream ss(*t);
    std::string line;
    while (std::getline(ss, line)) {
        // getline splits at \n only, so "a\r\nb\n" needs this to give "a" and "b".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

}  // namespace orin
