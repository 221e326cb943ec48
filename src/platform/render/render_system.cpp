#include "platform/render/render_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/application.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_detail.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sky.h"
#include "platform/render/texture.h"
#include "platform/render/ui_batch.h"

namespace orin {

namespace {

RenderBackend*& ActiveBackend() {
    static RenderBackend* b = nullptr;
    return b;
}

// The renderer exists from start-up (and again after every engine reset) so the UI is
// painted each frame even in scenes without a camera.
const bool kInstalled = [] {
    RenderSettings::Reset();
    Engine::AddResetHook([] {
        RenderSettings::Reset();
        Engine::Get().GetSystem<RenderSystem>();
        // What the device affords is the backend's to say again (a frame-time verdict is not kept).
        RenderBackend* b = RenderBackend::Active();
        Application::SetDeviceQualityCeiling(b && b->isSoftware() ? 1 : 2);
    });
    Engine::Get().GetSystem<RenderSystem>();
    return true;
}();

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Plane {
    Vec3 n;
    float d;
};

// Planes of a clip-space volume (GL conventions), pointing inward.
void FrustumPlanes(const Mat4& m, Plane out[6]) {
    auto row = [&](int r) { return Vec4(m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vec4 p[6] = {{r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w}, {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
                 {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w}, {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
                 {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w}, {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w}};
    for (int i = 0; i < 6; ++i) {
        Vec3 n{p[i].x, p[i].y, p[i].z};
        float l = n.Length();
        if (l < 1e-12f) l = 1;
        out[i] = {n / l, p[i].w / l};
    }
}

bool SphereVisible(const Plane* planes, int count, const Vec3& c, float r) {
    for (int i = 0; i < count; ++i)
        if (Vec3::Dot(planes[i].n, c) + planes[i].d < -r) return false;
    return true;
}

struct OpaqueItem {
    const Material* material;
    const Mesh* mesh;
    int subMesh;
    bool mirrored;
    bool receive;
    float depth;
    MeshRenderer* renderer;
    float farDepth = 0;  // depth of the far side of its bounds
    bool doubleSided = false;
    uint8_t lights = 0;  // the view's lamps that reach it (bits of SceneView::pointLights)
};

// The view's lamps whose reach meets the box around a renderer's mesh (bit i: pointLights[i]).
// A lamp lights nothing past its range, so a piece out of every lamp's reach is drawn unlit by
// them, with the cheaper shading of a piece without lamps.
uint8_t LampsReaching(const SceneView& v, const Mesh& mesh, const Mat4& w) {
    if (v.pointLightCount <= 0) return 0;
    Vec3 c = w.MultiplyPoint(mesh.bounds.center);
    const Vec3& e = mesh.bounds.extents;
    Vec3 half{std::fabs(w.at(0, 0)) * e.x + std::fabs(w.at(0, 1)) * e.y + std::fabs(w.at(0, 2)) * e.z,
              std::fabs(w.at(1, 0)) * e.x + std::fabs(w.at(1, 1)) * e.y + std::fabs(w.at(1, 2)) * e.z,
              std::fabs(w.at(2, 0)) * e.x + std::fabs(w.at(2, 1)) * e.y + std::fabs(w.at(2, 2)) * e.z};
    uint8_t mask = 0;
    for (int i = 0; i < std::min(v.pointLightCount, 4); ++i) {
        const PointLightData& p = v.pointLights[i];
        float dx = std::max(std::fabs(p.position.x - c.x) - half.x, 0.0f);
        float dy = std::max(std::fabs(p.position.y - c.y) - half.y, 0.0f);
        float dz = std::max(std::fabs(p.position.z - c.z) - half.z, 0.0f);
        if (dx * dx + dy * dy + dz * dz < p.range * p.range) mask = static_cast<uint8_t>(mask | (1u << i));
    }
    return mask;
}

// The largest stretch a world matrix gives any direction of the mesh (its longest axis).
float MaxScale(const Mat4& w) {
    auto len = [&](int c) { return Vec3(w.at(0, c), w.at(1, c), w.at(2, c)).Length(); };
    return std::max({len(0), len(1), len(2)});
}

bool SameBatch(const OpaqueItem& a, const OpaqueItem& b) {
    return a.material == b.material && a.mesh == b.mesh && a.subMesh == b.subMesh && a.mirrored == b.mirrored &&
           a.receive == b.receive && a.doubleSided == b.doubleSided && a.lights == b.lights;
}

// Where the fog hides everything (view depth): from fadeStart on less than 1/32 of a thing's
// own colour shows, past fadeEnd less than 1/1000. False without fog.
bool FogReach(const SceneView& v, float& fadeStart, float& fadeEnd) {
    if (!v.fog) return false;
    switch (v.fogMode) {
        case FogMode::Linear:
            if (v.fogEnd <= v.fogStart) return false;
            fadeEnd = v.fogEnd;
            fadeStart = v.fogEnd - (v.fogEnd - v.fogStart) / 32.0f;
            return true;
        case FogMode::Exponential:
            if (v.fogDensity <= 0) return false;
            fadeStart = std::log(32.0f) / v.fogDensity;
            fadeEnd = std::log(1000.0f) / v.fogDensity;
            return true;
        case FogMode::ExponentialSquared:
            if (v.fogDensity <= 0) return false;
            fadeStart = std::sqrt(std::log(32.0f)) / v.fogDensity;
            fadeEnd = std::sqrt(std::log(1000.0f)) / v.fogDensity;
            return true;
    }
    return false;
}

void PushInstance(FrameData& f, const Mat4& world, const float* normal) {
    InstanceData d;
    std::copy(world.m, world.m + 16, d.model);
    std::copy(normal, normal + 9, d.normal);
    f.instances.push_back(d);
}

void CountView(const SceneView& v, RenderStats& s) {
    auto add = [&](const std::vector<DrawBatch>& list) {
        for (auto& b : list) {
            ++s.drawCalls;
            s.triangles += static_cast<int64_t>(b.mesh->GetSubMesh(b.subMesh).indexCount / 3) * b.instanceCount;
        }
    };
    if (v.shadows) add(v.shadowCasters);
    add(v.opaque);
    add(v.faded);
    add(v.transparent);
    if (v.clear == CameraClear::Skybox && v.sky) {
        ++s.drawCalls;
        s.triangles += 1;
    }
    for (auto& p : v.particles) {
        ++s.drawCalls;
        s.triangles += static_cast<int64_t>(p.quadCount) * 2;
    }
}

}  // namespace

RenderBackend* RenderBackend::Active() { return ActiveBackend(); }
void RenderBackend::SetActive(RenderBackend* b) {
    ActiveBackend() = b;
    // Sun shadow maps cost a software rasteriser more than the frame budget allows: such a
    // device defaults to Medium at most (a level the player chose still stands).
    if (b && b->isSoftware() && Application::deviceQualityCeiling() > 1) {
        Application::SetDeviceQualityCeiling(1);
        Log::Info("Software renderer: the default quality is Medium at most");
    }
}

std::shared_ptr<Texture> RenderSystem::DefaultParticleTexture() {
    static std::shared_ptr<Texture> tex = [] {
        const int n = 64;
        auto t = std::make_shared<Texture>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                a = a * a * (3 - 2 * a);  // soft edge
                t->SetPixel(x, y, Color(1, 1, 1, a));
            }
        t->Apply();
        return t;
    }();
    return tex;
}

void RenderSystem::OnSceneUnloaded(int) {
    RenderSettings::Reset();
    watch_.Reset();
    warmed_.clear();
    warmedVeil_.clear();
    warmedSky_ = false;
}

void RenderSystem::WatchFrameTimes(const RenderBackend* be) {
    if (!be || !Application::qualityIsDeviceDefault() || Application::qualityLevel() < 2 ||
        Application::deviceQualityCeiling() < 2) {
        watch_.Reset();
        return;
    }
    const FrameRecord& last = Engine::Get().lastFrame();
    if (last.totalMs <= 0) return;
    if (watch_.Observe(last.busyMs())) {
        Application::SetDeviceQualityCeiling(1);
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.1f", watch_.lastP90());
        Log::Info(std::string("High quality measured too slow here (one frame in ten over ") + ms +
                  " ms): the default quality is Medium from now on");
    }
}

bool RenderSystem::ReadPixels(Texture& rt) {
    RenderBackend* be = RenderBackend::Active();
    return be && rt.isRenderTarget && be->ReadPixels(rt);
}

void RenderSystem::SetupShadows(Camera& cam, SceneView& v, float aspect) {
    QualityProfile q = QualityProfile::Current();
    Light* sun = Light::Sun();
    v.shadows = false;
    if (!q.shadows || !sun || sun->shadows == LightShadows::None || sun->shadowStrength <= 0 || !v.hasSun) return;
    float dist = std::min(q.shadowDistance, cam.farClipPlane);
    if (dist <= 0) return;
    const Transform& ct = cam.transform();
    Vec3 fwd = ct.forward();
    Vec3 center;
    float radius;
    if (cam.orthographic) {
        radius = std::max(cam.orthographicSize * aspect, cam.orthographicSize) * 1.2f;
        center = ct.position() + fwd * std::min(dist * 0.5f, radius);
    } else {
        // Smallest sphere around the part of the view frustum that gets shadows.
        float tanH = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
        float rf = dist * tanH * std::sqrt(aspect * aspect + 1);
        float c = std::min(dist, (dist * dist + rf * rf) / (2 * dist));
        radius = std::max(c, std::sqrt((dist - c) * (dist - c) + rf * rf));
        center = ct.position() + fwd * c;
    }
    Vec3 dir = sun->direction().Normalized();
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    Quat rot = Quat::LookRotation(dir, up);
    Mat4 lightView = Mat4::LookAtView(Vec3{}, rot);
    Vec3 lc = lightView.MultiplyPoint(center);
    // Snap to whole shadow-map texels so shadows do not crawl as the camera moves.
    float texel = 2 * radius / static_cast<float>(std::max(64, q.shadowMapSize));
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float casterReach = 150.0f;  // tall things outside the sphere still cast into it
    float nearZ = -lc.z - radius - casterReach, farZ = -lc.z + radius;
    Mat4 proj = Mat4::Ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, nearZ, farZ);
    v.shadows = true;
    v.shadowMapSize = q.shadowMapSize;
    v.shadowViewProjection = proj * lightView;
    v.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    v.shadowCenter = center;
    v.shadowRadius = radius;

    Plane planes[6];
    FrustumPlanes(v.shadowViewProjection, planes);
    // Casters go in at the coarsest level of detail whose error stays within half a texel of
    // the shadow map (the bias and the normal offset cover more than that), so a shadow looks
    // the same drawn from the simpler mesh.
    const float casterError = 0.5f * texel;
    const Vec3 camPos = ct.position();
    std::vector<OpaqueItem> items;
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->castShadows || !r->mesh || r->mesh->indices.empty() || r->materials.empty()) continue;
        if (!(cam.cullingMask & (1 << (r->gameObject()->layer & 31)))) continue;
        Vec3 c;
        float rad;
        r->WorldSphere(c, rad);
        if (!SphereVisible(planes, 4, c, rad) || !SphereVisible(planes + 5, 1, c, rad)) continue;
        const Mesh* mesh = PickDetail(*r->mesh, casterError, MaxScale(r->world_), Vec3::Distance(c, camPos) - rad);
        int subs = mesh->subMeshCount();
        for (int s = 0; s < subs; ++s) {
            const Material* m = r->materials[static_cast<size_t>(std::min(s, static_cast<int>(r->materials.size()) - 1))].get();
            if (!m || m->transparent() || mesh->GetSubMesh(s).indexCount == 0) continue;
            items.push_back({nullptr, mesh, s, r->mirrored_, false, 0, r, 0, m->doubleSided});
        }
    }
    std::sort(items.begin(), items.end(), [](const OpaqueItem& a, const OpaqueItem& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        return a.doubleSided < b.doubleSided;
    });
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == 0 || !SameBatch(items[i], items[i - 1])) {
            DrawBatch b;
            b.mesh = items[i].mesh;
            b.subMesh = items[i].subMesh;
            b.mirrored = items[i].mirrored;
            b.doubleSided = items[i].doubleSided;
            b.firstInstance = static_cast<uint32_t>(frame_.instances.size());
            v.shadowCasters.push_back(b);
        }
        MeshRenderer* r = items[i].renderer;
        PushInstance(frame_, r->world_, r->normal_);
        ++v.shadowCasters.back().instanceCount;
    }
}

