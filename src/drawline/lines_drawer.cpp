#include "drawline/lines_drawer.h"

#include <cmath>

#include "drawline/drawline_car_controller.h"
#include "drawline/drawline_game_play.h"
#include "drawline/line.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/event_system.h"

namespace orin {

void LinesDrawer::Start() {
    if (!cam) cam = Camera::main();
    if (cantDrawOverLayerIndex < 0) cantDrawOverLayerIndex = LayerMask::NameToLayer("CantDrawOver");
}

float LinesDrawer::InkLeft() const {
    if (oneTimeDrawFlag) return 0.0f;
    int used = currentLine ? currentLine->pointsCount : 0;
    return std::clamp(1.0f - static_cast<float>(used) / static_cast<float>(std::max(1, maxPoints)), 0.0f, 1.0f);
}

Vec2 LinesDrawer::ScreenToWorld(Vec2 screen) const {
    Camera* c = cam ? cam.get() : Camera::main();
    if (!c) return {};
    Vec3 origin, dir;
    c->ScreenPointToRay(screen, Input::screenSize(), origin, dir);
    float t = std::fabs(dir.z) > 1e-6f ? -origin.z / dir.z : 0.0f;
    Vec3 p = origin + dir * t;
    return {p.x, p.y};
}

void LinesDrawer::Update() {
    if (oneTimeDrawFlag || (gamePlay && gamePlay->isPaused)) {
        pressed_ = false;
        return;
    }
    if (Input::touchCount() == 0) {
        if (currentLine) EndDraw();
        pressed_ = false;
        return;
    }
    Touch t = Input::GetTouch(0);
    EventSystem* es = EventSystem::current();
    bool overUi = es && es->IsPointerOverGameObject();
    switch (t.phase) {
        case TouchPhase::Began:
            // A press on a button is the button's; a stroke starts only on the world.
            pressed_ = !overUi;
            if (pressed_) {
                BeginDraw();
                Draw(t.position);
            }
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (currentLine && !overUi) Draw(t.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (currentLine) {
                if (!overUi) Draw(t.position);
                EndDraw();
            }
            pressed_ = false;
            break;
    }
}

void LinesDrawer::BeginDraw() {
    if (currentLine) EndDraw();
    // A stroke left unfinished by a pause makes room for the new one.
    for (auto* old : gameObject()->GetComponentsInChildren<Line>(true))
        if (old != currentLine.get()) GameObject::Destroy(old->gameObject());
    if (gamePlay) gamePlay->HideHandPointer();
    GameObject* go = Templates::Instantiate(lineTemplate, transform().position(), Quat::Identity(), gameObject());
    Line* line = go ? go->GetComponent<Line>() : nullptr;
    if (!line) {
        Log::Error("The line template '" + lineTemplate + "' makes no line");
        if (go) GameObject::Destroy(go);
        return;
    }
    line->UsePhysics(false);
    line->SetLineColor(lineColorStart, lineColorEnd);
    line->SetPointsMinDistance(linePointsMinDistance);
    line->SetLineWidth(lineWidth);
    currentLine = line;
}

void LinesDrawer::Draw(Vec2 screen) {
    if (!currentLine) return;
    Vec2 p = ScreenToWorld(screen);
    if (!Physics2D::CircleCast(p, lineWidth / 3, {0, 0}, 1, cantDrawOverLayer)) currentLine->AddPoint(p);
    if (currentLine->pointsCount >= maxPoints) EndDraw();
}

void LinesDrawer::EndDraw() {
    Line* line = currentLine.get();
    currentLine = nullptr;
    if (!line) return;
    if (line->pointsCount >= 2) {
        if (cantDrawOverLayerIndex >= 0) line->gameObject()->layer = cantDrawOverLayerIndex;
        line->UsePhysics(true);
        oneTimeDrawFlag = true;
        if (carController) {
            if (carController->EngineSoundS) carController->EngineSoundS->Play();
            carController->forceInput = true;
        }
        if (gamePlay) gamePlay->OnLineFinished();
    } else {
        GameObject::Destroy(line->gameObject());
    }
}

void LinesDrawer::DropCurrentLine() {
    Line* line = currentLine.get();
    currentLine = nullptr;
    if (!line) return;
    // It stays as drawn so far, faded, and takes no part in the world.
    if (line->rigidBody) line->rigidBody->simulated = false;
    if (line->lineRenderer) {
        Color a = lineColorStart, b = lineColorEnd;
        a.a = b.a = 1;
        line->lineRenderer->SetColors(Color::Lerp(a, Color::White(), 0.6f), Color::Lerp(b, Color::White(), 0.6f));
    }
}

}  // namespace orin
