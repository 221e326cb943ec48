/*
 * Collects the frame's UI geometry into one indexed triangle list and then works out a cheaper way
 * to draw it. Painters run by ascending order number and add quads and triangles; StartCommand
 * extends the last draw command while texture and clip stay the same. UiDrawPlan::Make reads the
 * finished batch without changing it, cuts the commands into pieces, drops what an opaque
 * full-screen quad hides and joins like neighbours into runs. The painter list, frame batch,
 * painted-frame number and patch cache are statics used without a lock, so calls must come from
 * one thread at a time.
 */
#include "platform/render/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <unordered_map>

#include "platform/engine/application.h"
#include "platform/engine/time.h"
#include "platform/render/render_backend.h"
#include "platform/render/texture.h"

namespace orin {

namespace {
// Clamps first, because converting an out-of-range float to uint8_t is undefined, then rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t B(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
// A multimap keeps painters that share an order number, and runs them in the order they were
// added.
std::multimap<int, std::function<void(UiBatch&)>>& Painters() {
    static std::multimap<int, std::function<void(UiBatch&)>> p;
    return p;
}
}  // namespace

// Drops the clip stack too, so a PushClip left without its PopClip does not cut the next frame.
// The vectors keep their capacity, which spares reallocating each frame.
void UiBatch::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    clipStack_.clear();
}

// Must run before the caller appends its indices, since firstIndex is taken from the current end
// of the list. Only the last command is considered for joining: adding to an earlier one would
// change the draw order.
void UiBatch::StartCommand(const Texture* tex) {
    bool clip = !clipStack_.empty();
    UiRect cr = clip ? clipStack_.back() : UiRect{};
    if (!commands.empty()) {
        auto& last = commands.back();
        bool sameClip = last.clip == clip && (!clip || (last.clipRect.x == cr.x && last.clipRect.y == cr.y &&
                                                        last.clipRect.w == cr.w && last.clipRect.h == cr.h));
        if (last.texture == tex && sameClip) return;
    }
    UiDrawCmd c;
    c.texture = tex;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.clip = clip;
    c.clipRect = cr;
    commands.push_back(c);
}

void UiBatch::AddQuad(const UiRect& r, const UiRect& uv, const Color& c, const Texture* tex) {
    // Negative sizes pass and give a mirrored quad, which is why Make measures with fabs and min.
    if (c.a <= 0.0f || r.w == 0 || r.h == 0) return;
    StartCommand(tex);
    auto base = static_cast<uint32_t>(vertices.size());
    uint8_t cr = B(c.r), cg = B(c.g), cb = B(c.b), ca = B(c.a);
    vertices.push_back({r.x, r.y, uv.x, uv.y, cr, cg, cb, ca});
    vertices.push_back({r.x + r.w, r.y, uv.x + uv.w, uv.y, cr, cg, cb, ca});
    vertices.push_back({r.x + r.w, r.y + r.h, uv.x + uv.w, uv.y + uv.h, cr, cg, cb, ca});
    vertices.push_back({r.x, r.y + r.h, uv.x, uv.y + uv.h, cr, cg, cb, ca});
    // Two triangles sharing the diagonal 0-2; with base 8 the indices are 8 9 10 8 10 11. Make
    // recognises quads by exactly this pattern, so the two must change together.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    commands.back().indexCount += 6;
}

// The indices in local count from 0 within verts and are shifted by the vertices already in the
// batch: with 12 there, local index 2 becomes 14.
void UiBatch::AddTriangles(const std::vector<UiVertex>& verts, const std::vector<uint32_t>& local,
                           const Texture* tex) {
    if (verts.empty() || local.empty()) return;
    StartCommand(tex);
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (uint32_t i : local) indices.push_back(base + i);
    commands.back().indexCount += static_cast<uint32_t>(local.size());
}