namespace {
// Sun, ambient light, the lamps nearest the camera and fog, as the scene's settings are now.
void FillEnvironment(SceneView& v) {
    if (Light* sun = Light::Sun()) {
        v.hasSun = true;
        v.towardSun = (-sun->direction()).Normalized();
        v.sunColor = sun->color * sun->intensity;
    } else if (v.sky) {
        v.towardSun = Vec3{0.3f, 0.8f, 0.5f}.Normalized();
    }
    float ai = RenderSettings::ambientIntensity;
    v.ambientSky = RenderSettings::ambientSkyColor * ai;
    v.ambientEquator = RenderSettings::ambientEquatorColor * ai;
    v.ambientGround = RenderSettings::ambientGroundColor * ai;
    {
        std::vector<std::pair<float, Light*>> points;
        for (Light* l : Light::All())
            if (l->type == LightType::Point && l->isActiveAndEnabled() && l->intensity > 0)
                points.push_back({Vec3::Distance(l->transform().position(), v.cameraPosition) - l->range, l});
        std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [d, l] : points) {
            if (v.pointLightCount >= 4) break;
            auto& p = v.pointLights[v.pointLightCount++];
            p.position = l->transform().position();
            p.range = std::max(0.01f, l->range);
            p.color = l->color * l->intensity;
        }
    }
    v.fog = RenderSettings::fog;
    v.fogMode = RenderSettings::fogMode;
    v.fogDensity = RenderSettings::fogDensity;
    v.fogStart = RenderSettings::fogStartDistance;
    v.fogEnd = RenderSettings::fogEndDistance;
    v.fogColor = RenderSettings::fogColor;
    if (!v.target && RenderSettings::veil.a > 0) v.veil = RenderSettings::veil;
}
}  // namespace

