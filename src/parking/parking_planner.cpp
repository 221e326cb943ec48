/*
 * Plans a drivable route for a car among turned boxes in a rectangular lot. The search starts at
 * the goal and grows backwards in short arcs until it comes near the start, guided by a grid of
 * distances to the start, so following the parents afterwards gives the route in driving order.
 * Boxes have to be added before planning. Collision queries, though const, update shared stamps,
 * so one planner must not be queried from several threads at once.
 */
#include "parking/parking_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace orin {

namespace {

// fmod keeps the sign of its input, hence the correction: -90 becomes 270, and 725 becomes 5.
float Wrap360(float h) {
    h = std::fmod(h, 360.0f);
    return h < 0 ? h + 360.0f : h;
}

// Takes the shorter way round: 350 and 10 differ by 340 one way, so the result is 20.
float AngleDiff(float a, float b) {
    float d = std::fabs(Wrap360(a - b));
    return d > 180 ? 360 - d : d;
}

// Moves a car's centre by arc length s (negative: backwards) with rear-axle curvature k (1/m,
// positive turning right when driving forwards).
ParkingPose Move(const ParkingPose& p, float s, float k, float wheelbase) {
    // The turn is computed at the rear axle, taken to lie half a wheelbase behind the centre,
    // because that point follows the plain arc. The centre is recovered at the end using the new
    // heading.
    float th = p.heading * kDeg2Rad;
    float half = wheelbase * 0.5f;
    float rx = p.x - std::sin(th) * half, rz = p.z - std::cos(th) * half;
    float th1 = th + k * s;
    // The arc formulas divide by k, so nearly straight moves need their own branch. With k = 0.2
    // and s = 1 the heading changes by 0.2 rad, about 11.5 degrees.
    if (std::fabs(k) > 1e-5f) {
        rx += (std::cos(th) - std::cos(th1)) / k;
        rz += (std::sin(th1) - std::sin(th)) / k;
    } else {
        rx += std::sin(th) * s;
        rz += std::cos(th) * s;
    }
    return {rx + std::sin(th1) * half, rz + std::cos(th1) * half, Wrap360(th1 * kRad2Deg)};
}

}  // namespace

// Sums straight chords between points, so a curve comes out slightly short. Fewer than two points
// give 0.
float ParkingPathSegment::Length() const {
    float l = 0;
    for (size_t i = 1; i < points.size(); ++i) l += std::hypot(points[i].x - points[i - 1].x, points[i].z - points[i - 1].z);
    return l;
}

float ParkingPath::Length() const {
    float l = 0;
    for (auto& s : segments) l += s.Length();
    return l;
}

// At least one row and column are kept even for a lot of no size, so the clamped bucket indices
// elsewhere stay valid.
ParkingPlanner::ParkingPlanner(float minX, float minZ, float maxX, float maxZ)
    : minX_(minX), minZ_(minZ), maxX_(maxX), maxZ_(maxZ) {
    bucketCols_ = std::max(1, static_cast<int>(std::ceil((maxX - minX) / kBucket)));
    bucketRows_ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / kBucket)));
    buckets_.assign(static_cast<size_t>(bucketCols_ * bucketRows_), {});
}

// The buckets hold indices into boxes_, so both must be emptied together. The grid itself keeps
// its size.
void ParkingPlanner::ClearBoxes() {
    boxes_.clear();
    for (auto& b : buckets_) b.clear();
}

void ParkingPlanner::AddBox(float x, float z, float width, float length, float headingDeg) {
    Box b;
    b.x = x;
    b.z = z;
    b.hw = width * 0.5f;
    b.hl = length * 0.5f;
    float th = headingDeg * kDeg2Rad;
    b.c = std::cos(th);
    b.s = std::sin(th);
    // Half extents of the upright rectangle around the turned box. A box 2 m wide and 4 m long
    // turned by 90 degrees gets ex = 2 and ez = 1.
    float ex = std::fabs(b.c) * b.hw + std::fabs(b.s) * b.hl;
    float ez = std::fabs(b.s) * b.hw + std::fabs(b.c) * b.hl;
    b.minX = x - ex; b.maxX = x + ex; b.minZ = z - ez; b.maxZ = z + ez;
    int idx = static_cast<int>(boxes_.size());
    boxes_.push_back(b);
    // Clamping files a box that sticks out of the lot under the edge buckets instead of indexing
    // outside the grid. A box is listed in every bucket its bounds touch.
    int c0 = std::clamp(static_cast<int>((b.minX - minX_) / kBucket), 0, bucketCols_ - 1);
    int c1 = std::clamp(static_cast<int>((b.maxX - minX_) / kBucket), 0, bucketCols_ - 1);
    int r0 = std::clamp(static_cast<int>((b.minZ - minZ_) / kBucket), 0, bucketRows_ - 1);
    int r1 = std::clamp(static_cast<int>((b.maxZ - minZ_) / kBucket), 0, bucketRows_ - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) buckets_[static_cast<size_t>(r * bucketCols_ + c)].push_back(idx);
    // RectHits indexes the stamps by box, so there must be one for each box before the next query.
    stamp_.assign(boxes_.size(), 0);
}

