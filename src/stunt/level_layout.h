#pragma once
// A stunt level's layout record: the start and finish gates and, per kind of piece, where each copy
// stands. The stunt controller places it piece group by piece group (one group object per entry,
// named like the entry's template, its copies as children in list order); the level generator and
// the authoring tools write it. Stored as JSON text under data/levels/ (format in docs/levels.md).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

struct LevelDataScriptable {
    // One kind of piece: its template name and one placed copy per position. The three lists
    // always have the same length.
    struct LevelData {
        std::string levelObject;
        std::vector<Vec3> levelObjectPositions;
        std::vector<Quat> levelObjectRotations;
        std::vector<Vec3> levelObjectScales;

        size_t Count() const { return levelObjectPositions.size(); }
        // Appends one copy; returns its index in the lists.
        int Add(const Vec3& position, const Quat& rotation, const Vec3& scale = Vec3::One());
    };

    bool canShowStartOrEndPoint = true;
    std::string startPoint;  // template name of the start gate; empty = none
    Vec3 startPointPosition;
    Quat startPointRotation;
    Vec3 startPointScale = Vec3::One();
    std::string endPoint;  // template name of the finish gate; empty = none
    Vec3 endPointPosition;
    Quat endPointRotation;
    Vec3 endPointScale = Vec3::One();
    std::vector<LevelData> levelData;

    // The first entry for a template, or null.
    const LevelData* FindEntry(std::string_view levelObject) const;
    LevelData* FindEntry(std::string_view levelObject);
    // The first entry for a template, appended when there is none.
    LevelData& Entry(std::string_view levelObject);
    // Copies over all entries, gates not counted.
    size_t PieceCount() const;

    // Reads a layout. Unequal list lengths, a value of the wrong shape, a zero-length rotation or
    // broken JSON refuse the whole record: nothing is returned and *error says what and where.
    static std::optional<LevelDataScriptable> Parse(std::string_view json, std::string* error = nullptr);
    std::string ToJson() const;

    // Loads a layout by resource name ("levels/career/level_01"); a missing or bad file logs an
    // error naming the file and returns nothing.
    static std::optional<LevelDataScriptable> Load(const std::string& resourceName);
    // Writes the layout atomically (the old file survives a failed write).
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace orin
