/*
 * Converts between the designer's record, whose entries and lists are shared pointers, and the
 * plain layout record that is saved. Both directions copy the list contents, so later edits on one
 * side do not reach the other. Saving goes through ToLayout and therefore writes the trimmed
 * lists.
 */
#include "stunt/authoring/layout_asset.h"

#include <algorithm>

#include "stunt/level_layout.h"

namespace orin {

LevelDataScriptable LayoutAsset::ToLayout() const {
    LevelDataScriptable out;
    out.canShowStartOrEndPoint = canShowStartOrEndPoint;
    out.startPoint = startPoint;
    out.startPointPosition = startPointPosition;
    out.startPointRotation = startPointRotation;
    out.startPointScale = startPointScale;
    out.endPoint = endPoint;
    out.endPointPosition = endPointPosition;
    out.endPointRotation = endPointRotation;
    out.endPointScale = endPointScale;
    for (const auto& e : levelData) {
        // Null entries are dropped, so entry indexes can shift in the result.
        if (!e) continue;
        LevelDataScriptable::LevelData d;
        d.levelObject = e->levelObject;
        // Position, rotation and scale at one index describe one object, so only complete triples
        // are kept: sizes 5, 4 and 5 give 4. The three list pointers must not be null.
        size_t n = std::min({e->levelObjectPositions->size(), e->levelObjectRotations->size(),
                             e->levelObjectScales->size()});
        d.levelObjectPositions.assign(e->levelObjectPositions->begin(), e->levelObjectPositions->begin() + n);
        d.levelObjectRotations.assign(e->levelObjectRotations->begin(), e->levelObjectRotations->begin() + n);
        d.levelObjectScales.assign(e->levelObjectScales->begin(), e->levelObjectScales->begin() + n);
        out.levelData.push_back(std::move(d));
    }
    return out;
}

LayoutAsset LayoutAsset::FromLayout(const LevelDataScriptable& layout) {
    LayoutAsset a;
    a.canShowStartOrEndPoint = layout.canShowStartOrEndPoint;
    a.startPoint = layout.startPoint;
    a.startPointPosition = layout.startPointPosition;
    a.startPointRotation = layout.startPointRotation;
    a.startPointScale = layout.startPointScale;
    a.endPoint = layout.endPoint;
    a.endPointPosition = layout.endPointPosition;
    a.endPointRotation = layout.endPointRotation;
    a.endPointScale = layout.endPointScale;
    for (const auto& d : layout.levelData) {
        // A new entry already owns three empty lists; assigning through the pointers fills those.
        auto e = std::make_shared<LayoutEntry>();
        e->levelObject = d.levelObject;
        *e->levelObjectPositions = d.levelObjectPositions;
        *e->levelObjectRotations = d.levelObjectRotations;
        *e->levelObjectScales = d.levelObjectScales;
        a.levelData.push_back(std::move(e));
    }
    return a;
}

bool LayoutAsset::Save(const std::filesystem::path& file) const { return ToLayout().Save(file); }

}  // namespace orin
