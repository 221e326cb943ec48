#pragma once
// One draw-line level as its file holds it (data/levels/drawline/level_NN.json): where the car
// starts, the finish zone, the solid shapes, the areas where no line may be drawn, and two stored
// lines: a solution that wins and a line that must not (the level's proof).
//
// Coordinates are world units, x to the right and y up; the car starts at `car` (its body's
// centre) facing right. Shapes are simple polygons, corners in either order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

struct DrawLineShape {
    // "ground": solid, a line may be drawn over it; "block": solid, no drawing over it;
    // "nodraw": not solid, no drawing over it (the car passes through).
    std::string kind = "ground";
    std::vector<Vec2> points;
    bool solid() const { return kind != "nodraw"; }
    bool drawable() const { return kind == "ground"; }
};

struct DrawLineLevelData {
    int number = 0;  // from 1
    std::string title;
    std::string hint;      // one line shown while the player draws
    Vec2 car{0, 0};
    Vec2 finishCenter{10, 0};
    Vec2 finishSize{2, 2};
    std::vector<DrawLineShape> shapes;
    std::vector<Vec2> solution;  // a line that wins, in drawing order
    std::vector<Vec2> failing;   // a line that must not win
    // Where the world ends: a car below this height has left it.
    float killY = -12.0f;

    // Reads a level document; nothing (and a reason in *error) when it is not a valid level.
    static std::optional<DrawLineLevelData> Parse(std::string_view text, std::string* error);
    std::string ToJsonText() const;

    // Every shipped level, in order: level_01, level_02, ... up to the first missing file.
    // A file that does not parse is logged and ends the list there.
    static std::vector<DrawLineLevelData> LoadShipped();
    static std::string FileName(int number);  // "levels/drawline/level_04.json"
};

}  // namespace orin