namespace {
// A 64-bit hash of the bytes fed to it (not for security: only to see whether a frame repeats).
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const auto* b = static_cast<const uint8_t*>(data);
        for (; n >= 8; n -= 8, b += 8) {
            uint64_t w;
            std::memcpy(&w, b, 8);
            h = (h ^ w) * 0x100000001b3ull;
            h ^= h >> 29;
        }
        for (; n > 0; --n, ++b) h = (h ^ *b) * 0x100000001b3ull;
    }
    template <class T> void Add(const T& v) { Bytes(&v, sizeof v); }  // types without padding only
    void Add(bool v) { Add(static_cast<uint32_t>(v)); }
    void Add(const void* p) { Add(reinterpret_cast<uintptr_t>(p)); }
};

void HashMaterial(Hasher& h, const Material* m) {
    h.Add(static_cast<const void*>(m));
    if (!m) return;
    h.Add(m->color);
    h.Add(static_cast<const void*>(m->mainTexture.get()));
    if (m->mainTexture) h.Add(m->mainTexture->version);
    h.Add(static_cast<const void*>(m->colorMask.get()));
    if (m->colorMask) h.Add(m->colorMask->version);
    h.Add(m->textureScale);
    h.Add(m->textureOffset);
    h.Add(m->emission);
    h.Add(m->specular);
    h.Add(m->glossiness);
    h.Add(static_cast<int>(m->blend));
    h.Add(m->alphaCutoff);
    h.Add(m->unlit);
    h.Add(m->fog);
    h.Add(m->doubleSided);
}

