#pragma once
// The level tool's set pieces and the composer that strings them into levels.
//
// A set piece is a stretch of course players remember a level by: a loop over a gap, a barrel
// roll off a kicker, an alley of swinging wrecking balls. The composer decides which set pieces
// a level holds and in what order; the level generator lays them out as road (tools/
// level_generator.cpp). Rules:
//  - each list has a curriculum: its first levels introduce one set piece each, in order, with
//    only pieces taught before as the warm-up, so a new player meets one new thing at a time;
//  - after that, a level draws from everything taught so far, more and harder pieces as the
//    list goes on, arranged with a rhythm: a build-up of easier pieces, the peak (the hardest),
//    a breather (open road), and in longer levels a second wave that ends on another peak;
//  - no two levels of a list share the same sequence.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace orin::authoring {

// splitmix64: the same numbers on every platform and standard library, so the level tools make
// the same levels everywhere from the same seeds.
struct SplitMix64 {
    uint64_t s;
    explicit SplitMix64(uint64_t seed) : s(seed * 0x2545F4914F6CDD1Dull + 0x9E3779B97F4A7C15ull) {}
    uint64_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
};

enum class SetPiece {
    Hop,            // a small kicker over a short gap
    SkiJump,        // boost pad, launch ramp, long gap, landing ramp
    Corkscrew,      // barrel-roll kicker: the car turns about its length in the air
    LoopGap,        // a vertical loop, then a hop over a gap
    NarrowBeam,     // a long plank bridge narrower than the road
    BankedBowl,     // a half-circle of banked curves
    PendulumAlley,  // wrecking balls swinging along one lane
    RingJump,       // a long jump through hoops hung on its flight
    SpiralClimb,    // a climbing curve winding round over itself
    FlipRamp,       // a panel that swings up into a kicker as the car arrives
    CrusherAlley,   // blocks slamming down on one lane
    HalfPipe,       // a trough with curved walls
    SweeperJump,    // a jump over spinning arms sweeping under its flight
    WallRide,       // a steeply banked quarter turn
    FallingBlocks,  // blocks dropping from above behind the car
    MultiDeck,      // step-up jumps from deck to higher deck
    TowerDrop,      // a climb to a tower top and a drop-in ramp down
    RisingGate,     // a barrier that sinks away as the car comes
    ContainerYard,  // a wide deck walled with containers and crates to knock
    PusherLane,     // blocks shooting across one lane
    PistonLane,     // pistons popping up out of one lane
    Count
};

struct SetPieceInfo {
    SetPiece id;
    const char* key;    // stable name, written into the level table
    const char* title;  // a word or two for level names ("Loop", "Barrel Roll")
    int intensity;      // 1 easy, 2 moderate, 3 a peak
    bool career, gt, climb, race;  // the lists it fits
};

const std::vector<SetPieceInfo>& SetPieces();
const SetPieceInfo& InfoOf(SetPiece p);
// The set piece with this key, or Count.
SetPiece SetPieceFromKey(const std::string& key);

struct Composition {
    std::vector<SetPiece> sequence;   // in driving order
    std::vector<bool> breatherAfter;  // open road after this piece (same length as sequence)
    SetPiece lesson = SetPiece::Count;  // the piece this level introduces (Count: none)
    int peak = -1;                      // index of the main peak
    std::string Key() const;            // "hop>ski_jump>loop_gap"
};

// A series drawn from a list's set pieces without being that list (the lobby's portal series):
// its difficulty runs from `from` to `to` along it, it has no teaching levels, and a level holds
// from two set pieces at its easiest up to `maxPieces` at its hardest (0: as the list's own levels).
struct SeriesOptions {
    float from = 0, to = 1;
    bool lessons = true;
    int maxPieces = 0;
    uint64_t salt = 0;  // varies the draw between series of one list
};

class Composer {
public:
    // `list`: "career", "gt_stunts", "mountain_climb" or "multiplayer"; `count`: levels in it.
    Composer(std::string list, int count, SeriesOptions options = {});

    // The curriculum: set pieces in the order the list teaches them.
    const std::vector<SetPiece>& curriculum() const { return curriculum_; }
    // Level `n` (from 1); `attempt` varies the draw for levels after the curriculum (the
    // teaching levels are fixed). The result's sequence is not yet claimed.
    Composition Compose(int n, int attempt) const;
    // Takes the sequence for the list; false if another level already has it.
    bool Claim(const Composition& c);
    bool Taken(const Composition& c) const { return used_.count(c.Key()) != 0; }

private:
    std::string list_;
    int count_;
    SeriesOptions options_;
    std::vector<SetPiece> curriculum_;
    std::set<std::string> used_;
    SetPiece lastPeak_ = SetPiece::Count;  // the last piece of the level claimed before
};

}  // namespace orin::authoring
