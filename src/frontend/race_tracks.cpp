/*
 * Turns the rows of the shipped track table into menu tracks, keeping table order, so a track's
 * position is also the index its drawn map is made from. FromEntry copies a row and tries the
 * picture file it names; if that gives no image, MapPicture paints a map pixel by pixel and keeps
 * it in a static cache. The road's shape and the ground speckles follow from the index alone, so a
 * track looks the same in each run, while the race type picks the ground colour.
 */
#include "frontend/race_tracks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "content/track_table.h"
#include "platform/engine/resources.h"
#include "platform/render/texture.h"

namespace orin {

namespace {
// Smooth closed outline around the centre: a few lobes of varying radius.
Vec2 OutlinePoint(float t, int index) {
    // t from 0 to 1 is one full turn. The lobe counts below are whole numbers, so the radius at t
    // = 1 equals that at t = 0 and the road closes.
    float a = t * 6.2831853f;
    // For an index of 0 or more, k1 stays within 0.18 to 0.42 and k2 within 0.08 to 0.17, so the
    // radius cannot fall below 0.62 - 0.42 - 0.17 = 0.03 and the road never crosses the centre.
    // Index 3 gives k1 = 0.24, k2 = 0.11 and two lobes.
    float k1 = 0.18f + 0.06f * static_cast<float>((index * 7) % 5);
    float k2 = 0.08f + 0.03f * static_cast<float>((index * 3) % 4);
    int lobes = 2 + index % 3;
    float r = 0.62f + k1 * std::sin(a * lobes + index) + k2 * std::cos(a * (lobes + 1) + index * 0.7f);
    float stretch = 1.25f + 0.1f * static_cast<float>(index % 3);
    return {std::cos(a) * r * stretch, std::sin(a) * r};
}
}  // namespace

SpritePtr RaceTracks::MapPicture(int index, RaceType type) {
    static std::map<int, SpritePtr> cache;
    // The key is the index alone: the race type counts only when a picture is first drawn, so an
    // index must keep its type.
    if (auto it = cache.find(index); it != cache.end()) return it->second;
    const int w = 320, h = 200;
    // Grass for circuits, sand for sprints, dusk for the night races.
    Color ground = Color::RGB255(74, 148, 72);
    if (type == RaceType::Checkpoints || type == RaceType::TimeTrial) ground = Color::RGB255(196, 160, 98);
    if (type == RaceType::Elimination || type == RaceType::LapKnockout) ground = Color::RGB255(48, 70, 120);
    auto tex = Texture::Create(w, h, ground);
    auto plot = [&](float x, float y, float radius, Color c) {
        // The disc's bounding box is cut to the picture, since a wide outline can run past the
        // edge; a disc wholly outside gives an empty loop.
        int x0 = std::max(0, static_cast<int>(x - radius)), x1 = std::min(w - 1, static_cast<int>(x + radius));
        int y0 = std::max(0, static_cast<int>(y - radius)), y1 = std::min(h - 1, static_cast<int>(y + radius));
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                float dx = px - x, dy = py - y;
                if (dx * dx + dy * dy <= radius * radius) tex->SetPixel(px, py, c);
            }
    };
    // Speckles of a darker shade give the ground some texture.
    uint32_t seed = 2166136261u ^ static_cast<uint32_t>(index * 16777619);
    // Each speckle takes two steps of the generator, one for x and one for y.
    for (int i = 0; i < 140; ++i) {
        seed = seed * 1664525u + 1013904223u;
        float x = static_cast<float>(seed % w);
        seed = seed * 1664525u + 1013904223u;
        float y = static_cast<float>(seed % h);
        plot(x, y, 3, Color::Lerp(ground, Color::Black(), 0.15f));
    }
    const int steps = 720;
    // The outline's origin lands on the picture's centre, with 108.8 pixels to a unit across and
    // 72 down: (1, 0) becomes (268.8, 100).
    auto toPx = [&](Vec2 p) { return Vec2{w * 0.5f + p.x * w * 0.34f, h * 0.5f + p.y * h * 0.36f}; };
    // White edge, dark road, then centre line. Each pass finishes the whole loop before the next
    // starts; otherwise the wider white discs would cover road already drawn. Radius 11 under
    // radius 8 leaves a 3-pixel rim.
    for (int pass = 0; pass < 3; ++pass) {
        float radius = pass == 0 ? 11.0f : pass == 1 ? 8.0f : 1.2f;
        Color c = pass == 0 ? Color::RGB255(250, 250, 250) : pass == 1 ? Color::RGB255(60, 62, 72) : Color::RGB255(255, 214, 80);
        for (int i = 0; i < steps; ++i) {
            // Twelve steps drawn, twelve skipped. 720 steps make 60 such groups, an even number,
            // so the dashes also alternate across the point where the loop closes.
            if (pass == 2 && (i / 12) % 2) continue;  // dashed centre line
            Vec2 p = toPx(OutlinePoint(static_cast<float>(i) / steps, index));
            plot(p.x, p.y, radius, c);
        }
    }
    // Chequered start line.
    Vec2 s = toPx(OutlinePoint(0, index));
    for (int yy = -9; yy < 9; ++yy)
        for (int xx = -4; xx < 4; ++xx)
            if (s.x + xx >= 0 && s.x + xx < w && s.y + yy >= 0 && s.y + yy < h)
                tex->SetPixel(static_cast<int>(s.x) + xx, static_cast<int>(s.y) + yy,
                              ((xx / 2 + yy / 3) & 1) ? Color::Black() : Color::White());
    tex->Apply();
    SpritePtr sprite = Sprite::FromTexture(tex);
    cache[index] = sprite;
    return sprite;
}

MenuTrack RaceTracks::FromEntry(const TrackEntry& entry, int index) {
    MenuTrack t;
    t.name = entry.name;
    t.trackLength = entry.trackLength;
    t.raceType = static_cast<RaceType>(entry.raceType);
    t.aiDifficulty = static_cast<AiDifficulty>(entry.aiDifficulty);
    t.laps = entry.laps;
    t.aiCount = entry.aiCount;
    t.price = entry.price;
    t.coinsRewardAfterCompletion = entry.coinsRewardAfterCompletion;
    t.isLocked = entry.isLocked;  // until the save record's lock is copied in
    if (!entry.image.empty()) {
        auto path = Resources::Resolve("images/tracks/" + entry.image + ".png");
        // With an error code the file check returns false on failure instead of throwing, and the
        // track falls through to the drawn map.
        std::error_code ec;
        if (!path.empty() && std::filesystem::is_regular_file(path, ec))
            if (auto tex = Texture::LoadPNG(path)) t.image = Sprite::FromTexture(tex);
    }
    // The race type must be filled in by now, as it picks the ground colour.
    if (!t.image) t.image = MapPicture(index, t.raceType);
    return t;
}

std::vector<MenuTrack> RaceTracks::Load() {
    std::vector<MenuTrack> out;
    const TrackTable table = TrackTable::LoadShipped();
    for (size_t i = 0; i < table.tracks.size(); ++i) out.push_back(FromEntry(table.tracks[i], static_cast<int>(i)));
    return out;
}

}  // namespace orin