// Tells whether a turned rectangle, given by half sizes, touches a box or leaves the lot. Buckets
// narrow the candidates, upright bounds discard the distant ones, and a separating axis test
// decides the rest.
bool ParkingPlanner::RectHits(float x, float z, float hw, float hl, float headingDeg) const {
    float th = headingDeg * kDeg2Rad;
    float c = std::cos(th), s = std::sin(th);
    // Axes of a box turned by heading h: right (cos h, -sin h), forward (sin h, cos h).
    float ex = std::fabs(c) * hw + std::fabs(s) * hl;
    float ez = std::fabs(s) * hw + std::fabs(c) * hl;
    if (x - ex < minX_ || x + ex > maxX_ || z - ez < minZ_ || z + ez > maxZ_) return true;
    int c0 = std::clamp(static_cast<int>((x - ex - minX_) / kBucket), 0, bucketCols_ - 1);
    int c1 = std::clamp(static_cast<int>((x + ex - minX_) / kBucket), 0, bucketCols_ - 1);
    int r0 = std::clamp(static_cast<int>((z - ez - minZ_) / kBucket), 0, bucketRows_ - 1);
    int r1 = std::clamp(static_cast<int>((z + ez - minZ_) / kBucket), 0, bucketRows_ - 1);
    // A new stamp value marks the boxes seen in this query, so a box listed in several buckets is
    // tested once without clearing the marks each time.
    ++stampValue_;
    const float ar[2][2] = {{c, -s}, {s, c}};  // car right, forward
    for (int r = r0; r <= r1; ++r)
        for (int col = c0; col <= c1; ++col)
            for (int i : buckets_[static_cast<size_t>(r * bucketCols_ + col)]) {
                if (stamp_[static_cast<size_t>(i)] == stampValue_) continue;
                stamp_[static_cast<size_t>(i)] = stampValue_;
                const Box& b = boxes_[static_cast<size_t>(i)];
                if (x + ex < b.minX || x - ex > b.maxX || z + ez < b.minZ || z - ez > b.maxZ) continue;
                const float br[2][2] = {{b.c, -b.s}, {b.s, b.c}};
                float dx = b.x - x, dz = b.z - z;
                bool separated = false;
                // Two rectangles are apart exactly when their shadows on one of their four side
                // directions do not overlap. Mere contact counts as a hit: with half widths of 1
                // and 1.5 along an axis, centres 2.5 m apart collide and 2.6 m apart do not.
                for (int k = 0; k < 4 && !separated; ++k) {
                    const float* axis = k < 2 ? ar[k] : br[k - 2];
                    float dist = std::fabs(dx * axis[0] + dz * axis[1]);
                    float ra = hw * std::fabs(ar[0][0] * axis[0] + ar[0][1] * axis[1]) +
                               hl * std::fabs(ar[1][0] * axis[0] + ar[1][1] * axis[1]);
                    float rb = b.hw * std::fabs(br[0][0] * axis[0] + br[0][1] * axis[1]) +
                               b.hl * std::fabs(br[1][0] * axis[0] + br[1][1] * axis[1]);
                    separated = dist > ra + rb;
                }
                if (!separated) return true;
            }
    return false;
}

bool ParkingPlanner::Collides(const ParkingPose& p) const {
    return RectHits(p.x, p.z, car.width * 0.5f + sideMargin, car.length * 0.5f + endMargin, p.heading);
}