// Stores the overlap with the enclosing clip, so the top of the stack alone is the full clip.
// Inside {0, 0, 100, 100}, pushing {80, 80, 50, 50} stores {80, 80, 20, 20}. Rectangles that do
// not meet give zero width or height, not a negative one.
void UiBatch::PushClip(const UiRect& r) {
    UiRect c = r;
    if (!clipStack_.empty()) {
        const UiRect& p = clipStack_.back();
        float x0 = std::max(p.x, r.x), y0 = std::max(p.y, r.y);
        float x1 = std::min(p.x + p.w, r.x + r.w), y1 = std::min(p.y + p.h, r.y + r.h);
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clipStack_.push_back(c);
}

void UiBatch::PopClip() {
    // A pop without a matching push is ignored.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

UiBatch& UiBatch::Frame() {
    static UiBatch b;
    return b;
}

void UiBatch::AddPainter(int order, std::function<void(UiBatch&)> painter) {
    Painters().emplace(order, std::move(painter));
}
void UiBatch::ClearPainters() { Painters().clear(); }

namespace {
int64_t& PaintedFrame() {
    static int64_t f = -1;
    return f;
}
}  // namespace

bool UiBatch::PaintedThisFrame() { return PaintedFrame() == Time::frameCount(); }

void UiBatch::PaintFrame() {
    // Set before the early return below, so a frame whose painters are skipped still counts as
    // painted, as does one whose painters are still running.
    PaintedFrame() = Time::frameCount();
    auto& b = Frame();
    b.Clear();
    if (!Application::drawHeadlessFrames && !RenderBackend::Active()) return;
    // A painter must not call ClearPainters, which would destroy the list being walked here.
    for (auto& [order, p] : Painters()) p(b);
}

}  // namespace orin

namespace orin {

namespace {

// What the texels a quad samples (bilinear footprint included) are like.
struct Patch {
    bool known = false;    // small enough to look at
    bool opaque = false;   // every texel fully opaque
    bool uniform = false;  // every texel the same
    uint8_t rgba[4] = {255, 255, 255, 255};
};

// Corners a and c are opposite ones of an upright quad. A result with known false means the caller
// must keep blending and sampling; render targets end there because their pixels in memory are
// just the last read-back.
Patch LookAtPatch(const Texture* tex, const UiVertex& a, const UiVertex& c) {
    Patch p;
    if (!tex) {  // plain colour: the backend's white texel
        p.known = p.opaque = p.uniform = true;
        return p;
    }
    if (tex->isRenderTarget || tex->pixels().empty()) return p;
    const int w = tex->width(), h = tex->height();
    // Taking min and max lets flipped texture coordinates through.
    float u0 = std::min(a.u, c.u) * static_cast<float>(w), u1 = std::max(a.u, c.u) * static_cast<float>(w);
    float v0 = std::min(a.v, c.v) * static_cast<float>(h), v1 = std::max(a.v, c.v) * static_cast<float>(h);
    if (u0 < 0 || v0 < 0 || u1 > static_cast<float>(w) || v1 > static_cast<float>(h)) return p;  // wraps
    // Bilinear filtering at u reads the texels floor(u - 0.5) and the one after it, so the range
    // reaches past the quad's own texels. In a picture 8 wide, u from 2 to 4 gives x0 = floor(1.5)
    // = 1 and x1 = floor(3.5) + 1 = 4.
    int x0 = std::max(0, static_cast<int>(std::floor(u0 - 0.5f))), x1 = std::min(w - 1, static_cast<int>(std::floor(u1 - 0.5f)) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor(v0 - 0.5f))), y1 = std::min(h - 1, static_cast<int>(std::floor(v1 - 0.5f)) + 1);
    // A patch of 256 by 256 texels is still looked at; anything larger would cost too much to
    // scan.
    if (static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) > 256L * 256L) return p;

    // The same patches come back every frame (panels, buttons): remember what they hold.
    struct Key {
        const Texture* tex;
        // Part of the key so that changed pixels are looked at again. Pixels edited without a new
        // version keep their old answer.
        uint32_t version;
        int x0, y0, x1, y1;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t hsh = std::hash<const void*>()(k.tex) ^ (static_cast<size_t>(k.version) << 1);
            for (int v : {k.x0, k.y0, k.x1, k.y1}) hsh = hsh * 1000003u ^ static_cast<size_t>(v);
            return hsh;
        }
    };
    static std::unordered_map<Key, Patch, KeyHash> cache;
    Key key{tex, tex->version, x0, y0, x1, y1};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Keeps the cache bounded, as entries for old versions are not removed one by one. Patches
    // still in use are scanned again when next asked for.
    if (cache.size() > 8192) cache.clear();

    const uint8_t* px = tex->pixels().data();
    const uint8_t* first = px + (static_cast<size_t>(y0) * static_cast<size_t>(w) + static_cast<size_t>(x0)) * 4;
    p.known = p.opaque = p.uniform = true;
    std::copy(first, first + 4, p.rgba);
    // Stops after the row in which both answers have become false, since later texels cannot turn
    // them back.
    for (int y = y0; y <= y1 && (p.opaque || p.uniform); ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint8_t* t = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            if (t[3] != 255) p.opaque = false;
            if (t[0] != p.rgba[0] || t[1] != p.rgba[1] || t[2] != p.rgba[2] || t[3] != p.rgba[3]) p.uniform = false;
        }
    cache.emplace(key, p);
    return p;
}

