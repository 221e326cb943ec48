// Gates: the start and finish arches and the checkpoint arch. Two posts beside the road carry a
// beam with the gate's word in block letters on both faces; the finish beam is chequered and
// throws confetti, the checkpoint flashes a "CHECKPOINT" sign when passed.
#include <algorithm>
#include <cctype>
#include <string>

#include "content/pieces/piece_common.h"
#include "content/pieces/piece_templates.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "stunt/check_point.h"
#include "stunt/piece_catalogue.h"
#include "stunt/target.h"

namespace orin::pieces {

namespace {

// 5 x 7 block letters, one row a string, top row first.
const char* Glyph(char c) {
    // Lower-case letters share the upper-case glyphs. The cast is needed because toupper is
    // undefined for negative char values. A result is 35 characters long, and the cell at row r
    // and column c is character r * 5 + c.
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'A': return "01110100011000111111100011000110001";
        case 'C': return "01111100001000010000100001000001111";
        case 'E': return "11111100001000011110100001000011111";
        case 'F': return "11111100001000011110100001000010000";
        case 'H': return "10001100011000111111100011000110001";
        case 'I': return "11111001000010000100001000010011111";
        case 'K': return "10001100101010011000101001001010001";
        case 'N': return "10001110011010110011100011000110001";
        case 'O': return "01110100011000110001100011000101110";
        case 'P': return "11110100011000111110100001000010000";
        case 'R': return "11110100011000111110101001001010001";
        case 'S': return "01111100001000001110000010000111110";
        case 'T': return "11111001000010000100001000010000100";
        case 'G': return "01111100001000010011100011000101111";
        case 'L': return "10000100001000010000100001000011111";
        case 'U': return "10001100011000110001100011000101110";
        case '!': return "00100001000010000100001000000000100";
        default: return nullptr;
    }
}

// Block letters centred on `center`, facing `facing` (+1 toward +Z, -1 toward -Z), fitting the
// given width and letter height.
void AddWord(PieceMesh& m, const std::string& word, const Vec3& center, float maxWidth, float letterHeight, float facing,
             Color col) {
    if (word.empty()) return;
    float cell = letterHeight / 7.0f;
    float letterW = cell * 6.0f;  // 5 columns and a gap
    // The gap after the last letter is not counted. Six letters 0.7 high have cells of 0.1 and a
    // pitch of 0.6, which makes 3.5 in width.
    float total = letterW * static_cast<float>(word.size()) - cell;
    if (total > maxWidth) {
        // Only the cell size is scaled, so a word that is too long gets lower as well as narrower.
        // With maxWidth 2.8 the word above shrinks by 0.8, to cells of 0.08 and a height of 0.56.
        cell *= maxWidth / total;
        letterW = cell * 6.0f;
        total = maxWidth;
    }
    float x0 = -total * 0.5f;
    float depth = 0.06f;
    for (size_t i = 0; i < word.size(); ++i) {
        const char* g = Glyph(word[i]);
        // A character without a glyph, such as a space, draws nothing but still takes up its
        // place, because positions come from i.
        if (!g) continue;
        for (int row = 0; row < 7; ++row)
            for (int colI = 0; colI < 5; ++colI) {
                if (g[row * 5 + colI] != '1') continue;
                // Seen from the front the word reads left to right whichever face it is on.
                float x = x0 + static_cast<float>(i) * letterW + (static_cast<float>(colI) + 0.5f) * cell;
                // Row 3 is the middle one, so the rows run from 3 cells above the centre to 3
                // below it.
                float y = (3.0f - static_cast<float>(row)) * cell;
                // x is negated on the +Z face, where the reader's right is -X. The z offset of
                // half the depth makes the letters grow outwards from the given centre plane
                // instead of straddling it.
                Vec3 c = center + Vec3{-facing * x, y, facing * depth * 0.5f};
                // At 92 percent of a cell the blocks leave thin seams between them.
                m.Box(c, {cell * 0.92f, cell * 0.92f, depth}, col);
            }
    }
}

ParticleSystem* AddConfetti(GameObject* parent, const PieceInfo& info) {
    auto sp = info.raw.find("sparkles");
    GameObject* go = GameObject::Create("Sparkles", parent);
    go->transform().SetLocalPosition({0, Num(info, "height", 7.5f), 0});
    // A turn of -90 degrees about X takes +Z to +Y, so the emitter's forward axis points to the
    // sky.
    go->transform().SetLocalRotation(Quat::Euler(-90, 0, 0));
    auto* ps = go->AddComponent<ParticleSystem>();
    // Nothing is emitted by itself: no start on waking, no loop and a rate of 0. The particles
    // come from the two bursts below alone.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0;
    int count = 90;
    float speed = 9, life = 2.2f;
    Color c1 = Color::RGB255(255, 214, 0), c2 = Color::RGB255(0, 229, 255);
    if (sp != info.raw.end() && sp->is_object()) {
        const json_read::Where where{"data/pieces.json", info.name + ".sparkles"};
        count = std::clamp(json_read::Field(*sp, "count", count, where), 0, 1000);
        speed = json_read::Field(*sp, "speed", speed, where);
        life = json_read::Field(*sp, "lifetime", life, where);
        // At least two colours are needed for the list to count. An entry that isn't a string
        // leaves its default colour in place.
        if (auto cs = sp->find("colors"); cs != sp->end() && cs->is_array() && cs->size() >= 2) {
            if (auto a = json_read::As<std::string>((*cs)[0], where.At("colors").At(0))) c1 = ColorFrom(*a, c1);
            if (auto b = json_read::As<std::string>((*cs)[1], where.At("colors").At(1))) c2 = ColorFrom(*b, c2);
        }
    }
    // The second burst follows 0.35 seconds later with half the count, so the default 90 gives 90
    // and then 45. A count of 200 fills the limit of 300 set by maxParticles.
    ps->bursts = {{0.0f, count, 1, 0.1f}, {0.35f, count / 2, 1, 0.1f}};
    ps->startSpeed = {speed * 0.5f, speed};
    ps->startLifetime = {life * 0.7f, life};
    ps->startSize = {0.18f, 0.32f};
    ps->startColor = c1;
    ps->startColor2 = c2;
    ps->gravityModifier = 0.5f;
    ps->drag = 0.6f;
    ps->shape = ParticleShape::Cone;
    ps->shapeAngle = 55;
    ps->shapeRadius = 4;
    ps->angularVelocity = {-360, 360};
    ps->simulationSpace = ParticleSpace::World;
    ps->maxParticles = 300;
    // The particles keep their full colour for 80 percent of their life and fade out over the
    // rest.
    ps->colorOverLifetime = {{0, Color::White()}, {0.8f, Color::White()}, {1, Color{1, 1, 1, 0}}};
    // The object is returned inactive, and BuildGatePiece passes it to the Target component, which
    // holds it from then on.
    go->SetActive(false);
    return ps;
}

}  // namespace

