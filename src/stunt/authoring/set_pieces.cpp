/*
 * Chooses the set pieces of a level and their order from a list's curriculum. The list name, salt,
 * level number and attempt seed the draw, so the same arguments give the same level as long as the
 * last claimed ending is unchanged. Claim records a sequence and its last piece, and draws past
 * the curriculum steer away from that ending. Levels therefore have to be composed and claimed in
 * order, with a new attempt after a refused claim. The piece table supplies the intensities that
 * the weighing and sorting rest on.
 */
#include "stunt/authoring/set_pieces.h"

#include <algorithm>
#include <cstdint>

namespace orin::authoring {

namespace {

using P = SetPiece;

struct Draw : SplitMix64 {
    using SplitMix64::SplitMix64;
    int Int(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(std::max(1, n))); }
};

// Xor and multiply for each byte, wrapping at 64 bits. std::hash may differ between standard
// libraries, which would change the levels.
uint64_t ListSeed(const std::string& list) {
    uint64_t h = 1469598103934665603ull;
    for (char c : list) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

bool IsJump(P p) {
    switch (p) {
        case P::Hop: case P::SkiJump: case P::Corkscrew: case P::LoopGap: case P::RingJump: case P::FlipRamp:
        case P::SweeperJump: case P::MultiDeck: return true;
        default: return false;
    }
}

}  // namespace

// Rows must stay in enum order, since InfoOf uses the enum value as the row index; Count has no
// row and must be ruled out before asking. Composer takes its pieces from the curricula in its
// constructor, not from the four list flags.
const std::vector<SetPieceInfo>& SetPieces() {
    //                                 key               title            int  car   gt     climb  race
    static const std::vector<SetPieceInfo> all = {
        {P::Hop, "hop", "Hop", 1, true, true, true, true},
        {P::SkiJump, "ski_jump", "Ski Jump", 2, true, true, false, false},
        {P::Corkscrew, "corkscrew", "Corkscrew", 2, true, true, false, false},
        {P::LoopGap, "loop_gap", "Loop", 3, true, true, false, false},
        {P::NarrowBeam, "narrow_beam", "Beam", 2, true, false, true, true},
        {P::BankedBowl, "banked_bowl", "Bowl", 1, true, true, false, true},
        {P::PendulumAlley, "pendulum_alley", "Pendulums", 2, true, false, true, true},
        {P::RingJump, "ring_jump", "Rings", 3, true, true, false, false},
        {P::SpiralClimb, "spiral_climb", "Spiral", 2, true, true, true, false},
        {P::FlipRamp, "flip_ramp", "Flip Ramp", 2, true, true, false, false},
        {P::CrusherAlley, "crusher_alley", "Crushers", 3, true, false, true, false},
        {P::HalfPipe, "half_pipe", "Half-Pipe", 1, true, true, true, true},
        {P::SweeperJump, "sweeper_jump", "Sweepers", 3, true, true, false, false},
        {P::WallRide, "wall_ride", "Wall Ride", 2, true, true, true, true},
        {P::FallingBlocks, "falling_blocks", "Rockfall", 2, true, false, true, false},
        {P::MultiDeck, "multi_deck", "Decks", 3, true, true, false, false},
        {P::TowerDrop, "tower_drop", "Tower", 3, true, true, false, false},
        {P::RisingGate, "rising_gate", "Gate", 2, true, false, true, false},
        {P::ContainerYard, "container_yard", "Yard", 1, true, false, false, true},
        {P::PusherLane, "pusher_lane", "Pushers", 3, true, false, false, false},
        {P::PistonLane, "piston_lane", "Pistons", 3, true, false, true, false},
    };
    return all;
}

const SetPieceInfo& InfoOf(SetPiece p) { return SetPieces()[static_cast<size_t>(p)]; }

SetPiece SetPieceFromKey(const std::string& key) {
    for (auto& i : SetPieces())
        if (key == i.key) return i.id;
    return SetPiece::Count;
}

std::string Composition::Key() const {
    std::string k;
    for (size_t i = 0; i < sequence.size(); ++i) {
        if (i) k += ">";
        k += InfoOf(sequence[i]).key;
    }
    return k;
}

// A count below 1 becomes 1. The order of each curriculum is the teaching order, and a name that
// matches none of the three compared here, such as "career", gets all 21 pieces.
Composer::Composer(std::string list, int count, SeriesOptions options)
    : list_(std::move(list)), count_(std::max(1, count)), options_(options) {
    if (list_ == "gt_stunts")
        curriculum_ = {P::SkiJump, P::TowerDrop, P::MultiDeck, P::RingJump, P::Corkscrew, P::BankedBowl,
                       P::LoopGap, P::WallRide, P::SweeperJump, P::SpiralClimb, P::HalfPipe, P::FlipRamp};
    else if (list_ == "mountain_climb")
        curriculum_ = {P::Hop, P::SpiralClimb, P::NarrowBeam, P::HalfPipe, P::FallingBlocks,
                       P::CrusherAlley, P::RisingGate, P::PendulumAlley, P::WallRide, P::PistonLane};
    else if (list_ == "multiplayer")
        curriculum_ = {P::Hop, P::BankedBowl, P::HalfPipe, P::ContainerYard, P::WallRide, P::NarrowBeam,
                       P::PendulumAlley};
    else
        curriculum_ = {P::Hop, P::SkiJump, P::Corkscrew, P::LoopGap, P::NarrowBeam, P::BankedBowl, P::PendulumAlley,
                       P::RingJump, P::SpiralClimb, P::FlipRamp, P::CrusherAlley, P::HalfPipe, P::SweeperJump,
                       P::WallRide, P::FallingBlocks, P::MultiDeck, P::TowerDrop, P::RisingGate, P::ContainerYard,
                       P::PusherLane, P::PistonLane};
}

Composition Composer::Compose(int n, int attempt) const {
    Composition c;
    const int taught = static_cast<int>(curriculum_.size());
    // Runs from 0 at level 1 to 1 at the last: level 11 of 21 gives 10 / 20 = 0.5. A one-level
    // list stays at 0, avoiding a division by zero.
    const float along = count_ > 1 ? static_cast<float>(n - 1) / static_cast<float>(count_ - 1) : 0.0f;
    const float d = options_.from + (options_.to - options_.from) * along;
    Draw rng(ListSeed(list_) ^ options_.salt ^ (static_cast<uint64_t>(n) * 7919u + static_cast<uint64_t>(attempt) * 104729u));
    auto finish = [&] {
        // Every level jumps at least once (the first level's hop is the least a level holds).
        if (std::none_of(c.sequence.begin(), c.sequence.end(), IsJump)) {
            auto first = std::find_if(curriculum_.begin(), curriculum_.end(), IsJump);
            c.sequence.insert(c.sequence.begin(), first != curriculum_.end() ? *first : P::Hop);
        }
        c.breatherAfter.assign(c.sequence.size(), false);
        c.peak = 0;
        // The >= lets the later of equals win: intensities 1, 3, 2, 3 put the peak at index 3.
        for (size_t i = 0; i < c.sequence.size(); ++i)
            if (InfoOf(c.sequence[i]).intensity >= InfoOf(c.sequence[static_cast<size_t>(c.peak)]).intensity)
                c.peak = static_cast<int>(i);
        c.breatherAfter[static_cast<size_t>(c.peak)] = true;
    };

    // Needs n of at least 1, as n - 1 indexes the curriculum. The attempt plays no part in this
    // branch, so a retry composes the same level.
    if (options_.lessons && n <= taught) {
        // A teaching level: the new piece is the peak; the warm-up only holds pieces taught
        // before, easy ones, more of them as the curriculum goes on.
        c.lesson = curriculum_[static_cast<size_t>(n - 1)];
        std::vector<P> known;
        for (int i = 0; i + 1 < n; ++i)
            if (InfoOf(curriculum_[static_cast<size_t>(i)]).intensity <= 2) known.push_back(curriculum_[static_cast<size_t>(i)]);
        // None for levels 1 and 2, one up to level 8, two up to 16, then three, if that many are
        // known. Career level 9 takes PendulumAlley and BankedBowl; after the reversal and
        // finish() it reads hop>banked_bowl>pendulum_alley>spiral_climb.
        int warm = std::min(static_cast<int>(known.size()), n <= 2 ? 0 : 1 + (n - 1) / 8);
        // The most recently taught first, so a lesson is practised in the level after it.
        for (int i = 0; i < warm; ++i) c.sequence.push_back(known[known.size() - 1 - static_cast<size_t>(i)]);
        std::reverse(c.sequence.begin(), c.sequence.end());
        c.sequence.push_back(c.lesson);
        finish();
        return c;
    }

    // Pieces drawn from everything taught, harder ones more often as the list goes on.
    int k;
    // Adding 0.5 before the cast rounds to the nearest count. Over d from 0 to 1 the career list
    // grows from 3 to 7 pieces, multiplayer from 2 to 5, the others from 3 to 6.
    if (list_ == "career") k = 3 + static_cast<int>(d * 4.0f + 0.5f);
    else if (list_ == "multiplayer") k = 2 + static_cast<int>(d * 3.0f + 0.5f);
    else k = 3 + static_cast<int>(d * 3.0f + 0.5f);
    // A short series: two pieces first (a build-up and its peak), up to its most at its hardest.
    if (options_.maxPieces > 0)
        k = std::clamp(2 + static_cast<int>(d * static_cast<float>(options_.maxPieces - 1) + 0.5f), 1, options_.maxPieces);
    std::vector<P> picks;
    // As d goes from 0 to 1, the weight of an intensity 3 piece rises from 0.4 to 2.0 and that of
    // an easy one falls from 1.3 to 0.5; moderate pieces stay at 1.0.
    auto weight = [&](P p) {
        int in = InfoOf(p).intensity;
        return in == 3 ? 0.4 + 1.6 * d : in == 2 ? 1.0 : 1.3 - 0.8 * d;
    };
    // A weighted draw: r starts within the total, and the piece whose weight takes it to zero or
    // below is picked. A third copy of a piece is refused but still uses up a try, so the loop
    // ends even when k asks for more than two of each piece.
    for (int guard = 0; static_cast<int>(picks.size()) < k && guard < 200; ++guard) {
        double total = 0;
        for (P p : curriculum_) total += weight(p);
        double r = rng.Unit() * total;
        P pick = curriculum_.back();
        for (P p : curriculum_) {
            r -= weight(p);
            if (r <= 0) {
                pick = p;
                break;
            }
        }
        if (std::count(picks.begin(), picks.end(), pick) >= 2) continue;
        picks.push_back(pick);
    }
    // From a fifth of the list on, a level has a real peak.
    if (d > 0.2f && std::none_of(picks.begin(), picks.end(), [](P p) { return InfoOf(p).intensity == 3; })) {
        std::vector<P> peaks;
        for (P p : curriculum_)
            if (InfoOf(p).intensity == 3) peaks.push_back(p);
        if (!peaks.empty()) picks.back() = peaks[static_cast<size_t>(rng.Int(static_cast<int>(peaks.size())))];
    }
    // The last quarter of a list always has something moving to time.
    auto moves = [](P p) {
        switch (p) {
            case P::PendulumAlley: case P::CrusherAlley: case P::SweeperJump: case P::FlipRamp: case P::FallingBlocks:
            case P::RisingGate: case P::PusherLane: case P::PistonLane: return true;
            default: return false;
        }
    };
    if (d >= 0.75f && std::none_of(picks.begin(), picks.end(), moves)) {
        std::vector<P> moving;
        for (P p : curriculum_)
            if (moves(p)) moving.push_back(p);
        // Goes into the first slot, so with two or more picks a peak just put in the last one
        // survives.
        if (!moving.empty()) picks.front() = moving[static_cast<size_t>(rng.Int(static_cast<int>(moving.size())))];
    }
    // The main peak, the level's last piece, takes turns through the list's big set pieces and
    // is never the one the level before ended on, so neighbours are remembered for different
    // things.
    P peak = SetPiece::Count;
    {
        // Comes to 2 for multiplayer, which has no intensity 3 piece, and to 3 for the other
        // curricula.
        int biggest = 1;
        for (P p : curriculum_) biggest = std::max(biggest, InfoOf(p).intensity);
        std::vector<P> peaks;
        for (P p : curriculum_)
            if (InfoOf(p).intensity == biggest && p != lastPeak_) peaks.push_back(p);
        if (!peaks.empty()) {
            // Career level 22, following a level that ended on PistonLane, has seven candidates:
            // 22 % 7 = 1 picks RingJump, and attempt 1 gives 25 % 7 = 4, MultiDeck.
            peak = peaks[static_cast<size_t>(n + 3 * attempt) % peaks.size()];
            for (P& p : picks)
                if (p == lastPeak_) p = P::Count;  // filled below with smaller pieces
            if (std::find(picks.begin(), picks.end(), peak) == picks.end()) {
                // A slot emptied above (P::Count) has no piece to weigh: it counts as the least.
                auto weightOf = [](P p) { return p == P::Count ? -1 : InfoOf(p).intensity; };
                auto top = std::max_element(picks.begin(), picks.end(),
                                            [&](P a, P b) { return weightOf(a) < weightOf(b); });
                *top = peak;
            }
        }
    }
    // Checked again because emptying slots and placing the peak may have removed the moving piece.
    // The first slot not holding the peak takes the curriculum's first moving piece.
    if (d >= 0.75f && std::none_of(picks.begin(), picks.end(), moves)) {
        for (P& p : picks)
            if (p != peak) {
                for (P m : curriculum_)
                    if (moves(m)) {
                        p = m;
                        break;
                    }
                break;
            }
    }
    // Fillers are at most moderate and keep to two copies each. A slot still empty after 50 tries
    // is erased below, leaving a shorter level.
    for (P& p : picks)
        if (p == P::Count)
            for (int guard = 0; guard < 50; ++guard) {
                P q = curriculum_[static_cast<size_t>(rng.Int(static_cast<int>(curriculum_.size())))];
                if (q != lastPeak_ && q != peak && InfoOf(q).intensity <= 2 && std::count(picks.begin(), picks.end(), q) < 2) {
                    p = q;
                    break;
                }
            }
    picks.erase(std::remove(picks.begin(), picks.end(), P::Count), picks.end());
    if (picks.empty() && peak != P::Count) picks.push_back(peak);
    // Doubling the intensity leaves room for a tie-break: a peak of intensity 3 scores 7 against 6
    // for other hard pieces, so it sorts last.
    auto order = [peak](P p) { return InfoOf(p).intensity * 2 + (p == peak ? 1 : 0); };
    std::stable_sort(picks.begin(), picks.end(), [&](P a, P b) { return order(a) < order(b); });
    if (k < 5) {
        c.sequence = picks;
    } else {
        // Two waves: each builds up to a peak; open road after each.
        P p1 = picks[picks.size() - 2], p2 = picks.back();
        std::vector<P> rest(picks.begin(), picks.end() - 2);
        // Shuffled from the back with the level's own generator; std::shuffle may give another
        // order on another standard library.
        for (size_t i = rest.size(); i > 1; --i) std::swap(rest[i - 1], rest[static_cast<size_t>(rng.Int(static_cast<int>(i)))]);
        // The first wave takes the odd piece: seven picks leave five here, split 3 and 2.
        size_t half = (rest.size() + 1) / 2;
        std::vector<P> w1(rest.begin(), rest.begin() + static_cast<long>(half)), w2(rest.begin() + static_cast<long>(half), rest.end());
        auto byIntensity = [](P a, P b) { return InfoOf(a).intensity < InfoOf(b).intensity; };
        std::stable_sort(w1.begin(), w1.end(), byIntensity);
        std::stable_sort(w2.begin(), w2.end(), byIntensity);
        c.sequence = w1;
        c.sequence.push_back(p1);
        // Noted before finish(), which may put a jump in front and rebuilds the breather list; the
        // first wave's breather is therefore set after it.
        size_t firstPeak = c.sequence.size() - 1;
        c.sequence.insert(c.sequence.end(), w2.begin(), w2.end());
        c.sequence.push_back(p2);
        size_t before = c.sequence.size();
        finish();
        firstPeak += c.sequence.size() - before;  // a jump put in front shifts the pieces
        c.breatherAfter[firstPeak] = true;
        c.peak = static_cast<int>(c.sequence.size()) - 1;
        c.breatherAfter[static_cast<size_t>(c.peak)] = true;
    }
    // The same piece twice in a row plays as one long piece: the second gives way to another
    // piece no bigger than it (the last piece, the peak, stays).
    for (size_t i = 0; i + 1 < c.sequence.size(); ++i) {
        // For a pair at 2 and 3 the test already holds at i = 2, so the earlier copy is swapped
        // first. A swap keeps the length, so breathers set above still fit. After 80 failed tries
        // the repeat stays.
        bool twice = (i > 0 && c.sequence[i] == c.sequence[i - 1]) || c.sequence[i] == c.sequence[i + 1];
        if (!twice) continue;
        for (int guard = 0; guard < 80; ++guard) {
            P q = curriculum_[static_cast<size_t>(rng.Int(static_cast<int>(curriculum_.size())))];
            if (InfoOf(q).intensity > InfoOf(c.sequence[i]).intensity || q == c.sequence[i + 1] ||
                (i > 0 && q == c.sequence[i - 1]) || q == c.sequence.back())
                continue;
            c.sequence[i] = q;
            break;
        }
    }
    // One-wave levels wait until here, so that the jump check and the choice of peak see the
    // swapped pieces.
    if (k < 5) finish();
    return c;
}

// A refused claim changes nothing, so a retry still steers away from the ending of the level
// before.
bool Composer::Claim(const Composition& c) {
    if (!used_.insert(c.Key()).second) return false;
    if (!c.sequence.empty()) lastPeak_ = c.sequence.back();
    return true;
}

}  // namespace orin::authoring