// Multiplies two colour bytes as fractions of 255, rounded to nearest. 255 leaves the other value
// unchanged, and 128 times 128 gives (16384 + 127) / 255 = 64.
uint8_t Mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u); }

}  // namespace

// Works in two passes. The first cuts commands into pieces (a quad or a triangle), folds plain
// patches into the plan's own vertices and remembers the last cover and dim layer. The second
// turns the pieces from the cover onwards into runs.
UiDrawPlan UiDrawPlan::Make(const UiBatch& batch, int screenW, int screenH) {
    UiDrawPlan plan;
    plan.vertices = batch.vertices;
    const auto& idx = batch.indices;
    const auto nv = static_cast<uint32_t>(batch.vertices.size());
    struct Piece {
        uint32_t command, first, count;
        bool blend, textured;
    };
    std::vector<Piece> pieces;
    pieces.reserve(idx.size() / 6 + batch.commands.size());
    // Zero also serves when there is no cover: the second pass then starts at the first piece.
    size_t coverPiece = 0;
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t dimPiece = kNone;
    const float sw = static_cast<float>(screenW), sh = static_cast<float>(screenH);
    for (uint32_t ci = 0; ci < batch.commands.size(); ++ci) {
        const UiDrawCmd& cmd = batch.commands[ci];
        uint32_t end = std::min<uint32_t>(cmd.firstIndex + cmd.indexCount, static_cast<uint32_t>(idx.size()));
        // True when the clip cuts into the screen. A clip that contains the whole screen hides
        // nothing, so its quads can still be covers.
        bool clipsAll = cmd.clip && !(cmd.clipRect.x <= 0 && cmd.clipRect.y <= 0 && cmd.clipRect.x + cmd.clipRect.w >= sw &&
                                      cmd.clipRect.y + cmd.clipRect.h >= sh);
        uint32_t i = cmd.firstIndex;
        while (i < end) {
            // A quad as AddQuad lays it out: four fresh corners of an upright rectangle.
            uint32_t b = idx[i];
            bool quad = i + 6 <= end && b + 3 < nv && idx[i + 1] == b + 1 && idx[i + 2] == b + 2 && idx[i + 3] == b &&
                        idx[i + 4] == b + 2 && idx[i + 5] == b + 3;
            if (quad) {
                // Positions and texture coordinates must both be upright, because from here on
                // corners 0 and 2 stand for the whole quad.
                const UiVertex* v = &batch.vertices[b];
                quad = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x &&
                       v[0].v == v[1].v && v[1].u == v[2].u && v[2].v == v[3].v && v[3].u == v[0].u;
            }
            // Without a texture (the backend's white texel) nothing need be sampled at all.
            const bool sampled = cmd.texture != nullptr;
            if (!quad) {
                // Other geometry goes on one triangle at a time, blended, so a quad further along
                // the same command is still found.
                pieces.push_back({ci, i, std::min<uint32_t>(3, end - i), true, sampled});
                i += std::min<uint32_t>(3, end - i);
                continue;
            }
            const UiVertex* v = &batch.vertices[b];
            float w = std::fabs(v[2].x - v[0].x), h = std::fabs(v[2].y - v[0].y);
            Piece piece{ci, i, 6, true, sampled};
            bool opaqueColour = v[0].a == 255 && v[1].a == 255 && v[2].a == 255 && v[3].a == 255;
            // The limit is an area: 64 by 64 pixels just reaches it, and so does 512 by 8.
            if (w * h >= kMinArea) {
                Patch p = LookAtPatch(cmd.texture, v[0], v[2]);
                if (p.known) {
                    piece.blend = !(opaqueColour && p.opaque);
                    if (p.uniform) {
                        // With one colour across the patch, sampling equals a multiplication by
                        // that colour, done here once per corner. Vertex red 200 over patch red
                        // 128 becomes 100. The batch itself keeps its values.
                        piece.textured = false;
                        for (int k = 0; k < 4; ++k) {
                            UiVertex& o = plan.vertices[b + static_cast<uint32_t>(k)];
                            o.r = Mul(o.r, p.rgba[0]);
                            o.g = Mul(o.g, p.rgba[1]);
                            o.b = Mul(o.b, p.rgba[2]);
                            o.a = Mul(o.a, p.rgba[3]);
                        }
                    }
                    float x0 = std::min(v[0].x, v[2].x), y0 = std::min(v[0].y, v[2].y);
                    bool whole = !clipsAll && x0 <= 0 && y0 <= 0 && x0 + w >= sw && y0 + h >= sh;
                    if (!piece.blend && whole) {
                        // The index this piece gets when it is pushed below. A later cover
                        // replaces an earlier one, and a dim layer found before it is forgotten
                        // because the cover hides it.
                        coverPiece = pieces.size();
                        plan.coversScreen = true;
                        dimPiece = kNone;
                    } else if (whole && !piece.textured) {
                        // Reads the folded vertices, so the patch's own alpha counts: vertex alpha
                        // 255 over patch alpha 128 gives 128, just enough. The corners must match,
                        // as a gradient is not one colour. The last such layer wins.
                        const UiVertex* o = &plan.vertices[b];
                        bool even = true;
                        for (int k = 1; k < 4; ++k)
                            even = even && o[k].r == o[0].r && o[k].g == o[0].g && o[k].b == o[0].b && o[k].a == o[0].a;
                        if (even && o[0].a >= kBackdropAlpha) dimPiece = pieces.size();
                    }
                }
            }
            pieces.push_back(piece);
            i += 6;
        }
    }
    // What the backdrop's runs show, for telling whether a kept picture of it still holds: the
    // pictures, texts and colours under the layer, not where they are, so things moving under a
    // dialog (a pulsing button, a sliding panel) hold still until it closes, while a changed
    // text or colour there is drawn again.
    uint64_t key = 1469598103934665603ull;
    // Folds bytes into key one after another, so the order of pieces matters as well as their
    // content.
    auto mix = [&](const void* data, size_t n) {
        auto* c = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) key = (key ^ c[i]) * 1099511628211ull;
    };
    if (dimPiece != kNone) {
        mix(&screenW, sizeof screenW);
        mix(&screenH, sizeof screenH);
        size_t under = dimPiece - coverPiece;
        mix(&under, sizeof under);
        for (size_t k = coverPiece; k <= dimPiece; ++k) {
            const Piece& p = pieces[k];
            const UiDrawCmd& c = batch.commands[p.command];
            mix(&c.texture, sizeof c.texture);
            if (c.texture) mix(&c.texture->version, sizeof c.texture->version);
            mix(&c.clip, sizeof c.clip);
            // The clip rectangle goes in with its position, so moving a clip changes the key even
            // though moving a quad does not.
            if (c.clip) mix(&c.clipRect, sizeof c.clipRect);
            for (uint32_t i = p.first; i < p.first + p.count; ++i) {
                if (idx[i] >= nv) continue;
                const UiVertex& q = plan.vertices[idx[i]];
                // The layer itself is hashed whole. For what lies under it x and y are left out,
                // leaving 12 of the vertex's 20 bytes: u, v and the colour.
                if (k == dimPiece) mix(&q, sizeof q);
                else mix(&q.u, sizeof q - offsetof(UiVertex, u));
            }
        }
    }
    for (size_t k = coverPiece; k < pieces.size(); ++k) {
        const Piece& p = pieces[k];
        if (dimPiece != kNone && k == dimPiece + 1) {
            // The backdrop ends with the dim layer: nothing after it joins its last run.
            plan.hasBackdrop = true;
            // Taken before the next run is added, so it counts the runs up to and including the
            // layer: with three of them, the first run above is runs[3].
            plan.backdropRuns = plan.runs.size();
            plan.backdropKey = key;
            plan.runs.push_back({p.command, p.first, p.count, p.blend, p.textured});
            continue;
        }
        if (!plan.runs.empty()) {
            UiDrawRun& last = plan.runs.back();
            // Runs join only within one command and where the indices are contiguous, since a run
            // is a single index range.
            if (last.command == p.command && last.blend == p.blend && last.textured == p.textured &&
                last.firstIndex + last.indexCount == p.first) {
                last.indexCount += p.count;
                continue;
            }
        }
        plan.runs.push_back({p.command, p.first, p.count, p.blend, p.textured});
    }
    // The loop above notices the end of the backdrop at the piece after the layer, which does not
    // exist when the layer comes last.
    if (dimPiece != kNone && dimPiece + 1 == pieces.size()) {
        // Nothing over the layer: the backdrop is every run.
        plan.hasBackdrop = true;
        plan.backdropRuns = plan.runs.size();
        plan.backdropKey = key;
    }
    return plan;
}

}  // namespace orin