// Builds an arch in one go: a single mesh for posts, beam, lettering and lights, two box
// colliders, the optional trigger and the parts its kind needs. Any shape other than "arch" gives
// nullptr. The caller gets the root object, under which everything else hangs.
GameObject* BuildGatePiece(const PieceInfo& info) {
    if (info.shape != "arch") return nullptr;
    float span = Num(info, "span", info.size.x), height = Num(info, "height", info.size.y);
    float post = Num(info, "postSize", 0.6f), beamH = Num(info, "beamHeight", 1.4f), beamD = Num(info, "beamDepth", 1.6f);
    std::string banner = json_read::Field(info.raw, "banner", std::string(), json_read::Where{"data/pieces.json", info.name});
    Color posts = Col(info, "posts", Color::RGB255(236, 239, 241));
    Color beam = Col(info, "beam", Color::RGB255(21, 101, 192));
    Color text = Col(info, "text", Color::White());
    bool finish = info.kind == "finish_gate";
    Color checkA = Col(info, "checkA", Color::White()), checkB = Col(info, "checkB", Color::RGB255(17, 17, 17));
    Color lights = Col(info, "lights", Color::RGB255(255, 23, 68));
    // The posts stand just outside the road's edges so no car clips them.
    float px = span * 0.5f + post * 0.5f + 0.15f;

    // The mesh is cached under the piece's name alone, so whatever this function draws may depend
    // only on that piece's settings.
    const BuiltMesh& built = CachedMesh(info.name, [&](PieceMesh& m) {
        for (float sg : {-1.0f, 1.0f}) {
            m.Box({sg * px, height * 0.5f, 0}, {post, height, post}, posts);
            m.Box({sg * px, 0.15f, 0}, {post * 1.8f, 0.3f, post * 1.8f}, ShadeColor(posts, 0.75f));
        }
        float by = height - beamH * 0.5f;
        // The beam reaches to the outer faces of both posts. With a span of 10 and posts of 0.6,
        // px is 5.45 and the beam is 11.5 wide.
        float bw = 2 * px + post;
        if (finish) {
            // Chequered beam: two rows of squares on both faces.
            int cols = static_cast<int>(bw / (beamH * 0.5f));
            float cw = bw / static_cast<float>(cols);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < cols; ++c) {
                    Color col = ((r + c) % 2 == 0) ? checkA : checkB;
                    m.Box({-bw * 0.5f + cw * (static_cast<float>(c) + 0.5f), by - beamH * 0.25f + beamH * 0.5f * static_cast<float>(r), 0},
                          {cw, beamH * 0.5f, beamD}, col);
                }
            // A plain plate stands 0.05 proud of the squares on both faces, so the word has a calm
            // ground. It takes 55 percent of the width and the word at most 50, so the letters
            // stay on it.
            m.Box({0, by, 0}, {bw * 0.55f, beamH * 0.8f, beamD + 0.1f}, beam);
        } else {
            m.Box({0, by, 0}, {bw, beamH, beamD}, beam);
        }
        // The offset of 0.06 puts the back of the letters just in front of the finish plate's
        // 0.05. If they shared a plane, the surfaces would flicker.
        for (float face : {1.0f, -1.0f})
            AddWord(m, banner, {0, by, face * (beamD * 0.5f + 0.06f)}, finish ? bw * 0.5f : bw * 0.82f, beamH * 0.62f,
                    face, text);
        // Three lamps hang on each side, half a unit apart. Their centres are 0.25 below the beam
        // and their radius is 0.22, so they clear its underside by 0.03.
        if (info.kind == "start_gate")
            for (float sg : {-1.0f, 1.0f})
                for (int i = 0; i < 3; ++i)
                    m.Sphere({sg * (bw * 0.3f + 0.5f * static_cast<float>(i)), by - beamH * 0.5f - 0.25f, 0}, 0.22f, 8, 5, lights);
    });
    GameObject* root = GameObject::Create(info.name);
    GameObject* frame = GameObject::Create("Frame", root);
    frame->AddComponent<MeshRenderer>(built.mesh, SolidMaterial());
    // Solid posts; the beam is high above the road.
    for (float sg : {-1.0f, 1.0f}) {
        // Both boxes sit on the one frame object and are set apart by their centre offsets. They
        // match the posts and leave out the wider feet.
        auto* box = frame->AddComponent<BoxCollider>(Vec3{post, height, post}, Vec3{sg * px, height * 0.5f, 0});
        (void)box;
    }
    if (info.hasTrigger) AddTrigger(root, info);

    if (finish) {
        ParticleSystem* confetti = AddConfetti(root, info);
        // The catalogue's components must be installed before the lookup on the next line, or
        // Target would not be found. The test covers an entry that lists none. The checkpoint
        // branch relies on the same order for CheckPoint.
        InstallCatalogueComponents(info, root);
        if (auto* t = root->GetComponent<Target>()) t->Sparkls = confetti->gameObject();
    } else if (info.kind == "checkpoint") {
        InstallCatalogueComponents(info, root);
        // The respawn point stands on the road a little above it, facing along it.
        GameObject* spawn = GameObject::Create("SpawnPoint", root);
        spawn->transform().SetLocalPosition(VecOf(info.raw.contains("spawnOffset") ? info.raw["spawnOffset"] : nlohmann::ordered_json(), {0, 1.0f, 0}));
        // A sign that pops up over the beam for a moment when the checkpoint is passed.
        const BuiltMesh& sign = CachedMesh(info.name + "/Sign", [&](PieceMesh& m) {
            m.Box({0, 0, 0}, {span * 0.9f, 1.1f, 0.2f}, Color::RGB255(255, 198, 41));
            for (float face : {1.0f, -1.0f}) AddWord(m, "CHECKPOINT", {0, 0, face * 0.16f}, span * 0.8f, 0.7f, face, Color::RGB255(20, 30, 60));
        });
        GameObject* ind = GameObject::Create("Indicator", root);
        // The sign is 1.1 tall, so its lower edge floats 0.65 above the top of the arch.
        ind->transform().SetLocalPosition({0, height + 1.2f, 0});
        ind->AddComponent<MeshRenderer>(sign.mesh, GlowMaterial());
        if (auto* cp = root->GetComponent<CheckPoint>()) {
            cp->playerSpawnPosition = spawn;
            cp->checkpointIndicator = ind;
        }
        // The sign starts hidden; CheckPoint has its pointer and can still reach it while it is
        // inactive.
        ind->SetActive(false);
    } else {
        InstallCatalogueComponents(info, root);
    }
    return root;
}

}  // namespace orin::pieces