void HashBatches(Hasher& h, const std::vector<DrawBatch>& list) {
    h.Add(list.size());
    for (const DrawBatch& b : list) {
        h.Add(static_cast<const void*>(b.mesh));
        if (b.mesh) h.Add(b.mesh->version);
        h.Add(b.subMesh);
        HashMaterial(h, b.material);
        h.Add(b.firstInstance);
        h.Add(b.instanceCount);
        h.Add(b.mirrored);
        h.Add(b.receiveShadows);
        h.Add(b.doubleSided);
        h.Add(b.pointLights);
    }
}
}  // namespace

uint64_t RenderSystem::FrameSignature(const UiBatch& ui, int outW, int outH, int sceneW, int sceneH) const {
    Hasher h;
    for (int v : {outW, outH, sceneW, sceneH, Application::qualityLevel()}) h.Add(v);
    h.Add(views_.size());
    for (const SceneView& v : views_) {
        h.Add(static_cast<const void*>(v.target));
        for (int x : {v.viewportX, v.viewportY, v.viewportW, v.viewportH, static_cast<int>(v.clear),
                      static_cast<int>(v.fogMode), v.pointLightCount, v.shadowMapSize})
            h.Add(x);
        h.Add(v.clearColor);
        h.Add(static_cast<const void*>(v.sky));
        if (const SkyMaterial* s = v.sky) {
            for (const Color& c : {s->zenithColor, s->horizonColor, s->groundColor, s->sunColor, s->cloudColor,
                                   s->horizonShapeColor})
                h.Add(c);
            for (float f : {s->gradientPower, s->sunSize, s->sunGlow, s->clouds, s->stars, s->horizonShapeHeight}) h.Add(f);
            h.Add(static_cast<int>(s->horizon));
            h.Add(s->seed);
        }
        h.Add(v.skyDetail);
        h.Add(v.viewProjection);
        h.Add(v.cameraPosition);
        h.Add(v.cameraForward);
        h.Add(v.hasSun);
        h.Add(v.towardSun);
        for (const Color& c : {v.sunColor, v.ambientSky, v.ambientEquator, v.ambientGround, v.fogColor, v.veil}) h.Add(c);
        for (int i = 0; i < v.pointLightCount; ++i) {
            h.Add(v.pointLights[i].position);
            h.Add(v.pointLights[i].range);
            h.Add(v.pointLights[i].color);
        }
        h.Add(v.fog);
        for (float f : {v.fogDensity, v.fogStart, v.fogEnd, v.shadowStrength, v.shadowRadius, v.fadeStart, v.fadeEnd}) h.Add(f);
        h.Add(v.shadows);
        h.Add(v.shadowViewProjection);
        HashBatches(h, v.opaque);
        HashBatches(h, v.faded);
        HashBatches(h, v.transparent);
        if (v.shadows) HashBatches(h, v.shadowCasters);
        h.Add(v.particles.size());
        for (const ParticleBatch& p : v.particles) {
            h.Add(static_cast<const void*>(p.texture));
            h.Add(static_cast<int>(p.blend));
            h.Add(p.firstVertex);
            h.Add(p.quadCount);
        }
    }
    h.Bytes(frame_.instances.data(), frame_.instances.size() * sizeof(InstanceData));
    h.Bytes(frame_.particleVertices.data(), frame_.particleVertices.size() * sizeof(ParticleVertex));
    h.Bytes(ui.vertices.data(), ui.vertices.size() * sizeof(UiVertex));
    h.Bytes(ui.indices.data(), ui.indices.size() * sizeof(uint32_t));
    h.Add(ui.commands.size());
    for (const UiDrawCmd& c : ui.commands) {
        h.Add(static_cast<const void*>(c.texture));
        if (c.texture) h.Add(c.texture->version);
        h.Add(c.firstIndex);
        h.Add(c.indexCount);
        h.Add(c.clip);
        if (c.clip) h.Add(c.clipRect);
    }
    return h.h;
}

