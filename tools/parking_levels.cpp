// Writes the shipped parking levels (data/levels/parking/level_NN.json). Thirty levels grow in
// difficulty: a cone lane straight into a bay, then turns, rows of parked cars, backing in,
// narrower aisles, slaloms, boom gates, garages with roller doors and cars that pull out. The
// same build writes the same files. Before a level is written the parking planner must find a
// way into its bay for every car of the garage.
//
//   parking_levels --out data       write all levels
//   parking_levels --check [--data data]   plan every level with every car as the files stand
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "parking/parking_autopilot.h"
#include "parking/parking_level.h"
#include "platform/engine/files.h"
#include "platform/engine/resources.h"
#include "stunt/vehicle_list.h"

using namespace orin;

namespace {

constexpr int kLevels = 30;
const char* kEnvironments[5] = {"CITY", "SUNNY", "DESSERT", "NIGHT", "MOUNTAINS"};

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Builds one level in the lot's own frame.
struct Lot {
    ParkingLevel L;

    void Cone(float x, float z) { L.obstacles.push_back({"cone", {x, 0, z}, 0, {0.5f, 0.75f, 0.5f}}); }
    void ConeLine(float x0, float z0, float x1, float z1, float spacing) {
        float len = std::hypot(x1 - x0, z1 - z0);
        int n = std::max(1, static_cast<int>(std::round(len / spacing)));
        for (int i = 0; i <= n; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(n);
            Cone(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t);
        }
    }
    void Barrier(float x, float z, float heading, float length = 2.0f) {
        L.obstacles.push_back({"barrier", {x, 0, z}, heading, {0.5f, 0.85f, length}});
    }
    void Wall(float x, float z, float heading, float length, float height = 1.2f, float thick = 0.4f) {
        L.obstacles.push_back({"wall", {x, 0, z}, heading, {thick, height, length}});
    }
    void Pillar(float x, float z) { L.obstacles.push_back({"pillar", {x, 0, z}, 0, {0.6f, 3.0f, 0.6f}}); }
    void Planter(float x, float z, float heading, float length) {
        L.obstacles.push_back({"planter", {x, 0, z}, heading, {1.2f, 0.6f, length}});
    }
    void Car(float x, float z, float heading, int vehicle) { L.parkedCars.push_back({{x, 0, z}, heading, vehicle}); }
    // The fence round the lot.
    void Fence() {
        float cx = (L.minX + L.maxX) * 0.5f, cz = (L.minZ + L.maxZ) * 0.5f;
        float w = L.maxX - L.minX, d = L.maxZ - L.minZ;
        Wall(cx, L.maxZ - 0.3f, 90, w, 1.0f, 0.5f);
        Wall(cx, L.minZ + 0.3f, 90, w, 1.0f, 0.5f);
        Wall(L.minX + 0.3f, cz, 0, d - 1.2f, 1.0f, 0.5f);
        Wall(L.maxX - 0.3f, cz, 0, d - 1.2f, 1.0f, 0.5f);
    }
    // A kerb stone across the back of the bay.
    void BayStop() {
        const ParkingBay& b = L.bay;
        Vec3 back = b.position + HeadingDir(b.heading) * (b.length * 0.5f + 0.35f);
        L.obstacles.push_back({"kerb", back, b.heading + 90.0f, {0.4f, 0.25f, b.width + 0.6f}});
    }
    void Bay(float x, float z, float heading, float width, bool reverse) {
        L.bay.position = {x, 0, z};
        L.bay.heading = heading;
        L.bay.width = width;
        L.bay.length = 7.0f;
        L.bay.reverse = reverse;
    }
    // A row of perpendicular slots along X at depth z (the slots open towards -Z when `openSouth`),
    // each slot `slot` wide; `bayIndex` is left free for the bay, the others hold cars except
    // those listed in `empty`.
    void Row(float x0, int count, float z, bool openSouth, float slot, int bayIndex, bool reverse, int seed,
             const std::vector<int>& empty = {}) {
        float heading = openSouth ? 0.0f : 180.0f;  // bay heading: from the open end to the back
        for (int i = 0; i < count; ++i) {
            float x = x0 + slot * static_cast<float>(i);
            if (i == bayIndex) {
                Bay(x, z, heading, slot - 0.3f, reverse);
                continue;
            }
            if (std::find(empty.begin(), empty.end(), i) != empty.end()) continue;
            // Parked cars face either way, as people leave them.
            float h = ((i + seed) % 3 == 0) ? heading + 180.0f : heading;
            Car(x, z + (openSouth ? 0.5f : -0.5f), std::fmod(h, 360.0f), (i * 5 + seed) % 9);
        }
        // The wall behind the row.
        float back = z + (openSouth ? 4.2f : -4.2f);
        Wall(x0 + slot * static_cast<float>(count - 1) * 0.5f, back, 90, slot * static_cast<float>(count) + 1.0f, 1.2f, 0.4f);
    }
};

using Design = std::function<void(Lot&, int n, float t)>;

// 1-2: a lane of cones straight (then gently bending) into the bay.
void ConeLane(Lot& lot, int n, float t) {
    lot.L.minX = -18; lot.L.maxX = 18; lot.L.minZ = -30; lot.L.maxZ = 22;
    float half = Lerp(3.8f, 3.2f, t);
    lot.L.spawnPosition = {0, 0, -22};
    lot.L.spawnHeading = 0;
    float shift = n == 1 ? 0.0f : 5.0f;
    lot.ConeLine(-half, -26, -half, -6, 2.5f);
    lot.ConeLine(half, -26, half, -6, 2.5f);
    lot.ConeLine(-half, -6, shift - half, 4, 2.0f);
    lot.ConeLine(half, -6, shift + half, 4, 2.0f);
    lot.Bay(shift, 10, 0, 3.6f, false);
    lot.ConeLine(shift - 2.2f, 5, shift - 2.2f, 14, 2.2f);
    lot.ConeLine(shift + 2.2f, 5, shift + 2.2f, 14, 2.2f);
    lot.BayStop();
}

// A corridor of cones that turns a corner into the bay.
void CornerLane(Lot& lot, int n, float t) {
    lot.L.minX = -26; lot.L.maxX = 26; lot.L.minZ = -28; lot.L.maxZ = 24;
    float half = Lerp(4.2f, 3.4f, t);
    float side = (n / 2) % 2 ? 1.0f : -1.0f;
    lot.L.spawnPosition = {0, 0, -20};
    lot.L.spawnHeading = 0;
    lot.ConeLine(-half, -25, -half, 8 - (side > 0 ? 0 : 2 * half), 2.4f);
    lot.ConeLine(half, -25, half, 8 - (side > 0 ? 2 * half : 0), 2.4f);
    lot.ConeLine(-half, 8, half, 8, 2.4f);
    // The lane turns towards `side`.
    float z0 = 8 - 2 * half;
    lot.ConeLine(side * half, z0, side * 16, z0, 2.4f);
    lot.ConeLine(side * half, 8, side * 16, 8, 2.4f);
    lot.Bay(side * 20, 8 - half, side > 0 ? 90.0f : 270.0f, 3.6f, false);
    lot.BayStop();
    lot.ConeLine(side * 17, 8 - half - 2.2f, side * 23, 8 - half - 2.2f, 2.0f);
    lot.ConeLine(side * 17, 8 - half + 2.2f, side * 23, 8 - half + 2.2f, 2.0f);
}

// A row of parked cars across the far side of an aisle; the bay is one of its slots.
void ParkingRow(Lot& lot, int n, float t, bool reverse) {
    lot.L.minX = -28; lot.L.maxX = 28; lot.L.minZ = -22; lot.L.maxZ = 18;
    float aisle = Lerp(9.0f, 6.5f, t);
    float slot = Lerp(3.9f, 3.4f, t);
    int count = 8;
    float x0 = -slot * 3.5f;
    int bay = 2 + (n * 3) % 4;
    lot.Row(x0, count, 8, true, slot, bay, reverse, n);
    lot.L.spawnPosition = {-22, 0, 8 - 3.5f - aisle * 0.5f};
    lot.L.spawnHeading = 90;
    // The other side of the aisle: cones, planters or a second row with gaps.
    float far = 8 - 3.5f - aisle;
    if (t < 0.35f) lot.ConeLine(-20, far, 22, far, 3.0f);
    else {
        lot.Planter(-10, far - 0.6f, 90, 14);
        lot.Planter(10, far - 0.6f, 90, 14);
    }
    if (t > 0.5f) lot.Cone(x0 + slot * static_cast<float>(bay) + (n % 2 ? 2.0f : -2.0f), far + 1.2f);
}

// Two rows facing each other across a narrow aisle, the bay in either.
void TwoRows(Lot& lot, int n, float t, bool reverse) {
    lot.L.minX = -30; lot.L.maxX = 30; lot.L.minZ = -20; lot.L.maxZ = 20;
    float aisle = Lerp(8.0f, 6.2f, t);
    float slot = Lerp(3.8f, 3.35f, t);
    int count = 9;
    float x0 = -slot * 4.0f;
    float zNorth = aisle * 0.5f + 3.5f, zSouth = -aisle * 0.5f - 3.5f;
    bool north = n % 2 == 0;
    int bay = 3 + n % 4;
    lot.Row(x0, count, zNorth, true, slot, north ? bay : -1, reverse, n);
    lot.Row(x0, count, zSouth, false, slot, north ? -1 : bay, reverse, n + 1, {1});
    lot.L.spawnPosition = {-24, 0, 0};
    lot.L.spawnHeading = 90;
    // Pillars at the row ends.
    lot.Pillar(x0 - slot * 0.5f - 0.6f, zNorth - 3.2f);
    lot.Pillar(x0 - slot * 0.5f - 0.6f, zSouth + 3.2f);
}

// A slalom of cones down a lane, then the bay.
void Slalom(Lot& lot, int n, float t) {
    lot.L.minX = -20; lot.L.maxX = 20; lot.L.minZ = -34; lot.L.maxZ = 26;
    // A bay to back into asks the longest car to turn round in the lane: a metre more each side.
    const bool reverse = n % 3 == 0;
    float half = Lerp(5.5f, 4.6f, t) + (reverse ? 1.0f : 0.0f);
    lot.L.spawnPosition = {0, 0, -27};
    lot.L.spawnHeading = 0;
    lot.ConeLine(-half, -31, -half, 6, 2.6f);
    lot.ConeLine(half, -31, half, 6, 2.6f);
    int gates = 3 + static_cast<int>(t * 2);
    for (int i = 0; i < gates; ++i) {
        // Spread from z -20 to +4: at least 8 m between gates up to four of them, room for the
        // garage's longest car to swing from one side to the other.
        float z = -20 + 24.0f * static_cast<float>(i) / static_cast<float>(gates - 1);
        float s = (i + n) % 2 ? 1.0f : -1.0f;
        // A short barrier from one side, leaving room on the other.
        float len = Lerp(4.0f, 4.3f, t);
        lot.Barrier(s * (half - len * 0.5f), z, 90, len);
    }
    lot.Bay(0, 14, 0, Lerp(3.6f, 3.3f, t), reverse);
    lot.Car(-3.6f, 14.5f, 0, n % 9);
    lot.Car(3.6f, 14.5f, 180, (n + 4) % 9);
    lot.ConeLine(-half, 6, -5.6f, 10.5f, 2.0f);
    lot.ConeLine(half, 6, 5.6f, 10.5f, 2.0f);
    lot.BayStop();
}

// A boom gate across the entry to the lot, then a row.
void GateEntry(Lot& lot, int n, float t) {
    ParkingRow(lot, n, t, n % 2 == 0);
    lot.L.minX = -36;
    lot.L.spawnPosition.x = -29;
    float z = lot.L.spawnPosition.z;
    // Fence across the entry lane with the gate in it.
    ParkingProp gate;
    gate.kind = "gate";
    gate.position = {-20, 0, z};
    gate.heading = 90;
    gate.width = 5.2f;
    gate.triggerDistance = 6.5f;
    lot.L.props.push_back(gate);
    float top = 8 - 3.6f, bottom = lot.L.minZ + 0.6f;
    float gTop = z + gate.width * 0.5f + 0.6f, gBottom = z - gate.width * 0.5f - 0.6f;
    if (top - gTop > 0.3f) lot.Wall(-20, (top + gTop) * 0.5f, 0, top - gTop, 1.0f, 0.4f);
    if (gBottom - bottom > 0.3f) lot.Wall(-20, (gBottom + bottom) * 0.5f, 0, gBottom - bottom, 1.0f, 0.4f);
}

// The bay inside a garage behind a roller door.
void Garage(Lot& lot, int n, float t) {
    lot.L.minX = -24; lot.L.maxX = 24; lot.L.minZ = -26; lot.L.maxZ = 24;
    bool reverse = n % 2 == 0;
    float width = Lerp(4.2f, 3.7f, t);
    lot.L.spawnPosition = {n % 3 == 0 ? -12.0f : 0.0f, 0, -18};
    lot.L.spawnHeading = n % 3 == 0 ? 45.0f : 0.0f;
    float gz = 12;  // the garage's centre
    lot.Bay(0, gz, 0, width - 0.5f, reverse);
    // Side walls and the back wall (the kerb is the back of the bay).
    lot.Wall(-width * 0.5f - 0.2f, gz, 0, 8.6f, 3.0f, 0.4f);
    lot.Wall(width * 0.5f + 0.2f, gz, 0, 8.6f, 3.0f, 0.4f);
    lot.Wall(0, gz + 4.5f, 90, width + 0.8f, 3.0f, 0.4f);
    ParkingProp door;
    door.kind = "door";
    door.position = {0, 0, gz - 4.1f};
    door.heading = 0;
    door.width = width;
    door.triggerDistance = 7.5f;
    lot.L.props.push_back(door);
    // Neighbouring garages and the yard in front.
    lot.Wall(-width * 1.5f - 0.6f, gz, 0, 8.6f, 3.0f, 0.4f);
    lot.Wall(width * 1.5f + 0.6f, gz, 0, 8.6f, 3.0f, 0.4f);
    lot.Car(-width - 0.4f, gz - 1.0f, 0, (n + 2) % 9);
    lot.Car(width + 0.4f, gz - 0.5f, 180, (n + 6) % 9);
    lot.Wall(-width * 1.0f - 0.4f, gz + 4.5f, 90, width + 0.8f, 3.0f, 0.4f);
    lot.Wall(width * 1.0f + 0.4f, gz + 4.5f, 90, width + 0.8f, 3.0f, 0.4f);
    if (t > 0.3f) {
        lot.Cone(-4, -2);
        lot.Cone(4.5f, -6);
        lot.Barrier(-8, 2, 30, 3.0f);
        lot.Barrier(8, -1, 150, 3.0f);
    }
    if (t > 0.6f) {
        lot.Pillar(-5.5f, 4.5f);
        lot.Pillar(5.5f, 4.5f);
    }
}

// A car pulls out of the aisle into a free slot as the player comes near; then the bay.
void PullOut(Lot& lot, int n, float t) {
    TwoRows(lot, n, t, n % 2 == 1);
    // The free slot of the south row takes the moving car.
    float slot = Lerp(3.8f, 3.35f, t);
    float x0 = -slot * 4.0f;
    float aisle = Lerp(8.0f, 6.2f, t);
    float zSouth = -aisle * 0.5f - 3.5f;
    ParkingProp mover;
    mover.kind = "movingCar";
    mover.position = {x0 + slot * 1.0f, 0, -0.6f};
    mover.heading = 180;
    mover.moveTo = {x0 + slot * 1.0f, 0, zSouth - 0.5f};
    mover.vehicle = (n + 3) % 9;
    mover.triggerDistance = 9.0f;
    lot.L.props.push_back(mover);
}

struct Entry {
    Design design;
    const char* title;
};

std::vector<Entry> Designs() {
    using namespace std::placeholders;
    return {
        {ConeLane, "First Steps"},
        {ConeLane, "Gentle Bend"},
        {CornerLane, "Round the Corner"},
        {[](Lot& l, int n, float t) { ParkingRow(l, n, t, false); }, "Shopping Row"},
        {CornerLane, "Other Way Round"},
        {[](Lot& l, int n, float t) { ParkingRow(l, n, t, true); }, "Back It In"},
        {Slalom, "Cone Slalom"},
        {[](Lot& l, int n, float t) { TwoRows(l, n, t, false); }, "Between the Rows"},
        {GateEntry, "Boom Gate"},
        {Garage, "Home Garage"},
        {[](Lot& l, int n, float t) { TwoRows(l, n, t, true); }, "Reverse Row"},
        {PullOut, "Leaving Driver"},
        {Slalom, "Barrier Weave"},
        {[](Lot& l, int n, float t) { ParkingRow(l, n, t, false); }, "Tight Slots"},
        {Garage, "Back Into the Garage"},
        {GateEntry, "Gatehouse"},
        {[](Lot& l, int n, float t) { TwoRows(l, n, t, false); }, "Narrow Aisle"},
        {PullOut, "Make Way"},
        {CornerLane, "Hairpin Cones"},
        {[](Lot& l, int n, float t) { ParkingRow(l, n, t, true); }, "Reverse Challenge"},
        {Slalom, "Long Slalom"},
        {Garage, "Workshop"},
        {[](Lot& l, int n, float t) { TwoRows(l, n, t, true); }, "Full House"},
        {GateEntry, "Checkpoint"},
        {PullOut, "Busy Lot"},
        {Slalom, "Zigzag"},
        {Garage, "Tight Garage"},
        {[](Lot& l, int n, float t) { TwoRows(l, n, t, false); }, "Last Space"},
        {PullOut, "Rush Hour"},
        {GateEntry, "Grand Finale"},
    };
}

ParkingLevel MakeLevel(int n) {
    auto designs = Designs();
    Lot lot;
    lot.L.number = n;
    float t = static_cast<float>(n - 1) / static_cast<float>(kLevels - 1);
    const Entry& e = designs[static_cast<size_t>(n - 1) % designs.size()];
    e.design(lot, n, t);
    lot.L.title = e.title;
    lot.L.environment = kEnvironments[(n - 1) % 5];
    lot.L.winReward = 150 + 25 * ((n - 1) / 3) * 2;
    lot.L.loseReward = 10 + 2 * n;
    // Bays are bordered by kerbs in rows too.
    bool hasStop = false;
    for (auto& o : lot.L.obstacles)
        if (o.kind == "kerb") hasStop = true;
    if (!hasStop) lot.BayStop();
    lot.Fence();
    return lot.L;
}

ParkingCarShape ShapeOf(const VehicleInfo& v) {
    ParkingCarShape s;
    s.length = v.looks.length;
    s.width = v.looks.width;
    s.wheelbase = v.looks.wheelbase;
    s.maxSteerDeg = v.physics.maxSteerAngle;
    return s;
}

// Every car of the garage must have a way in.
bool Check(const ParkingLevel& L, bool verbose) {
    bool ok = true;
    for (int c = 0; c < VehicleList::Count(); ++c) {
        const VehicleInfo& v = VehicleList::At(c);
        ParkingCarShape shape = ShapeOf(v);
        ParkingPose start{L.spawnPosition.x, L.spawnPosition.z, L.spawnHeading};
        ParkingPath p = ParkingAutopilot::PlanFrom(L, shape, start);
        if (verbose || !p.found)
            std::printf("  level %2d car %d (%s): %s, %.1f m, %d reversals, %d expansions\n", L.number, c, v.Name.c_str(),
                        p.found ? "way found" : "NO WAY", p.Length(), p.Reversals(), p.expansions);
        ok = ok && p.found;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    bool check = false, verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--data" && i + 1 < argc) Resources::SetDataRoot(argv[++i]);
        else if (a == "--check") check = true;
        else if (a == "--verbose") verbose = true;
        else {
            std::fprintf(stderr, "usage: parking_levels --out <data folder> | --check [--data <data folder>] [--verbose]\n");
            return 2;
        }
    }
    if (check) {
        int bad = 0;
        int count = ParkingLevel::ShippedCount();
        for (int n = 1; n <= count; ++n) {
            auto L = ParkingLevel::Load(n);
            if (!L || !Check(*L, verbose)) ++bad;
        }
        std::printf("%d parking levels checked, %d without a way in\n", count, bad);
        return bad == 0 && count > 0 ? 0 : 1;
    }
    if (out.empty()) {
        std::fprintf(stderr, "parking_levels: give --out <data folder> or --check\n");
        return 2;
    }
    Resources::SetDataRoot(out);
    std::filesystem::create_directories(out / "levels" / "parking");
    int bad = 0;
    for (int n = 1; n <= kLevels; ++n) {
        ParkingLevel L = MakeLevel(n);
        std::printf("level %2d: %s (%s)\n", n, L.title.c_str(), L.environment.c_str());
        if (!Check(L, verbose)) {
            ++bad;
            continue;
        }
        std::string text = L.ToJson();
        std::string error;
        if (!ParkingLevel::Parse(text, &error)) {
            std::fprintf(stderr, "level %d does not read back: %s\n", n, error.c_str());
            return 1;
        }
        files::WriteFileAtomic(out / ParkingLevel::ResourceName(n), text + "\n");
    }
    if (bad) std::fprintf(stderr, "%d levels have no way in for some car; not written\n", bad);
    return bad ? 1 : 0;
}