// Fills a grid with the distance from each cell to the target by Dijkstra's algorithm, ignoring
// headings and turning circles. Cells that cannot be reached stay infinite.
std::vector<float> ParkingPlanner::GridHeuristic(const ParkingPose& target, int& cols, int& rows, float cell) const {
    cols = std::max(1, static_cast<int>(std::ceil((maxX_ - minX_) / cell)));
    rows = std::max(1, static_cast<int>(std::ceil((maxZ_ - minZ_) / cell)));
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> dist(static_cast<size_t>(cols * rows), inf);
    std::vector<uint8_t> freeCell(static_cast<size_t>(cols * rows), 0);
    float r = car.width * 0.5f;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            float x = minX_ + (static_cast<float>(i) + 0.5f) * cell, z = minZ_ + (static_cast<float>(j) + 0.5f) * cell;
            // The square's half diagonal is 0.7 × 1.414 = 0.99 of half the car's width, so it fits
            // within that width at any heading. Cells are thus not closed merely because of how a
            // car might be turned.
            freeCell[static_cast<size_t>(j * cols + i)] = !RectHits(x, z, r * 0.7f, r * 0.7f, 0);
        }
    int ti = std::clamp(static_cast<int>((target.x - minX_) / cell), 0, cols - 1);
    int tj = std::clamp(static_cast<int>((target.z - minZ_) / cell), 0, rows - 1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    // The target's cell is entered without asking whether it is free, so the distances can spread
    // even from a cell that counts as blocked.
    dist[static_cast<size_t>(tj * cols + ti)] = 0;
    open.push({0, tj * cols + ti});
    const int di[8] = {1, -1, 0, 0, 1, 1, -1, -1}, dj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
        auto [d, idx] = open.top();
        open.pop();
        // Improved cells are pushed again rather than updated in the queue; this drops the
        // outdated entries.
        if (d > dist[static_cast<size_t>(idx)]) continue;
        int i = idx % cols, j = idx / cols;
        for (int k = 0; k < 8; ++k) {
            int ni = i + di[k], nj = j + dj[k];
            if (ni < 0 || nj < 0 || ni >= cols || nj >= rows) continue;
            int n = nj * cols + ni;
            if (!freeCell[static_cast<size_t>(n)]) continue;
            float nd = d + cell * (k < 4 ? 1.0f : 1.41421f);
            if (nd < dist[static_cast<size_t>(n)]) {
                dist[static_cast<size_t>(n)] = nd;
                open.push({nd, n});
            }
        }
    }
    return dist;
}

