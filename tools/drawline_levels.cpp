// Writes the thirty draw-line levels into data/levels/drawline/ and proves each one: its stored
// solution line, drawn headless like a player's stroke, must bring the car to the finish, and its
// stored failing line must not. It exits with 1 when any proof fails.
//
//   drawline_levels              write every level, then prove them all
//   drawline_levels --only 7     write every level, prove level 7
//
// A level may list candidate lines (take-off ramps of a jump, say): when its solution does not
// win, they are tried in order and the first that wins is stored as the solution.
//
// Coordinates: world units, x right, y up. The car starts on a ledge whose top is y = 0, its
// body centred at (0, 0.62); the side view shows x from about -5.7 to 13.4 and y from about -4.7
// to 6 at the start, so every finish is in sight. Lines keep below y = 4 (the HUD's band).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drawline/drawline_car_controller.h"
#include "drawline/drawline_game_play.h"
#include "drawline/drawline_level.h"
#include "drawline/line_trial.h"
#include "platform/engine/engine.h"

using namespace orin;

namespace {

constexpr float kSpacing = 0.2f;   // stored lines: a point every 0.2 units, like a steady hand
constexpr float kFloor = -9.0f;    // ground shapes reach below the view
constexpr float kTrialSeconds = 20.0f;
constexpr float kFar = 26.0f;
constexpr float kFinishRightEdge = 12.9f;    // the far ledges run on past the finish, out of sight

std::vector<Vec2> Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Points every kSpacing along a smooth curve through the control points (Catmull-Rom).
std::vector<Vec2> Stroke(const std::vector<Vec2>& ctrl) {
    std::vector<Vec2> dense;
    if (ctrl.size() < 2) return ctrl;
    for (size_t i = 0; i + 1 < ctrl.size(); ++i) {
        Vec2 p0 = i > 0 ? ctrl[i - 1] : ctrl[i], p1 = ctrl[i], p2 = ctrl[i + 1];
        Vec2 p3 = i + 2 < ctrl.size() ? ctrl[i + 2] : ctrl[i + 1];
        for (int k = 0; k < 40; ++k) {
            float t = static_cast<float>(k) / 40.0f, t2 = t * t, t3 = t2 * t;
            Vec2 p = (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                      (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) * 0.5f;
            dense.push_back(p);
        }
    }
    dense.push_back(ctrl.back());
    std::vector<Vec2> out{dense.front()};
    for (const Vec2& p : dense)
        if (Vec2::Distance(out.back(), p) >= kSpacing) out.push_back(p);
    if (Vec2::Distance(out.back(), dense.back()) > 0.05f) out.push_back(dense.back());
    return out;
}

// Straight segments through the points (no rounding of the corners).
std::vector<Vec2> Polyline(const std::vector<Vec2>& ctrl) {
    std::vector<Vec2> out;
    for (size_t i = 0; i + 1 < ctrl.size(); ++i) {
        Vec2 a = ctrl[i], b = ctrl[i + 1];
        int n = std::max(1, static_cast<int>(std::ceil(Vec2::Distance(a, b) / kSpacing)));
        for (int k = 0; k < n; ++k) out.push_back(Vec2::Lerp(a, b, static_cast<float>(k) / static_cast<float>(n)));
    }
    out.push_back(ctrl.back());
    return out;
}

// A smooth ramp from (x0, y0) to (x1, y1) leaving with slope s0 and arriving with slope s1 (dy/dx).
std::vector<Vec2> Ramp(float x0, float y0, float x1, float y1, float s0, float s1) {
    std::vector<Vec2> dense;
    float h = x1 - x0;
    for (int k = 0; k <= 400; ++k) {
        float t = static_cast<float>(k) / 400.0f, t2 = t * t, t3 = t2 * t;
        float y = (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * h * s0 + (-2 * t3 + 3 * t2) * y1 + (t3 - t2) * h * s1;
        dense.push_back({x0 + h * t, y});
    }
    std::vector<Vec2> out{dense.front()};
    for (const Vec2& p : dense)
        if (Vec2::Distance(out.back(), p) >= kSpacing) out.push_back(p);
    if (Vec2::Distance(out.back(), dense.back()) > 0.05f) out.push_back(dense.back());
    return out;
}

// Take-off ramps ending at xEnd, tried from the gentlest: the solver keeps the first that flies.
std::vector<std::vector<Vec2>> JumpRamps(float xEnd, float yLow, float yHigh, std::vector<float> dives = {-0.35f}) {
    std::vector<std::vector<Vec2>> out;
    for (float dive : dives)
        for (float slope : {0.6f, 0.75f, 0.9f, 0.5f, 1.05f})
            for (float y = yHigh; y >= yLow - 1e-3f; y -= 0.15f)
                for (float x = xEnd; x >= xEnd - 0.6f; x -= 0.3f) out.push_back(Ramp(1.0f, -0.05f, x, y, dive, slope));
    return out;
}

struct Level {
    DrawLineLevelData d;
    std::vector<std::vector<Vec2>> candidates;  // tried in order when the solution fails
    Level& Title(const char* t, const char* hint) {
        d.title = t;
        d.hint = hint;
        return *this;
    }
    Level& Ground(std::vector<Vec2> pts) {
        d.shapes.push_back({"ground", std::move(pts)});
        return *this;
    }
    Level& Ledge(float x0, float x1, float top) { return Ground(Rect(x0, kFloor, x1, top)); }
    Level& Block(std::vector<Vec2> pts) {
        d.shapes.push_back({"block", std::move(pts)});
        return *this;
    }
    Level& NoDraw(std::vector<Vec2> pts) {
        d.shapes.push_back({"nodraw", std::move(pts)});
        return *this;
    }
    // The finish zone standing on a surface at height `top`, centred at x.
    Level& FinishAt(float x, float top, float w = 2.4f, float h = 2.0f) {
        // The whole zone in sight from the start, whatever the window's shape (the view is 19.2
        // units across with the car 30 % from its left edge).
        x = std::min(x, kFinishRightEdge - w / 2);
        d.finishCenter = {x, top + h / 2};
        d.finishSize = {w, h};
        return *this;
    }
    Level& Solution(std::vector<Vec2> pts) {
        d.solution = std::move(pts);
        return *this;
    }
    Level& Candidates(std::vector<std::vector<Vec2>> lines) {
        candidates = std::move(lines);
        if (d.solution.empty() && !candidates.empty()) d.solution = candidates.front();
        return *this;
    }
    Level& Failing(std::vector<Vec2> pts) {
        d.failing = std::move(pts);
        return *this;
    }
};

Level Start() {
    Level l;
    l.d.car = {0, 0.62f};
    l.d.killY = -8.0f;
    l.Ledge(-8, 1.5f, 0);
    return l;
}

// A column no line may cross (a no-draw area from the bottom of the world to the top of the view).
std::vector<Vec2> Column(float x0, float x1) { return Rect(x0, kFloor, x1, 9.0f); }

std::vector<Level> Levels() {
    std::vector<Level> v;
    // 1. A first gap, straight across.
    v.push_back(Start().Title("First Road", "Drag a road across the gap (or arrows + Space)")
                    .Ledge(6.0f, kFar, 0).FinishAt(9.5f, 0)
                    .Solution(Polyline({{1.0f, -0.05f}, {6.6f, -0.05f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {3.2f, -0.05f}})));
    // 2. A wider gap.
    v.push_back(Start().Title("Long Bridge", "A long gap needs a long road")
                    .Ledge(8.5f, kFar, 0).FinishAt(11.2f, 0)
                    .Solution(Polyline({{1.0f, -0.05f}, {9.1f, -0.05f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {5.0f, -0.05f}})));
    // 3. The far side is higher.
    v.push_back(Start().Title("Step Up", "Roads can climb")
                    .Ledge(7.0f, kFar, 1.5f).FinishAt(10.0f, 1.5f)
                    .Solution(Polyline({{1.0f, -0.05f}, {7.4f, 1.45f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {6.9f, -0.05f}})));
    // 4. The far side is lower: a gentle way down.
    v.push_back(Start().Title("Down Below", "Lead the car down gently")
                    .Ledge(7.5f, kFar, -2.5f).FinishAt(10.5f, -2.5f)
                    .Solution(Polyline({{1.0f, -0.05f}, {7.9f, -2.55f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {3.5f, -0.9f}})));
    // 5. A hill to the finish.
    v.push_back(Start().Title("Hill Top", "Curve the road up the hill")
                    .Ledge(9.0f, kFar, 3.0f).FinishAt(11.4f, 3.0f)
                    .Solution(Stroke({{1.0f, -0.05f}, {5.0f, 0.9f}, {9.4f, 2.95f}}))
                    .Failing(Stroke({{1.0f, -0.05f}, {4.0f, 0.7f}, {6.0f, 1.5f}})));
    // 6. A stone wall: no drawing on it, so the road goes over.
    v.push_back(Start().Title("The Wall", "Stone cannot be drawn on: go over it")
                    .Ledge(1.5f, kFar, 0).Block(Rect(4.5f, 0, 5.5f, 2.2f)).FinishAt(10.5f, 0)
                    .Solution(Stroke({{1.0f, -0.05f}, {3.0f, 1.6f}, {4.4f, 2.6f}, {5.6f, 2.6f}, {7.2f, 1.4f}, {9.0f, -0.05f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {4.2f, -0.05f}})));
    // 7. A red area in the gap: the pen cannot pass it, the car can.
    v.push_back(Start().Title("Red Zone", "No lines in the red: find a way around")
                    .Ledge(8.5f, kFar, 0).NoDraw(Rect(4.0f, -1.5f, 5.5f, 1.0f)).FinishAt(11.2f, 0)
                    .Solution(Stroke({{1.0f, -0.05f}, {3.2f, 1.1f}, {4.75f, 1.55f}, {6.3f, 1.1f}, {9.0f, -0.05f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {9.0f, -0.05f}})));
    // 8. An island in the middle: one road over both gaps.
    v.push_back(Start().Title("Island Hop", "One road can cross both gaps")
                    .Ledge(4.5f, 6.0f, 0.5f).Ledge(9.5f, kFar, 0).FinishAt(12.0f, 0)
                    .Solution(Polyline({{1.0f, -0.05f}, {4.3f, 0.5f}, {6.2f, 0.5f}, {9.9f, -0.05f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {9.9f, -0.05f}})));
    // 9. A low stone overhead: keep the road under it.
    v.push_back(Start().Title("Low Bridge", "Mind the roof of the car")
                    .Ledge(8.5f, kFar, 0).Block(Rect(3.5f, 1.0f, 5.5f, 9.0f)).FinishAt(11.2f, 0)
                    .Solution(Stroke({{1.0f, -0.05f}, {3.2f, -0.75f}, {5.8f, -0.75f}, {8.9f, -0.05f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {8.9f, -0.05f}})));
    // 10. A tall cliff.
    v.push_back(Start().Title("Cliff Climb", "Steep roads need a run-up")
                    .Ledge(9.0f, kFar, 3.4f).FinishAt(11.4f, 3.4f)
                    .Solution(Stroke({{1.0f, -0.05f}, {4.0f, 0.5f}, {7.0f, 2.2f}, {9.4f, 3.35f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {2.8f, 3.35f}})));
    // 11. The first jump: nothing may be drawn in the red column, so the car must fly it.
    v.push_back(Start().Title("First Jump", "Build a ramp and fly over the red")
                    .NoDraw(Column(4.6f, 5.8f)).Ledge(6.3f, kFar, 0).FinishAt(9.5f, 0)
                    .Candidates(JumpRamps(4.4f, -0.5f, -0.1f))
                    .Failing(Ramp(1.0f, -0.05f, 3.0f, -0.7f, -0.35f, 0.0f)));
    // 12. Two walls.
    v.push_back(Start().Title("Double Wall", "Two walls, one road")
                    .Ledge(1.5f, kFar, 0).Block(Rect(3.6f, 0, 4.4f, 1.6f)).Block(Rect(7.0f, 0, 7.8f, 2.4f)).FinishAt(11.0f, 0)
                    .Solution(Stroke({{1.0f, -0.05f}, {3.4f, 2.0f}, {5.6f, 2.9f}, {8.0f, 2.9f}, {9.8f, -0.05f}}))
                    .Failing(Stroke({{1.0f, -0.05f}, {3.3f, 1.9f}, {4.7f, 1.9f}, {6.0f, -0.05f}})));
    // 13. A stone in the way down.
    v.push_back(Start().Title("Stepping Stone", "Over the stone, then down")
                    .Ledge(8.8f, kFar, -2.6f).Block(Rect(4.0f, -3.0f, 5.2f, 0.3f)).FinishAt(11.4f, -2.6f)
                    .Solution(Stroke({{1.0f, -0.05f}, {3.2f, 0.6f}, {4.6f, 0.75f}, {6.0f, 0.4f}, {7.6f, -1.4f}, {9.2f, -2.65f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {9.2f, -2.65f}})));
    // 14. A corridor under a stone roof, then a climb.
    v.push_back(Start().Title("Low Corridor", "Stay low under the roof, climb after it")
                    .Block(Rect(3.0f, 1.1f, 7.0f, 9.0f)).NoDraw(Rect(3.5f, kFloor, 6.5f, -0.45f))
                    .Ledge(9.0f, kFar, 0.8f).FinishAt(11.5f, 0.8f)
                    .Solution(Stroke({{1.0f, -0.05f}, {7.0f, -0.05f}, {9.3f, 0.75f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {9.3f, 0.75f}})));
    // 15. A wider jump down to a lower landing.
    v.push_back(Start().Title("Leap Down", "Fly over the red to the lower ledge")
                    .NoDraw(Column(4.3f, 6.6f)).Ledge(6.9f, kFar, -1.2f).FinishAt(10.0f, -1.2f)
                    .Candidates(JumpRamps(4.1f, -0.6f, -0.2f))
                    .Failing(Ramp(1.0f, -0.05f, 3.0f, -0.7f, -0.35f, 0.0f)));
    // 16. The mountain: a long climb with a bend.
    v.push_back(Start().Title("Mountain Road", "A long climb: keep it smooth")
                    .Ledge(9.6f, kFar, 3.6f).Block(Rect(5.0f, -9.0f, 6.4f, 0.6f)).FinishAt(12.0f, 3.6f)
                    .Solution(Stroke({{1.0f, -0.05f}, {3.6f, 0.6f}, {6.0f, 1.5f}, {8.0f, 2.7f}, {10.0f, 3.55f}}))
                    .Failing(Stroke({{1.0f, -0.05f}, {3.2f, 0.2f}, {4.7f, 0.2f}})));
    // 17. Under one stone, over the next.
    v.push_back(Start().Title("Zigzag", "Under the first stone, over the second")
                    .Block(Rect(3.0f, 0.9f, 4.2f, 9.0f)).Block(Rect(6.4f, kFloor, 7.4f, 0.5f))
                    .Ledge(9.6f, kFar, 0).FinishAt(12.0f, 0)
                    .Solution(Stroke({{1.0f, -0.05f}, {2.6f, -0.4f}, {4.4f, -0.4f}, {6.2f, 0.95f}, {7.6f, 0.95f}, {10.0f, -0.05f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {10.0f, -0.05f}})));
    // 18. Red above: the road dips through the valley and climbs out.
    v.push_back(Start().Title("Valley", "Down through the valley, up the far side")
                    .NoDraw(Rect(2.8f, 0.35f, 8.2f, 9.0f)).Ledge(10.0f, kFar, 0.8f).FinishAt(12.3f, 0.8f)
                    .Solution(Stroke({{1.0f, -0.05f}, {4.0f, -1.4f}, {7.0f, -1.1f}, {10.3f, 0.75f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {10.3f, 0.75f}})));
    // 19. A jump up onto a higher ledge.
    v.push_back(Start().Title("Jump Up", "Aim high: the far ledge is higher")
                    .NoDraw(Column(4.6f, 5.6f)).Ledge(6.0f, kFar, 0.3f).FinishAt(9.4f, 0.3f)
                    .Candidates(JumpRamps(4.4f, -0.4f, 0.2f))
                    .Failing(Ramp(1.0f, -0.05f, 3.0f, -0.7f, -0.35f, 0.0f)));
    // 20. A wall on a hillside.
    v.push_back(Start().Title("Hillside Wall", "Climb, clear the wall, land softly")
                    .Ground({{1.5f, kFloor}, {kFar, kFloor}, {kFar, 1.6f}, {9.0f, 1.6f}, {1.5f, 0}})
                    .Block(Rect(5.0f, 0.6f, 5.8f, 2.8f)).FinishAt(11.6f, 1.6f)
                    .Solution(Stroke({{1.0f, -0.05f}, {3.4f, 2.1f}, {4.9f, 3.2f}, {6.0f, 3.2f}, {7.8f, 2.0f}, {9.4f, 1.55f}}))
                    .Failing(Stroke({{1.0f, -0.05f}, {3.0f, 1.0f}, {4.7f, 1.3f}})));
    // 21. The finish sits below the start, past a wall of stone.
    v.push_back(Start().Title("Deep Drop", "Under the stone and down to the flag")
                    .Block(Rect(4.5f, -0.8f, 5.7f, 9.0f)).Ledge(7.5f, kFar, -2.6f).FinishAt(10.6f, -2.6f)
                    .Solution(Stroke({{1.0f, -0.05f}, {3.0f, -1.1f}, {4.3f, -2.2f}, {6.0f, -2.5f}, {7.9f, -2.65f}}))
                    .Failing(Stroke({{1.0f, -0.05f}, {3.0f, -0.5f}, {4.3f, -1.2f}})));
    // 22. Two red areas: over the first, under the second.
    v.push_back(Start().Title("Red Slalom", "Over one red, under the other")
                    .NoDraw(Rect(2.8f, -3.0f, 4.0f, 0.3f)).NoDraw(Rect(6.0f, -0.1f, 7.2f, 9.0f))
                    .Ledge(9.8f, kFar, -1.2f).FinishAt(12.2f, -1.2f)
                    .Solution(Stroke({{1.0f, -0.05f}, {2.6f, 0.6f}, {4.2f, 0.6f}, {5.6f, -0.6f}, {7.6f, -0.9f}, {10.2f, -1.25f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {10.2f, -1.25f}})));
    // 23. A jump over a stone column.
    v.push_back(Start().Title("Stone Jump", "Ramp up and over the pillar")
                    .Block(Rect(4.7f, kFloor, 5.5f, 0.4f)).NoDraw(Rect(4.6f, 0.4f, 5.6f, 9.0f))
                    .Ledge(6.6f, kFar, 0).FinishAt(9.6f, 0)
                    .Candidates(JumpRamps(4.4f, -0.4f, 0.1f))
                    .Failing(Ramp(1.0f, -0.05f, 3.0f, -0.7f, -0.35f, 0.0f)));
    // 24. A climb through a gap in the rock.
    v.push_back(Start().Title("Keyhole", "Thread the road through the gap in the rock")
                    .Block(Rect(5.0f, kFloor, 6.0f, 0.3f)).Block(Rect(5.0f, 2.2f, 6.0f, 9.0f))
                    .Ledge(9.5f, kFar, 1.4f).FinishAt(12.0f, 1.4f)
                    .Solution(Stroke({{1.0f, -0.05f}, {3.0f, 0.3f}, {4.8f, 0.75f}, {6.3f, 0.85f}, {9.8f, 1.35f}}))
                    .Failing(Stroke({{1.0f, -0.05f}, {3.0f, 1.4f}, {4.8f, 2.6f}, {6.3f, 2.7f}, {9.8f, 1.35f}})));
    // 25. The longest jump.
    v.push_back(Start().Title("Long Leap", "Fast and far: the ramp decides")
                    .NoDraw(Column(4.7f, 6.5f)).Ledge(6.9f, kFar, -0.6f).FinishAt(10.5f, -0.6f)
                    .Candidates(JumpRamps(4.5f, -0.6f, -0.1f))
                    .Failing(Ramp(1.0f, -0.05f, 3.0f, -0.7f, -0.35f, 0.0f)));
    // 26. Up the cliff with a red band across the middle.
    v.push_back(Start().Title("Red Cliff", "Under the red band, then climb")
                    .NoDraw(Rect(2.8f, 0.35f, 6.0f, 1.8f)).Ledge(10.0f, kFar, 2.4f).FinishAt(12.3f, 2.4f)
                    .Solution(Stroke({{1.0f, -0.05f}, {3.0f, -0.4f}, {6.0f, -0.35f}, {8.3f, 1.1f}, {10.3f, 2.35f}}))
                    .Failing(Polyline({{1.0f, -0.05f}, {10.3f, 2.35f}})));
    // 27. Stones above and below: weave between them.
    v.push_back(Start().Title("Stone Garden", "Weave between the stones")
                    .Block(Rect(3.0f, -9.0f, 4.0f, 0.2f)).Block(Rect(5.6f, 1.6f, 6.6f, 9.0f)).Block(Rect(8.0f, -9.0f, 9.0f, 0.4f))
                    .Ledge(10.8f, kFar, 0).FinishAt(12.6f, 0, 2.0f)
                    .Solution(Stroke({{1.0f, -0.05f}, {2.8f, 0.55f}, {4.2f, 0.6f}, {5.4f, 0.3f}, {6.8f, 0.3f}, {7.8f, 0.8f}, {9.2f, 0.8f}, {11.0f, -0.05f}}))
                    .Failing(Stroke({{1.0f, -0.05f}, {2.8f, 0.6f}, {4.2f, 0.65f}, {6.0f, 0.75f}, {7.8f, 0.8f}, {9.2f, 0.8f}, {11.0f, -0.05f}})));
    // 28. Jump, then climb.
    v.push_back(Start().Title("Jump and Climb", "Land the jump, then climb to the flag")
                    .NoDraw(Column(4.5f, 5.6f)).Ground({{6.0f, kFloor}, {kFar, kFloor}, {kFar, 2.2f}, {11.0f, 2.2f}, {6.0f, 0}})
                    .FinishAt(12.6f, 2.2f, 2.2f)
                    .Candidates(JumpRamps(4.3f, -0.4f, 0.0f))
                    .Failing(Ramp(1.0f, -0.05f, 3.0f, -0.7f, -0.35f, 0.0f)));
    // 29. The finish high above: a winding climb between stones.
    v.push_back(Start().Title("Sky Ledge", "Wind your way up to the sky ledge")
                    .Block(Rect(3.8f, -9.0f, 5.0f, 0.8f)).Block(Rect(6.6f, 3.2f, 7.6f, 9.0f))
                    .Ledge(10.2f, kFar, 3.0f).FinishAt(12.4f, 3.0f)
                    .Solution(Stroke({{1.0f, -0.05f}, {3.2f, 0.9f}, {5.2f, 1.5f}, {7.1f, 1.8f}, {8.8f, 2.4f}, {10.5f, 2.95f}}))
                    .Failing(Stroke({{1.0f, -0.05f}, {3.2f, 1.4f}, {5.2f, 2.6f}, {6.4f, 3.0f}})));
    // 30. Everything at once: red overhead, a stone to cross, a stone to duck, a climb to the flag.
    {
        Level l = Start();
        l.Title("Grand Finale", "Down, over, under and up: one road for all of it")
            .NoDraw(Rect(2.6f, 0.3f, 4.6f, 9.0f)).Block(Rect(6.0f, kFloor, 6.8f, -0.2f))
            .Block(Rect(8.0f, 1.8f, 9.0f, 9.0f)).Ledge(10.5f, kFar, 1.0f).FinishAt(12.5f, 1.0f, 2.0f);
        std::vector<std::vector<Vec2>> tries;
        for (float over : {0.25f, 0.1f, 0.4f})
            for (float dip : {-0.7f, -0.5f, -0.9f})
                for (float under : {0.35f, 0.2f, 0.5f})
                    tries.push_back(Stroke({{1.0f, -0.05f}, {3.2f, dip}, {5.0f, dip + 0.2f}, {6.4f, over}, {8.5f, under},
                                            {10.8f, 0.95f}}));
        l.Candidates(tries).Failing(Polyline({{1.0f, -0.05f}, {10.8f, 0.95f}}));
        v.push_back(l);
    }
    return v;
}

std::shared_ptr<ManualClock> gClock;
std::filesystem::path gData;

// A fresh engine for each trial, headless, offline, on a throw-away save.
void Fresh() {
    Engine::ResetAll();
    gClock = std::make_shared<ManualClock>();
    Engine::Get().SetClock(gClock);
    std::filesystem::remove_all(gData);
    Application::SetPersistentDataPath(gData);
    Application::SetLaunchBrowser(false);
    Application::isHeadless = true;
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Input::SetScreenSize({1280, 720});
    Prefs::Reload();
    Engine::Get().Tick();
}

LineTrialResult Trial(int level, const std::vector<Vec2>& line, Vec2 screen = {1280, 720}) {
    static bool trace = std::getenv("DRAWLINE_TRACE") != nullptr;
    auto step = [] {
        gClock->Advance(1.0 / 60.0);
        Engine::Get().Tick();
        if (!trace || Time::frameCount() % 30) return;
        auto* game = Drawline_GamePlay::instance;
        auto* car = game ? game->car() : nullptr;
        if (!car || !car->forceInput) return;
        Vec3 p = car->transform().position();
        std::printf("  t %.1f car %.2f %.2f angle %.0f speed %.2f grounded %d motor %.0f\n", Time::time(), p.x, p.y,
                    car->transform().eulerAngles().z, car->speed, car->isGrounded, car->motorBack.motorSpeed);
    };
    Fresh();
    Input::SetScreenSize(screen);
    return RunLineTrial(level, line, kTrialSeconds, step);
}

// Points as the level file stores them (three decimals).
std::vector<Vec2> Stored(const std::vector<Vec2>& line) {
    std::vector<Vec2> out;
    for (const Vec2& p : line)
        out.push_back({static_cast<float>(std::round(static_cast<double>(p.x) * 1000.0) / 1000.0),
                       static_cast<float>(std::round(static_cast<double>(p.y) * 1000.0) / 1000.0)});
    return out;
}

// A line drawn on a screen of another shape lands a hair away from where it was drawn on this one,
// and no hand is that steady: a solution must win on a wide phone, a laptop and a tall tablet, and
// drawn a little higher or lower.
LineTrialResult TrialEverywhere(int level, const std::vector<Vec2>& line) {
    LineTrialResult first;
    auto stored = Stored(line);
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{2400, 1080}, Vec2{1920, 1080}, Vec2{1024, 768}}) {
        auto r = Trial(level, stored, screen);
        if (screen.x == 1280) first = r;
        if (!r.reached) return r;
    }
    for (float dy : {0.04f, -0.04f}) {
        auto moved = stored;
        for (Vec2& p : moved) p.y += dy;
        auto r = Trial(level, moved);
        if (!r.reached) return r;
    }
    return first;
}

// Proves a level; when its solution does not win, the candidates are tried in order and the
// first that wins becomes the solution.
bool Prove(Level& level) {
    DrawLineLevelData& d = level.d;
    auto ok = TrialEverywhere(d.number, d.solution);
    for (size_t i = 0; !ok.reached && i < level.candidates.size(); ++i) {
        auto r = TrialEverywhere(d.number, level.candidates[i]);
        if (r.reached) {
            d.solution = Stored(level.candidates[i]);
            ok = r;
        }
    }
    d.solution = Stored(d.solution);
    d.failing = Stored(d.failing);
    auto bad = Trial(d.number, d.failing);
    bool pass = ok.reached && !bad.reached;
    std::printf("level %2d %-18s solution: %s in %4.1f s %s| failing line: %s (%s)\n", d.number, d.title.c_str(),
                ok.reached ? "finish" : "NO FINISH", ok.seconds, ok.reached ? "" : ("(" + ok.reason + ") ").c_str(),
                bad.reached ? "REACHED THE FINISH" : "fails", bad.reason.c_str());
    return pass;
}

}  // namespace

int main(int argc, char** argv) {
    int only = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: drawline_levels [--only N]\n");
            return 2;
        }
    }
    auto dir = Resources::dataRoot() / "levels" / "drawline";
    gData = std::filesystem::temp_directory_path() / ("orin-drawline-levels-" + std::to_string(::getpid()));

    auto levels = Levels();
    for (size_t i = 0; i < levels.size(); ++i) {
        levels[i].d.number = static_cast<int>(i) + 1;
        // Every file goes through the game's own reader before anything is proved.
        std::string error;
        if (!DrawLineLevelData::Parse(levels[i].d.ToJsonText(), &error)) {
            std::fprintf(stderr, "level %zu does not read back: %s\n", i + 1, error.c_str());
            return 1;
        }
    }
    auto writeAll = [&] {
        std::filesystem::create_directories(dir);
        for (int n = static_cast<int>(levels.size()) + 1; n < 100; ++n)
            std::filesystem::remove(Resources::dataRoot() / DrawLineLevelData::FileName(n));
        for (const auto& l : levels) {
            std::ofstream f(Resources::dataRoot() / DrawLineLevelData::FileName(l.d.number), std::ios::binary | std::ios::trunc);
            f << l.d.ToJsonText();
        }
    };
    // The proofs play the level files as written; the solutions found are written back.
    writeAll();
    int failures = 0;
    for (auto& l : levels) {
        if (only && l.d.number != only) continue;
        if (!Prove(l)) ++failures;
    }
    writeAll();
    std::printf("%d level(s) failed their proof\n", failures);
    std::filesystem::remove_all(gData);
    return failures ? 1 : 0;
}
