#pragma once
// Text resources shipped in data/ (levels, tables, tips, racer names), loaded by name.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orin {

class Resources {
public:
    // The game's data folder: ORIN_STUNTS_ASSETS, else data/ beside the executable's folder
    // or its parent, else the source tree's data/ (developer builds).
    static std::filesystem::path dataRoot();
    static void SetDataRoot(const std::filesystem::path& root);
    // "RacerNames" finds data/RacerNames.txt (or .json/.xml, or the exact relative path).
    static std::optional<std::string> LoadText(const std::string& name);
    static std::vector<std::string> LoadLines(const std::string& name);
    static std::filesystem::path Resolve(const std::string& name);
};

}  // namespace orin
