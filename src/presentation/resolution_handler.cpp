/*
 * Measures the frame rate over windows of about a second and lowers the 3D scene's resolution
 * scale while it stays too low. Update decides when DowngradeResulation may take a step, and that
 * method writes the scale to RenderSystem, where a later Start reads it back through CurrentScale.
 */
#include "presentation/resolution_handler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_system.h"

namespace orin {

// 1 / 1.2^3 is about 0.579, so a full width of 1920 stops at about 1111.
float ResolutionHandler::FloorScale() { return 1.0f / std::pow(kStep, static_cast<float>(kMaxSteps)); }

float ResolutionHandler::CurrentScale() {
    float s = Engine::Get().GetSystem<RenderSystem>().resolutionScaleOverride;
    return s > 0 ? s : 1.0f;
}

void ResolutionHandler::Start() {
    if (RenderBackend* be = RenderBackend::Active()) {
        fullWidth_ = static_cast<float>(be->outputWidth());
        fullHeight_ = static_cast<float>(be->outputHeight());
    } else {
        Vec2 s = Input::screenSize();
        fullWidth_ = s.x;
        fullHeight_ = s.y;
    }
    // A scene starts from the size the last one left.
    const float scale = CurrentScale();
    width = fullWidth_ * scale;
    height = fullHeight_ * scale;
}

void ResolutionHandler::Update() {
    m_deltaTime += Time::unscaledDeltaTime();
    m_frameCount += 1;
    if (m_deltaTime <= 1.0f) return;
    fps = static_cast<float>(m_frameCount) / m_deltaTime;
    m_deltaTime = 0;
    m_frameCount = 0;
    if (fps < static_cast<float>(TargetFPS)) {
        nextAtempt += Time::deltaTime();
        if (nextAtempt > 0.5f && atempts <= 2) DowngradeResulation();
    } else {
        nextAtempt = 0;
    }
}

void ResolutionHandler::DowngradeResulation() {
    // Counted before the early returns, so a software renderer logs its message once and also runs
    // out of steps.
    atempts += 1;
    nextAtempt = 0;
    if (fullWidth_ <= 0 || fullHeight_ <= 0) return;
    if (RenderBackend* be = RenderBackend::Active(); be && be->isSoftware() && !lowersOnSoftware) {
        if (atempts == 1) Log::Info("Frame rate under " + std::to_string(TargetFPS) + " on a software renderer: the size is kept");
        return;
    }
    const float floorScale = FloorScale();
    // A width of 1920 goes to 1600, 1333 and 1111; the floor also holds when the scene began at a
    // reduced size.
    height = std::max(height / kStep, fullHeight_ * floorScale);
    width = std::max(width / kStep, fullWidth_ * floorScale);
    // Truncation can fall just under the floor (1111 / 1920 against 1 / 1.728), and the clamp
    // lifts it back.
    const float scale = std::clamp(std::trunc(width) / fullWidth_, floorScale, 1.0f);
    Engine::Get().GetSystem<RenderSystem>().resolutionScaleOverride = scale;
    Log::Info("Frame rate " + std::to_string(static_cast<int>(fps)) + " under " + std::to_string(TargetFPS) +
              ": the scene is drawn at " + std::to_string(static_cast<int>(width)) + "x" +
              std::to_string(static_cast<int>(height)));
}

}  // namespace orin
