// Renders the picture of every stunt level that the level selection shows on its tiles: the level
// is opened in its own scene, offscreen, and seen from above one side of its course with the
// screen's panels hidden. Writes data/images/levels/<list>/level_NN.png (small, compressed PNG
// thumbnails) and, with --sheet, a contact sheet per list for the docs.
//
//   level_previews [--out data] [--list career] [--level N] [--size 240x135] [--sheet docs/images]
//   level_previews --sheet-only docs/images      only the contact sheets, from the pictures there
//   level_previews --list career --level 4 --size 480x270 --into docs/images/set_pieces
//                                                 a larger picture somewhere else (for the docs)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "offscreen_tour.h"
#include "content/service_objects.h"
#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/engine/resources.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "stunt/level_layout.h"
#include "stunt/level_table.h"

using namespace orin;
using orin::tour::Tour;

namespace {

struct ListScene {
    const char* list;
    GameMode mode;
    const char* scene;
};

const ListScene kLists[] = {{"career", GameMode::TIME_TRIAL, "GamePlay"},
                            {"gt_stunts", GameMode::GT_STUNTS, "GamePlay_GT"},
                            {"mountain_climb", GameMode::MOUNTAIN_CLIMB, "GamePlay_MountainClimb"},
                            {"multiplayer", GameMode::MULTIPLAYER, "GamePlay_Multiplayer"}};

// The piece that shows a set piece best, and how far back the camera stands to take it in.
struct Signature {
    const char* setPiece;
    std::vector<std::string> pieces;
    float distance;
};
const std::vector<Signature>& Signatures() {
    static const std::vector<Signature> all = {
        {"hop", {"Ramp1", "WoodenJumpTracks", "SmallRamp"}, 55},
        {"ski_jump", {"Ramp2"}, 90},
        {"corkscrew", {"Ramp13"}, 80},
        {"loop_gap", {"Loop"}, 60},
        {"narrow_beam", {"WoodenJumpTrack"}, 70},
        {"banked_bowl", {"BankedCurveLeft", "BankedCurveRight"}, 120},
        {"pendulum_alley", {"Pendulam"}, 55},
        {"ring_jump", {"StuntRing"}, 80},
        {"spiral_climb", {"ClimbCurveLeft", "ClimbCurveRight"}, 150},
        {"flip_ramp", {"FlipRamp"}, 70},
        {"crusher_alley", {"SlidingBlock"}, 55},
        {"half_pipe", {"HalfPipe"}, 60},
        {"sweeper_jump", {"RodBallObstacle"}, 70},
        {"wall_ride", {"WallRideLeft", "WallRideRight"}, 90},
        {"falling_blocks", {"FallingBlock"}, 60},
        {"multi_deck", {"Ramp3"}, 100},
        {"tower_drop", {"Ramp8"}, 90},
        {"rising_gate", {"RisingGate"}, 55},
        {"container_yard", {"RedContainer", "OrangeContainer", "GreenContainer"}, 70},
        {"pusher_lane", {"SlidingBlock"}, 55},
        {"piston_lane", {"SlidingBlock"}, 55},
    };
    return all;
}

// A three-quarter view of the level's main set piece (its last, hardest one), from beside and a
// little ahead of it, looking back along the road; the whole course when none is found.
void PlaceCamera(Camera* cam, const Level_Data& L, const LevelDataScriptable& layout) {
    cam->fieldOfView = 50;
    cam->farClipPlane = 1500.0f;
    for (auto it = L.setPieces.rbegin(); it != L.setPieces.rend(); ++it)
        for (auto& sig : Signatures()) {
            if (*it != sig.setPiece) continue;
            for (auto& name : sig.pieces) {
                auto* e = layout.FindEntry(name);
                if (!e || e->Count() == 0) continue;
                size_t k = e->Count() / 2;
                // Spirals and bowls: their middle piece; one piece: itself.
                Vec3 at = e->levelObjectPositions[k];
                Quat rot = e->levelObjectRotations[k];
                Vec3 fwd = rot * Vec3::Forward();
                fwd.y = 0;
                fwd = fwd.Length() > 0.1f ? fwd.Normalized() : Vec3::Forward();
                Vec3 side = Vec3::Cross(Vec3::Up(), fwd).Normalized();
                float d = sig.distance;
                Vec3 target = at + fwd * (d * 0.25f);
                Vec3 pos = target + fwd * (d * 0.55f) + side * (d * 0.75f) + Vec3{0, d * 0.45f + 6.0f, 0};
                cam->transform().SetPosition(pos);
                cam->transform().SetRotation(Quat::LookRotation((target - pos).Normalized()));
                return;
            }
        }
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (auto& w : L.waypoints) {
        lo = {std::min(lo.x, w.position.x), std::min(lo.y, w.position.y), std::min(lo.z, w.position.z)};
        hi = {std::max(hi.x, w.position.x), std::max(hi.y, w.position.y), std::max(hi.z, w.position.z)};
    }
    if (L.waypoints.empty()) lo = hi = L.playerSpawnPoint.position;
    Vec3 centre = (lo + hi) * 0.5f;
    float extent = std::max({hi.x - lo.x, hi.z - lo.z, 80.0f}) * 0.5f;
    Vec3 pos = centre - Vec3::Forward() * (extent * 0.4f) - Vec3::Right() * (extent * 0.75f) + Vec3{0, extent * 0.42f + 22.0f, 0};
    cam->transform().SetPosition(pos);
    cam->transform().SetRotation(Quat::LookRotation((centre - pos).Normalized()));
}

// Only the preview camera draws, and no screen panel lies over the picture.
void ClearView(Camera* mine) {
    for (Camera* c : Camera::all())
        if (c != mine) c->SetEnabled(false);
    for (Canvas* cv : GameObject::FindObjectsOfType<Canvas>()) cv->gameObject()->SetActive(false);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "data", sheet, into;
    std::string only;
    int onlyLevel = 0, width = 240, height = 135;
    bool sheetOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--list" && i + 1 < argc) only = argv[++i];
        else if (a == "--level" && i + 1 < argc) onlyLevel = std::atoi(argv[++i]);
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (a == "--sheet" && i + 1 < argc) sheet = argv[++i];
        else if (a == "--into" && i + 1 < argc) into = argv[++i];
        else if (a == "--sheet-only" && i + 1 < argc) {
            sheet = argv[++i];
            sheetOnly = true;
        }
        else {
            std::fprintf(stderr, "usage: level_previews [--out DATA] [--list NAME] [--level N] [--size WxH] [--sheet DIR]\n");
            return 1;
        }
    }
    Resources::SetDataRoot(out);
    Tour t;
    t.tool = "level_previews";
    t.out = std::filesystem::temp_directory_path() / "orin-level-previews";
    if (!sheetOnly) {
        if (!t.Open(width, height)) return 1;
        BuildServiceObjects();
        t.Run(0.1);
    }
    auto& gm = GameManager::Instance();
    int written = 0;
    uintmax_t bytes = 0;
    for (const ListScene& ls : kLists) {
        if (!only.empty() && only != ls.list) continue;
        auto table = LevelTable::LoadForMode(static_cast<int>(ls.mode));
        if (!table) {
            std::fprintf(stderr, "level_previews: no %s list\n", ls.list);
            return 1;
        }
        auto dir = into.empty() ? out / "images" / "levels" / ls.list : into;
        std::filesystem::create_directories(dir);
        std::vector<std::filesystem::path> files;
        for (size_t i = 0; i < table->levels.size(); ++i) {
            int n = static_cast<int>(i) + 1;
            char name[32];
            if (into.empty()) std::snprintf(name, sizeof name, "level_%02d.png", n);
            else std::snprintf(name, sizeof name, "%s_%02d.png", ls.list, n);
            files.push_back(dir / name);
            if (sheetOnly || (onlyLevel && onlyLevel != n)) continue;
            gm.sessionStatus = 1;
            gm.currentGameMode = ls.mode;
            gm.CurrentLevel = n;
            gm.CurrentPlayer = 0;
            // The level in its own environment.
            if (auto env = TryParseEnum<EnvironmentEnum>(table->levels[i].environment)) gm.currentSelectedEnvironment = *env;
            SceneManager::LoadScene(ls.scene);
            // The layout is placed piece group by piece group over the first seconds.
            t.Run(3.0);
            GameObject* camObj = GameObject::Create("PreviewCamera");
            camObj->tag = "MainCamera";
            auto* cam = camObj->AddComponent<Camera>();
            cam->depth = 100;
            auto layout = table->levels[i].LoadLayout();
            if (!layout) {
                std::fprintf(stderr, "level_previews: %s level %d has no layout\n", ls.list, n);
                return 1;
            }
            PlaceCamera(cam, table->levels[i], *layout);
            // The whole course is seen from far off: thin the haze so it does not wash it out
            // (the environment's tint stays).
            RenderSettings::fogDensity *= 0.3f;
            for (int f = 0; f < 3; ++f) {
                ClearView(cam);
                t.Frame();
            }
            if (!t.host->Screenshot(files.back())) {
                std::fprintf(stderr, "level_previews: could not write %s\n", files.back().string().c_str());
                return 1;
            }
            ++written;
            bytes += std::filesystem::file_size(files.back());
            std::printf("%s\n", files.back().string().c_str());
        }
        if (!sheet.empty()) {
            // Ten pictures a row, in level order, at half size with a seam between them.
            const int cols = 10, rows = static_cast<int>((files.size() + cols - 1) / cols);
            const int cw = width / 2 + 2, ch = height / 2 + 2;
            auto sheetTex = Texture::Create(cols * cw, rows * ch, Color::RGB255(20, 24, 40));
            for (size_t k = 0; k < files.size(); ++k) {
                auto tex = Texture::LoadPNG(files[k]);
                if (!tex) continue;
                int ox = static_cast<int>(k % cols) * cw + 1, oy = static_cast<int>(k / cols) * ch + 1;
                for (int y = 0; y + 1 < std::min(height, tex->height()); y += 2)
                    for (int x = 0; x + 1 < std::min(width, tex->width()); x += 2) {
                        Color a = tex->GetPixel(x, y), b = tex->GetPixel(x + 1, y), c = tex->GetPixel(x, y + 1),
                              d = tex->GetPixel(x + 1, y + 1);
                        sheetTex->SetPixel(ox + x / 2, oy + y / 2,
                                           {(a.r + b.r + c.r + d.r) * 0.25f, (a.g + b.g + c.g + d.g) * 0.25f,
                                            (a.b + b.b + c.b + d.b) * 0.25f, 1});
                    }
            }
            std::filesystem::create_directories(sheet);
            auto file = sheet / (std::string("levels_") + ls.list + ".png");
            if (!sheetTex->SavePNG(file)) std::fprintf(stderr, "level_previews: could not write %s\n", file.string().c_str());
        }
    }
    std::printf("%d pictures, %ju bytes\n", written, bytes);
    return 0;
}