void RenderSystem::WarmUp(RenderBackend& be) {
    if (!warmTarget_) {
        warmTarget_ = std::make_shared<Texture>(64, 36);
        warmTarget_->isRenderTarget = true;
    }
    SceneView v;
    v.target = warmTarget_.get();
    v.viewportW = warmTarget_->width();
    v.viewportH = warmTarget_->height();
    v.sky = RenderSettings::skybox.get();
    v.skyDetail = QualityProfile::Current().skyDetail;
    v.vertexFog = QualityProfile::Current().vertexFog;
    v.clear = v.sky ? CameraClear::Skybox : CameraClear::SolidColor;
    v.viewProjection = v.projection * v.view;
    FillEnvironment(v);
    float fadeStart = 0, fadeEnd = 0;
    bool fogLimited = FogReach(v, fadeStart, fadeEnd);
    if (fogLimited) {
        v.fadeStart = fadeStart;
        v.fadeEnd = fadeEnd;
    }
    // Each mesh and material pair not drawn yet in this scene, once; the pictures do not matter.
    // Once they all are, a scene where a veil may come (rain) draws them again with it, a few
    // pairs a covered frame, so making those variants does not stall one frame of the cover.
    size_t fresh = 0;
    auto* warmed = &warmed_;
    size_t budget = static_cast<size_t>(-1);
    auto add = [&](MeshRenderer* r, const Mesh* mesh) {
        int subs = mesh->subMeshCount();
        for (int s = 0; s < subs && fresh < budget; ++s) {
            const Material* m = r->materials[static_cast<size_t>(std::min(s, static_cast<int>(r->materials.size()) - 1))].get();
            if (!m || mesh->GetSubMesh(s).indexCount == 0) continue;
            if (!warmed->insert({mesh, s, m}).second) continue;
            ++fresh;
            DrawBatch b;
            b.mesh = mesh;
            b.subMesh = s;
            b.material = m;
            b.instanceCount = 1;
            b.firstInstance = static_cast<uint32_t>(frame_.instances.size());
            PushInstance(frame_, r->world_, r->normal_);
            // Under lamps a piece is drawn with as many of them as reach it, none to all: each
            // of those shader variants is made now.
            for (int lamps = v.pointLightCount > 0 && !m->unlit ? 0 : v.pointLightCount; lamps <= v.pointLightCount; ++lamps) {
                b.pointLights = static_cast<uint8_t>((1u << lamps) - 1u);
                if (m->transparent()) {
                    v.transparent.push_back(b);
                } else {
                    v.opaque.push_back(b);
                    if (fogLimited && m->fog) v.faded.push_back(b);  // drawn blended at the fog's reach
                }
            }
        }
    };
    auto addAll = [&] {
        for (MeshRenderer* r : MeshRenderer::All()) {
            if (!r->mesh || r->mesh->indices.empty() || r->materials.empty()) continue;
            add(r, r->mesh.get());
            if (const Mesh* far = r->mesh->farMesh.get(); far && far->subMeshCount() == r->mesh->subMeshCount()) add(r, far);
            // The levels of detail are made here, behind the cover, rather than on a frame that shows.
            for (const MeshDetailLevel& l : DetailLevelsOf(*r->mesh)) add(r, l.mesh.get());
        }
    };
    addAll();
    if (fresh == 0 && warmedSky_ && RenderSettings::veilAhead) {
        warmed = &warmedVeil_;
        budget = 8;
        v.veil = Color{0, 0, 0, 1.0f / 255.0f};
        addAll();
    }
    // Nothing new and the sky already drawn for these settings: nothing to do this frame.
    if (fresh == 0 && warmedSky_) return;
    warmedSky_ = true;
    RenderStats ignored;
    be.DrawView(v, frame_, ignored);
}