// Searches over position and heading cells. The result has found unset and no segments if the goal
// collides, the choices run out or a limit is reached. finalDirection is 1 for driving in and -1
// for backing in, and straightIn is the length of the last stretch driven without steering.
ParkingPath ParkingPlanner::Plan(const ParkingPose& start, const ParkingPose& goal, int finalDirection, float straightIn) const {
    ParkingPath out;
    const float cell = 0.4f;
    const int headingBins = 72;
    // A straight step of 1 m is longer than the 0.57 m diagonal of a cell, so it always lands in a
    // different cell and is not discarded as a repeat.
    const float step = 1.0f;
    int cols = 0, rows = 0;
    const float hCell = 0.5f;
    std::vector<float> h = GridHeuristic(start, cols, rows, hCell);
    auto heuristic = [&](float x, float z) {
        int i = std::clamp(static_cast<int>((x - minX_) / hCell), 0, cols - 1);
        int j = std::clamp(static_cast<int>((z - minZ_) / hCell), 0, rows - 1);
        float d = h[static_cast<size_t>(j * cols + i)];
        float e = std::hypot(x - start.x, z - start.z);
        // The larger of the grid and straight-line distances is used. Where the grid has no route,
        // the 200 m surcharge puts the pose late in the queue without excluding it.
        return std::isfinite(d) ? std::max(d, e) : e + 200.0f;
    };

    int sc = std::max(1, static_cast<int>(std::ceil((maxX_ - minX_) / cell)));
    int sr = std::max(1, static_cast<int>(std::ceil((maxZ_ - minZ_) / cell)));
    auto key = [&](const ParkingPose& p) {
        int i = std::clamp(static_cast<int>((p.x - minX_) / cell), 0, sc - 1);
        int j = std::clamp(static_cast<int>((p.z - minZ_) / cell), 0, sr - 1);
        // Adding 2.5 centres the 5 degree bins, so 358 and 2 share bin 0. The remainder also
        // catches a wrapped heading that rounds up to exactly 360.
        int b = static_cast<int>(std::floor(Wrap360(p.heading + 2.5f) / (360.0f / headingBins))) % headingBins;
        return (static_cast<size_t>(j) * static_cast<size_t>(sc) + static_cast<size_t>(i)) * headingBins + static_cast<size_t>(b);
    };

    // Parents are indices, not pointers, because the vector may move its nodes as it grows. The
    // parent is one stretch closer to the goal.
    struct Node {
        ParkingPose pose;
        float g;
        int parent;
        float k;        // curvature of the stretch towards the parent
        int8_t dir;     // the car's direction on that stretch
        int8_t depth;   // stretches from the goal, capped
    };
    std::vector<Node> nodes;
    nodes.reserve(1 << 16);
    std::vector<float> best(static_cast<size_t>(sc) * static_cast<size_t>(sr) * headingBins, std::numeric_limits<float>::infinity());
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;

    if (Collides(goal)) return out;
    nodes.push_back({goal, 0, -1, 0, static_cast<int8_t>(finalDirection), 0});
    open.push({heuristic(goal.x, goal.z), 0});
    // Curvature is the tangent of the usable steering angle over the wheelbase: 30 degrees and 2.5
    // m give about 0.23, a radius of 4.3 m. The lower limit on the wheelbase prevents division by
    // zero.
    const float kMax = std::tan(car.maxSteerDeg * steerShare * kDeg2Rad) / std::max(0.5f, car.wheelbase);
    const float steers[5] = {-1, -0.5f, 0, 0.5f, 1};
    // Rounded up to whole steps, so 2.5 m of straight entry takes three.
    const int straightSteps = std::max(0, static_cast<int>(std::ceil(straightIn / step)));
    int found = -1;
    while (!open.empty() && out.expansions < maxExpansions) {
        auto [f, ni] = open.top();
        open.pop();
        // A copy is needed, since adding nodes below can move the vector's storage and leave a
        // reference dangling.
        Node n = nodes[static_cast<size_t>(ni)];
        size_t nk = key(n.pose);
        if (n.g > best[nk] + 1e-4f) continue;
        ++out.expansions;
        // Reaching the start within the tolerances is enough, so the route's first pose may differ
        // a little from the requested one.
        if (std::hypot(n.pose.x - start.x, n.pose.z - start.z) < startTolerance &&
            AngleDiff(n.pose.heading, start.heading) < startHeadingTolerance) {
            found = ni;
            break;
        }
        bool straightOnly = n.depth < straightSteps;
        for (int carDir : {1, -1}) {
            if (straightOnly && carDir != finalDirection) continue;
            for (float sf : steers) {
                if (straightOnly && sf != 0) continue;
                float k = sf * kMax;
                // The car reaches n by driving carDir from the new pose: the new pose lies the other way.
                ParkingPose p = Move(n.pose, -carDir * step, k, car.wheelbase);
                // The halfway pose is tested as well, because checking only the ends of a 1 m move
                // could miss a thin obstacle between them.
                ParkingPose mid = Move(n.pose, -carDir * step * 0.5f, k, car.wheelbase);
                if (Collides(mid) || Collides(p)) continue;
                // Reversing costs 1.4 per metre, and full lock adds 0.15, so a reversing step at
                // full lock costs 1.55.
                float cost = step * (carDir < 0 ? 1.4f : 1.0f) + std::fabs(sf) * 0.15f;
                // Keep clear of things where there is room: a driver's line is not a hair's breadth.
                if (RectHits(p.x, p.z, car.width * 0.5f + sideMargin + clearance, car.length * 0.5f + endMargin + clearance * 0.5f,
                             p.heading))
                    cost += clearanceCost;
                // A change of direction costs as much as four metres forward, which discourages
                // shuffling. The goal has no stretch of its own, so its first moves are exempt.
                if (n.parent >= 0 && carDir != n.dir) cost += 4.0f;
                if (n.parent >= 0 && std::fabs(k - n.k) > 1e-5f) cost += 0.1f;
                float g = n.g + cost;
                size_t pk = key(p);
                if (g >= best[pk]) continue;
                best[pk] = g;
                nodes.push_back({p, g, ni, k, static_cast<int8_t>(carDir), static_cast<int8_t>(std::min(100, n.depth + 1))});
                // Weighting the estimate by 1.3 pulls the search towards the start sooner, at the
                // price that the route need not be the cheapest.
                open.push({g + 1.3f * heuristic(p.x, p.z), static_cast<int>(nodes.size() - 1)});
            }
        }
        // Limits memory apart from the expansion limit, as one expansion can add up to ten nodes.
        if (nodes.size() > 3'000'000) break;
    }
    if (found < 0) return out;

    // From the node near the start back up to the goal, densified along each arc.
    out.found = true;
    // The goal node ends the walk because it has no stretch. If the start already lies within
    // tolerance of the goal, the path is found but has no segments.
    for (int i = found; nodes[static_cast<size_t>(i)].parent >= 0; i = nodes[static_cast<size_t>(i)].parent) {
        const Node& n = nodes[static_cast<size_t>(i)];
        // A new segment opens wherever the car changes direction, beginning with the pose at which
        // the previous one ended.
        if (out.segments.empty() || out.segments.back().direction != n.dir) {
            ParkingPathSegment seg;
            seg.direction = n.dir;
            seg.points.push_back(n.pose);
            out.segments.push_back(std::move(seg));
        }
        auto& pts = out.segments.back().points;
        // Replays the stretch in the car's own direction, adding a pose every 0.25 m. The same
        // curvature run the opposite way undoes the search's move, so the fourth pose meets the
        // parent's, up to rounding.
        for (int q = 1; q <= 4; ++q) pts.push_back(Move(n.pose, n.dir * step * static_cast<float>(q) / 4.0f, n.k, car.wheelbase));
    }
    return out;
}

}  // namespace orin
