/*
 * Flattens the canvases into one list of laid-out nodes and uses that list both to dispatch input
 * and to paint. ReadRoles looks up one object's layout components and applies its canvas groups,
 * Visit carries rectangle, matrix, alpha and clip down the tree, and LayoutCanvas starts that walk
 * at a canvas. Update collects only when there is input, and Paint collects again, so changes made
 * by listeners in between show in the same frame. Both write to nodes_, whose raw object pointers
 * are good only for the pass that collected them.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus/focus_ring.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_input.h"

namespace orin {

namespace {

// Maps all four corners, because under a rotation any of them can be the outermost. A 10 by 10
// square turned 45 degrees gives a box about 14.1 wide.
UiRect Bounds(const Affine2& m, const Rect2& r) {
    Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                 m.Apply({r.x + r.width, r.y + r.height})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not meet give zero size, never a negative one: spans 0 to 10 and 20 to 30
// yield x = 20, w = 0.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlaps(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// n arrives holding the inherited values. A group of alpha 0.5 under another of 0.5 gives 0.25,
// but 0.5 if it ignores its parents.
void ApplyGroup(CanvasGroup* g, UiNode& n) {
    if (g->ignoreParentGroups) {
        n.alpha = g->alpha;
        n.interactable = g->interactable;
        n.blocksRaycasts = g->blocksRaycasts;
    } else {
        n.alpha *= g->alpha;
        n.interactable = n.interactable && g->interactable;
        n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts;
    }
}

// The layout-related components of one object.
struct Roles {
    RectTransform* rt = nullptr;
    LayoutGroup* layout = nullptr;
    bool mask = false;
};

Roles ReadRoles(GameObject* go, UiNode* groupsInto) {
    using namespace ui_detail;
    Roles r;
    for (auto& up : go->components()) {
        Component* c = up.get();
        uint16_t k = KindOf(c);
        if (!k || c->DestroyRequested()) continue;
        // Taken before the enabled test: a disabled RectTransform still places its object, while a
        // disabled layout, mask or group has no effect.
        if ((k & kRectTransform) && !r.rt) r.rt = static_cast<RectTransform*>(c);
        if (!c->enabled()) continue;
        if ((k & kLayoutGroup) && !r.layout) r.layout = static_cast<LayoutGroup*>(c);
        if (k & kRectMask) r.mask = true;
        if ((k & kCanvasGroup) && groupsInto) ApplyGroup(static_cast<CanvasGroup*>(c), *groupsInto);
    }
    return r;
}

// The caller has already read the roles and pushed the parent's node. pn is a copy, so it stays
// valid when out reallocates during the recursion.
void Visit(GameObject* parent, const Roles& roles, UiNode pn, std::vector<UiNode>& out) {
    if (roles.layout) roles.layout->ArrangeChildren(pn.rect);
    // Only the children start from base, so a mask clips what is inside its object and not the
    // object's own graphics.
    UiNode base = pn;
    if (roles.mask) {
        // The clip is an upright window rectangle, so a rotated mask clips to its bounding box.
        // Nested masks can only narrow it.
        UiRect r = Bounds(pn.toScreen, pn.rect);
        base.clip = pn.clipped ? Intersect(pn.clip, r) : r;
        base.clipped = true;
    }
    const auto& kids = parent->transform().children();
    for (size_t i = 0; i < kids.size(); ++i) {
        GameObject* child = kids[i]->gameObject();
        if (!child->activeSelf() || child->DestroyRequested()) continue;
        UiNode cn = base;
        cn.go = child;
        Roles cr = ReadRoles(child, &cn);
        cn.rt = cr.rt;
        if (cn.rt) {
            // Comes before ComputeInParent so that a size set here is the one used for the child's
            // rectangle.
            if (cr.layout) cr.layout->FitSize(pn.rect);
            Affine2 toParent;
            cn.rt->ComputeInParent(pn.rect, cn.rect, toParent);
            cn.toScreen = pn.toScreen * toParent;
        }
        // Pushed before its children, so a parent is drawn beneath them and each subtree is one
        // unbroken run of nodes. Paint relies on that run to place the focus ring.
        out.push_back(cn);
        Visit(child, cr, cn, out);
    }
}

bool HasCanvasAbove(const Canvas* c) {
    for (GameObject* g = c->gameObject()->parentObject(); g; g = g->parentObject())
        if (g->GetComponent<Canvas>()) return true;
    return false;
}

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

namespace ui_detail {

// Returns a set of bits, tested by dynamic type so derived classes count too; 0 is cached as well.
// Do not call it from a component's base constructor, where the type is still incomplete and the
// wrong answer would be kept. The map has no lock, so use it from one thread.
uint16_t KindOf(const Component* c) {
    struct Cache {
        std::unordered_map<uint64_t, uint16_t> kinds;
    };
    static Cache* cache = new Cache();  // ids never repeat, so entries never go stale
    auto it = cache->kinds.find(c->InstanceId());
    if (it != cache->kinds.end()) return it->second;
    if (cache->kinds.size() > 200000) cache->kinds.clear();  // a long run: start over
    uint16_t k = 0;
    if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransform;
    if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<const MeshEffect*>(c)) k |= kMeshEffect;
    if (dynamic_cast<const LayoutGroup*>(c)) k |= kLayoutGroup;
    if (dynamic_cast<const RectMask*>(c)) k |= kRectMask;
    if (dynamic_cast<const CanvasGroup*>(c)) k |= kCanvasGroup;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    cache->kinds.emplace(c->InstanceId(), k);
    return k;
}

// Appends without clearing, so several canvases can share one list. The root's rectangle and
// matrix come from the canvas, not from its RectTransform.
void LayoutCanvas(Canvas* canvas, std::vector<UiNode>& out) {
    GameObject* root = canvas->gameObject();
    if (!root->activeInHierarchy() || root->DestroyRequested()) return;
    UiNode n;
    n.go = root;
    n.canvas = canvas;
    n.rect = canvas->RootRect();
    n.toScreen = canvas->RootMatrix();
    Roles roles = ReadRoles(root, &n);
    n.rt = roles.rt;
    size_t first = out.size();
    out.push_back(n);
    Visit(root, roles, n, out);
    for (size_t i = first; i < out.size(); ++i) out[i].canvas = canvas;
}

}  // namespace ui_detail

UiSystem::UiSystem() : dispatcher_(std::make_unique<UiInputDispatcher>()) {
    // The painter is added once per process and finds the current UiSystem when it runs. Adding it
    // per instance would paint the UI again for each system created.
    static bool painterAdded = false;
    if (!painterAdded) {
        painterAdded = true;
        UiBatch::AddPainter(0, [](UiBatch& b) {
            if (auto* s = Engine::Get().FindSystem<UiSystem>()) s->Paint(b);
        });
    }
}

UiSystem::~UiSystem() { UiBatch::Frame().Clear(); }  // nothing of a torn-down UI stays on screen

Vec2 UiSystem::ScreenSize() {
    Vec2 s = Input::screenSize();
    return {std::max(1.0f, s.x), std::max(1.0f, s.y)};
}

// A second registration is ignored, since a duplicate would be laid out and drawn twice. The
// pointer is not owned: a canvas must be unregistered before it is destroyed.
void UiSystem::RegisterCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::UnregisterCanvas(Canvas* c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

// A canvas below another is left out because the outer canvas's walk already covers it. Sorting
// orders 1, 0, 1 come out as second, first, third.
std::vector<Canvas*> UiSystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && !HasCanvasAbove(c)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiSystem::Collect(std::vector<UiNode>& out) {
    out.clear();
    for (Canvas* c : SortedCanvases()) ui_detail::LayoutCanvas(c, out);
}

void UiSystem::Update() {
    if (!dispatcher_->HasWork()) return;  // nothing touched: no layout walk needed
    auto t0 = std::chrono::steady_clock::now();
    Collect(nodes_);
    EventSystem* es = EventSystem::current();
    // The dispatcher reads nodes_ by reference, so a listener must not call Paint, or Collect on
    // this list, while Process runs.
    dispatcher_->Process(nodes_, es != nullptr);
    Engine::Get().currentFrame().uiMs += MsSince(t0);
}

void UiSystem::PreRender() {
    auto t0 = std::chrono::steady_clock::now();
    // Reaches Paint through the painter registered in the constructor.
    UiBatch::PaintFrame();
    Engine::Get().currentFrame().uiMs += MsSince(t0);
}

void UiSystem::Paint(UiBatch& batch) {
    Collect(nodes_);
    Vec2 screen = ScreenSize();
    UiRect screenRect{0, 0, screen.x, screen.y};
    // These buffers are reused for every graphic, and emit reads mesh by reference, so it must be
    // cleared before each fill.
    UiMesh mesh;
    std::vector<UiVertex> part;
    std::vector<uint32_t> partIdx;
    // The mesh of one graphic (in n's local units) into the batch.
    auto emit = [&](const UiNode& n, bool snap) {
        // To window pixels, with the canvas groups' alpha.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (UiVertex& v : mesh.verts) {
            Vec2 p = n.toScreen.Apply({v.x, v.y});
            v.x = p.x;
            v.y = p.y;
            // Adding 0.5 rounds to nearest: 255 at alpha 0.5 becomes 128.
            if (n.alpha < 1.0f) v.a = static_cast<uint8_t>(static_cast<float>(v.a) * n.alpha + 0.5f);
            x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
        }
        UiRect bounds{x0, y0, x1 - x0, y1 - y0};
        // Returns before PushClip, so pushes and pops stay paired. A mesh without vertices also
        // ends here, as its x is still 1e30, beyond the screen.
        if (!Overlaps(bounds, screenRect) || (n.clipped && !Overlaps(bounds, n.clip))) return;
        if (snap && n.toScreen.AxisAligned() && mesh.verts.size() % 4 == 0) {
            // Glyphs start on whole pixels so they stay crisp.
            for (size_t q = 0; q + 3 < mesh.verts.size(); q += 4) {
                // Each group of four moves as a whole by its first vertex's offset, keeping its
                // size: 10.3 shifts all four by -0.3. The offsets are saved first because the loop
                // moves that vertex too.
                float dx = std::round(mesh.verts[q].x) - mesh.verts[q].x;
                float dy = std::round(mesh.verts[q].y) - mesh.verts[q].y;
                for (size_t k = q; k < q + 4; ++k) {
                    mesh.verts[k].x += dx;
                    mesh.verts[k].y += dy;
                }
            }
        }
        if (n.clipped) batch.PushClip(n.clip);
        for (size_t pi = 0; pi < mesh.parts.size(); ++pi) {
            uint32_t first = mesh.parts[pi].firstIndex;
            // A part runs up to the next part's first index, so parts must be in ascending order.
            uint32_t end = pi + 1 < mesh.parts.size() ? mesh.parts[pi + 1].firstIndex
                                                      : static_cast<uint32_t>(mesh.indices.size());
            // An empty part would leave lo at UINT32_MAX and make the copy below run out of range.
            if (end <= first) continue;
            uint32_t lo = UINT32_MAX, hi = 0;
            for (uint32_t k = first; k < end; ++k) {
                lo = std::min(lo, mesh.indices[k]);
                hi = std::max(hi, mesh.indices[k]);
            }
            // Copies only the vertices this part spans and rebases its indices: 8, 9, 10 become 0,
            // 1, 2.
            part.assign(mesh.verts.begin() + lo, mesh.verts.begin() + hi + 1);
            partIdx.clear();
            for (uint32_t k = first; k < end; ++k) partIdx.push_back(mesh.indices[k] - lo);
            batch.AddTriangles(part, partIdx, mesh.parts[pi].texture);
        }
        if (n.clipped) batch.PopClip();
    };
    // The focus ring goes over the focused control and everything drawn inside it.
    size_t ringNode = SIZE_MAX, ringAfter = SIZE_MAX;
    if (GameObject* focused = ui_detail::FocusRingTarget(nodes_)) {
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].go == focused) {
                ringNode = i;
                // Moves to the last node inside the focused control: focus at 3 with 4 and 5
                // inside it gives 5. If the target is not listed, both stay SIZE_MAX and no ring
                // is drawn.
                ringAfter = i;
                while (ringAfter + 1 < nodes_.size() && ui_detail::IsWithin(nodes_[ringAfter + 1].go, focused)) ++ringAfter;
                break;
            }
    }
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const UiNode& n = nodes_[i];
        // Skips only this node's graphics. Its children have their own nodes and may be visible
        // through a group that ignores its parents.
        if (n.alpha > 0.0f) {
            GameObject* go = n.go;
            for (size_t ci = 0; ci < go->components().size(); ++ci) {
                auto* g = ui_detail::As<Graphic>(go->components()[ci].get(), ui_detail::kGraphic);
                if (!g || !g->enabled() || g->DestroyRequested()) continue;
                mesh.Clear();
                g->Populate(n, mesh);
                if (mesh.indices.empty()) continue;
                // Effects run in component order on each graphic of the object, before emit, so
                // they work in local units.
                for (auto& c : go->components())
                    if (auto* fx = ui_detail::As<MeshEffect>(c.get(), ui_detail::kMeshEffect);
                        fx && fx->enabled() && !fx->DestroyRequested())
                        fx->ModifyMesh(mesh);
                emit(n, g->SnapToPixels());
            }
        }
        // Outside the alpha test, so the ring still appears when the last node inside the control
        // is fully transparent.
        if (i == ringAfter) {
            const UiNode& f = nodes_[ringNode];
            mesh.Clear();
            ui_detail::AddFocusRing(mesh, f);
            emit(f, false);
        }
    }
}

}  // namespace orin