SceneView RenderSystem::BuildView(Camera& cam, int targetW, int targetH) {
    SceneView v;
    v.camera = &cam;
    v.target = cam.targetTexture;
    const Vec4& rc = cam.rect;
    v.viewportX = static_cast<int>(std::lround(std::clamp(rc.x, 0.0f, 1.0f) * static_cast<float>(targetW)));
    v.viewportY = static_cast<int>(std::lround(std::clamp(rc.y, 0.0f, 1.0f) * static_cast<float>(targetH)));
    v.viewportW = std::max(1, static_cast<int>(std::lround(std::clamp(rc.z, 0.0f, 1.0f) * static_cast<float>(targetW))));
    v.viewportH = std::max(1, static_cast<int>(std::lround(std::clamp(rc.w, 0.0f, 1.0f) * static_cast<float>(targetH))));
    float aspect = static_cast<float>(v.viewportW) / static_cast<float>(v.viewportH);
    v.clear = cam.clearFlags;
    v.clearColor = cam.backgroundColor;
    QualityProfile q = QualityProfile::Current();
    v.sky = RenderSettings::skybox.get();
    v.skyDetail = q.skyDetail;
    v.vertexFog = q.vertexFog;
    if (v.clear == CameraClear::Skybox && !v.sky) v.clear = CameraClear::SolidColor;
    v.view = cam.ViewMatrix();
    v.projection = cam.ProjectionMatrix(aspect);
    v.viewProjection = v.projection * v.view;
    v.inverseViewProjection = v.viewProjection.Inverse();
    v.cameraPosition = cam.transform().position();
    v.cameraForward = cam.transform().forward();

    FillEnvironment(v);

    SetupShadows(cam, v, aspect);

    // Visible renderers. Where fog limits the view, pieces wholly past its reach are skipped
    // (nothing of them would show) and those reaching into its last stretch are drawn after the
    // sky, fading out over whatever lies behind them, so nothing pops in or out at the edge.
    // Landscape (pieces larger than half that distance: ground, sea) stays as it is.
    float fadeStart = 0, fadeEnd = 0;
    bool fogLimited = FogReach(v, fadeStart, fadeEnd) && fadeEnd < cam.farClipPlane;
    if (fogLimited) {
        v.fadeStart = fadeStart;
        v.fadeEnd = fadeEnd;
    }
    Plane planes[6];
    FrustumPlanes(v.viewProjection, planes);
    Vec3 camFwd = cam.transform().forward();
    // World size of one pixel of this view at depth 1 (perspective) or anywhere (orthographic).
    float pixelAtUnitDepth = cam.orthographic
                                 ? 2.0f * cam.orthographicSize / static_cast<float>(v.viewportH)
                                 : 2.0f * std::tan(cam.fieldOfView * kDeg2Rad * 0.5f) / static_cast<float>(v.viewportH);
    std::vector<OpaqueItem> opaque;
    std::vector<OpaqueItem> faded;
    std::vector<OpaqueItem> transparent;
    opaque.reserve(MeshRenderer::All().size());
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->mesh || r->mesh->indices.empty() || r->materials.empty()) continue;
        if (!(cam.cullingMask & (1 << (r->gameObject()->layer & 31)))) continue;
        Vec3 c;
        float rad;
        r->WorldSphere(c, rad);
        if (!SphereVisible(planes, 6, c, rad)) continue;
        float depth = Vec3::Dot(c - v.cameraPosition, camFwd);
        bool fogged = fogLimited && rad < fadeEnd * 0.5f;
        bool gone = fogged && depth - rad > fadeEnd;
        bool fading = fogged && depth + rad > fadeStart;
        // The simplest level of detail that looks the same from here (within a pixel).
        float nearest = depth - rad;
        float pixel = cam.orthographic ? pixelAtUnitDepth : nearest * pixelAtUnitDepth;
        const Mesh* mesh = PickDetail(*r->mesh, pixel, MaxScale(r->world_), nearest);
        uint8_t lamps = LampsReaching(v, *r->mesh, r->world_);
        int subs = mesh->subMeshCount();
        for (int s = 0; s < subs; ++s) {
            const Material* m = r->materials[static_cast<size_t>(std::min(s, static_cast<int>(r->materials.size()) - 1))].get();
            if (!m || mesh->GetSubMesh(s).indexCount == 0) continue;
            if (gone && m->fog) continue;
            OpaqueItem it{m, mesh, s, r->mirrored_, r->receiveShadows, depth, r, depth + rad, false, lamps};
            if (m->transparent()) transparent.push_back(it);
            else if (fading && m->fog) faded.push_back(it);
            else opaque.push_back(it);
        }
    }
    // Grouped into instanced draws by material and mesh; near batches first and huge ones
    // (ground, sky domes) last, so the depth test hides as many pixels as possible before
    // they are shaded.
    auto batch = [&](std::vector<OpaqueItem>& items, std::vector<DrawBatch>& out) {
        std::sort(items.begin(), items.end(), [](const OpaqueItem& a, const OpaqueItem& b) {
            if (a.material != b.material) return a.material < b.material;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
            if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
            if (a.receive != b.receive) return a.receive < b.receive;
            if (a.lights != b.lights) return a.lights < b.lights;
            return a.depth < b.depth;  // front to back inside a batch
        });
        std::vector<DrawBatch> batches;
        std::vector<float> batchFar;
        for (size_t i = 0; i < items.size(); ++i) {
            const OpaqueItem& it = items[i];
            if (i == 0 || !SameBatch(it, items[i - 1])) {
                DrawBatch b;
                b.mesh = it.mesh;
                b.subMesh = it.subMesh;
                b.material = it.material;
                b.mirrored = it.mirrored;
                b.receiveShadows = it.receive;
                b.pointLights = it.lights;
                b.firstInstance = static_cast<uint32_t>(frame_.instances.size());
                batches.push_back(b);
                batchFar.push_back(it.farDepth);
            }
            PushInstance(frame_, it.renderer->world_, it.renderer->normal_);
            ++batches.back().instanceCount;
            batchFar.back() = std::min(batchFar.back(), it.farDepth);
        }
        std::vector<size_t> order(batches.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return batchFar[a] < batchFar[b]; });
        out.reserve(order.size());
        for (size_t i : order) out.push_back(batches[i]);
    };
    batch(opaque, v.opaque);
    batch(faded, v.faded);
    std::sort(transparent.begin(), transparent.end(), [](const OpaqueItem& a, const OpaqueItem& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        return a.depth > b.depth;  // far first
    });
    for (const OpaqueItem& it : transparent) {
        DrawBatch b;
        b.mesh = it.mesh;
        b.subMesh = it.subMesh;
        b.material = it.material;
        b.mirrored = it.mirrored;
        b.receiveShadows = it.receive;
        b.pointLights = it.lights;
        b.firstInstance = static_cast<uint32_t>(frame_.instances.size());
        b.instanceCount = 1;
        PushInstance(frame_, it.renderer->world_, it.renderer->normal_);
        v.transparent.push_back(b);
    }
    GatherParticles(cam, v);
    return v;
}

void RenderSystem::GatherParticles(Camera& cam, SceneView& v) {
    const Transform& ct = cam.transform();
    Vec3 right = ct.right(), up = ct.up(), fwd = ct.forward();
    Vec3 camPos = ct.position();
    struct Sys {
        ParticleSystem* ps;
        float depth;
    };
    std::vector<Sys> systems;
    for (ParticleSystem* ps : ParticleSystem::All())
        if (ps->particleCount() > 0 && ps->isActiveAndEnabled() &&
            (cam.cullingMask & (1 << (ps->gameObject()->layer & 31))))
            systems.push_back({ps, Vec3::Dot(ps->transform().position() - camPos, fwd)});
    std::sort(systems.begin(), systems.end(), [](const Sys& a, const Sys& b) { return a.depth > b.depth; });
    std::vector<std::pair<float, const ParticleSystem::Particle*>> order;
    for (const Sys& s : systems) {
        ParticleSystem* ps = s.ps;
        bool local = ps->simulationSpace == ParticleSpace::Local;
        Mat4 m = local ? ps->transform().localToWorldMatrix() : Mat4::Identity();
        float scale = local ? ps->transform().lossyScale().x : 1.0f;
        order.clear();
        for (const auto& p : ps->particles()) {
            Vec3 w = local ? m.MultiplyPoint(p.position) : p.position;
            float d = Vec3::Dot(w - camPos, fwd);
            if (d < cam.nearClipPlane * 0.5f && !cam.orthographic) continue;
            order.push_back({d, &p});
        }
        if (order.empty()) continue;
        if (ps->blend == ParticleBlend::Alpha)
            std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        ParticleBatch b;
        b.texture = ps->texture.get();
        b.blend = ps->blend;
        b.firstVertex = static_cast<uint32_t>(frame_.particleVertices.size());
        for (auto& [d, pp] : order) {
            const auto& p = *pp;
            Vec3 w = local ? m.MultiplyPoint(p.position) : p.position;
            float half = ps->SizeAt(p) * scale * 0.5f;
            Color c = ps->ColorAt(p);
            uint8_t cr = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255), cg = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255),
                    cb = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255), ca = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
            Vec3 ax, ay;
            if (ps->stretchWithVelocity) {
                Vec3 vel = local ? m.MultiplyVector(p.velocity) : p.velocity;
                Vec3 along = Vec3::ProjectOnPlane(vel, fwd);
                float len = along.Length();
                if (len < 1e-4f) {
                    ax = right * half;
                    ay = up * half;
                } else {
                    along = along / len;
                    ay = along * (half + len * ps->lengthScale * 0.05f);
                    ax = Vec3::Cross(fwd, along).Normalized() * half;
                }
            } else {
                float a = p.rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
                ax = (right * cs + up * sn) * half;
                ay = (up * cs - right * sn) * half;
            }
            Vec3 q[4] = {w - ax - ay, w - ax + ay, w + ax + ay, w + ax - ay};
            const float uvs[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            for (int k = 0; k < 4; ++k)
                frame_.particleVertices.push_back({q[k].x, q[k].y, q[k].z, uvs[k][0], uvs[k][1], cr, cg, cb, ca});
            ++b.quadCount;
        }
        v.particles.push_back(b);
    }
}

void RenderSystem::Render() {
    auto t0 = std::chrono::steady_clock::now();
    RenderBackend* be = RenderBackend::Active();
    WatchFrameTimes(be);
    QualityProfile q = QualityProfile::Current();
    views_.clear();
    frame_.instances.clear();
    frame_.particleVertices.clear();
    stats_ = {};
    if (!be && !Application::drawHeadlessFrames) {
        UiBatch::PaintFrame();  // leaves the frame's batch empty
        return;
    }

    int outW = 0, outH = 0, sceneW = 0, sceneH = 0;
    if (be) {
        // On a software rasteriser stretching a smaller picture costs more than the pixels it
        // saves, so the scene is always drawn at full size there.
        float scale = be->isSoftware() ? 1.0f : q.resolutionScale;
        if (resolutionScaleOverride >= 0) scale = std::clamp(resolutionScaleOverride, 0.25f, 1.0f);
        be->BeginFrame(scale);
        outW = be->outputWidth();
        outH = be->outputHeight();
        be->SceneSize(sceneW, sceneH);
    } else {
        Vec2 s = Input::screenSize();
        outW = std::max(1, static_cast<int>(s.x));
        outH = std::max(1, static_cast<int>(s.y));
        sceneW = std::max(1, static_cast<int>(static_cast<float>(outW) * q.resolutionScale));
        sceneH = std::max(1, static_cast<int>(static_cast<float>(outH) * q.resolutionScale));
    }

    // The UI is painted first: a loading cover over the whole screen hides what the screen's
    // cameras would draw, so they are left out while it shows.
    auto tu = std::chrono::steady_clock::now();
    if (!UiBatch::PaintedThisFrame()) UiBatch::PaintFrame();  // the UI system may have painted already
    const UiBatch& ui = UiBatch::Frame();
    if (be) uiPlan_ = UiDrawPlan::Make(ui, outW, outH);
    bool covered = be && uiPlan_.coversScreen;
    // Behind a dialog's dim layer the backend may hold the picture of the world and UI under it.
    bool heldBackdrop = be && !covered && uiPlan_.hasBackdrop && be->HoldsBackdrop(uiPlan_.backdropKey);
    double uiPaintMs = MsSince(tu);

    // Render targets first (the screen may show them), then the screen, each in depth order.
    std::vector<Camera*> cams;
    for (Camera* c : Camera::all())
        if (c->isActiveAndEnabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    if (covered) WarmUp(*be);
    for (Camera* cam : cams) {
        if ((covered || heldBackdrop) && !cam->targetTexture) continue;
        std::vector<CameraRenderHook*> hooks;
        for (auto& comp : cam->gameObject()->components())
            if (auto* h = dynamic_cast<CameraRenderHook*>(comp.get()))
                if (!comp->DestroyRequested()) hooks.push_back(h);
        for (auto* h : hooks) h->OnPreRender(*cam);
        int tw = sceneW, th = sceneH;
        if (cam->targetTexture) {
            cam->targetTexture->isRenderTarget = true;
            tw = cam->targetTexture->width();
            th = cam->targetTexture->height();
        }
        views_.push_back(BuildView(*cam, tw, th));
        if (!be) CountView(views_.back(), stats_);
        for (auto* h : hooks) h->OnPostRender(*cam);
    }
    // A frame that would come out exactly as the last one (a menu where nothing moves) is not
    // drawn again: the backend still holds it. A scene drawn at a lower resolution is always
    // drawn, since its stretch belongs to the frame.
    bool redraw = true;
    if (be) {
        uint64_t sig = FrameSignature(ui, outW, outH, sceneW, sceneH);
        redraw = redrawRepeats || !(sig == lastSignature_ && sceneW == outW && sceneH == outH && be->HoldsLastFrame());
        lastSignature_ = sig;
        if (redraw)
            for (const SceneView& v : views_) be->DrawView(v, frame_, stats_);
        else
            ++unchangedFrames_;
    }
    auto& rec = Engine::Get().currentFrame();
    rec.renderMs += MsSince(t0) - uiPaintMs;

    auto t1 = std::chrono::steady_clock::now();
    if (be) {
        if (redraw) be->DrawUi(ui, uiPlan_, stats_);
    } else {
        for (auto& c : ui.commands) {
            if (c.indexCount == 0) continue;
            ++stats_.drawCalls;
            stats_.triangles += c.indexCount / 3;
        }
    }
    rec.uiMs += MsSince(t1) + uiPaintMs;

    auto t2 = std::chrono::steady_clock::now();
    if (be) be->EndFrame();
    rec.renderMs += MsSince(t2);
    rec.drawCalls += stats_.drawCalls;
    rec.triangles += stats_.triangles;
}

}  // namespace orin
