/*
 * Builds the level's line from a touch or from the keyboard pen. Update picks the source:
 * UpdatePen goes first and, while the pen is in use, the touch code is skipped. Both sources meet
 * in BeginDraw, DrawAt and EndDraw, which share currentLine; it is null when no stroke is under
 * way. EndDraw turns a long enough stroke into road, starts the car and sets oneTimeDrawFlag,
 * after which Update draws nothing more. DropCurrentLine abandons a stroke without setting that
 * flag, so another can be drawn.
 */
#include "drawline/lines_drawer.h"

#include <algorithm>
#include <cmath>

#include "drawline/drawline_car_controller.h"
#include "drawline/drawline_game_play.h"
#include "drawline/line.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_actions.h"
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
    // With 501 points allowed, 100 used leaves 1 - 100/501, about 0.8. The max keeps a maxPoints
    // of zero from dividing by zero.
    return std::clamp(1.0f - static_cast<float>(used) / static_cast<float>(std::max(1, maxPoints)), 0.0f, 1.0f);
}

Vec2 LinesDrawer::ScreenToWorld(Vec2 screen) const {
    Camera* c = cam ? cam.get() : Camera::main();
    if (!c) return {};
    Vec3 origin, dir;
    c->ScreenPointToRay(screen, Input::screenSize(), origin, dir);
    // Distance along the ray to z = 0: from z = -10 with dir.z = 1, t is 10. A ray parallel to the
    // plane never meets it, so the ray's origin is used instead.
    float t = std::fabs(dir.z) > 1e-6f ? -origin.z / dir.z : 0.0f;
    Vec3 p = origin + dir * t;
    return {p.x, p.y};
}

void LinesDrawer::Update() {
    if (oneTimeDrawFlag || (gamePlay && gamePlay->isPaused)) {
        // Clearing the pen's flag means that a draw key still held after a pause counts as a new
        // press and begins a new stroke.
        pressed_ = false;
        penDrawing_ = false;
        if (penCursor && oneTimeDrawFlag) penCursor->SetActive(false);
        return;
    }
    // This has to come before the touch count is tested: the pen draws with no touch present, and
    // the branch below would end its stroke on the next frame.
    if (UpdatePen()) return;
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
            // A press that began on a button made no line, so sliding off it draws nothing. A
            // stroke that passes over a button skips those points and goes on afterwards.
            if (currentLine && !overUi) Draw(t.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (currentLine) {
                // The release point is added before the stroke ends. If it uses up the ink, DrawAt
                // has already ended the stroke and the EndDraw below finds no line and returns.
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
    // Held kinematic from the start, so that the unfinished line does not fall or get pushed while
    // points are added.
    line->UsePhysics(false);
    line->SetLineColor(lineColor);
    line->SetPointsMinDistance(linePointsMinDistance);
    line->SetLineWidth(lineWidth);
    currentLine = line;
}

bool LinesDrawer::UpdatePen() {
    if (Input::touchCount() > 0) {
        // A finger or the mouse takes over from the keyboard.
        if (penActive_ && penCursor) penCursor->SetActive(false);
        penActive_ = false;
        return false;
    }
    float dx = 0, dy = 0;
    if (Input::GetKey(Key::Left) || Input::GetKey(Key::A) || Input::GetGamepadButton(GamepadButton::DPadLeft)) dx -= 1;
    if (Input::GetKey(Key::Right) || Input::GetKey(Key::D) || Input::GetGamepadButton(GamepadButton::DPadRight)) dx += 1;
    if (Input::GetKey(Key::Up) || Input::GetKey(Key::W) || Input::GetGamepadButton(GamepadButton::DPadUp)) dy += 1;
    if (Input::GetKey(Key::Down) || Input::GetKey(Key::S) || Input::GetGamepadButton(GamepadButton::DPadDown)) dy -= 1;
    // Held: Space, or whatever the "draw" action is bound to (the pad's A unless remapped).
    bool space = Input::GetKey(Key::Space) || InputActions::Held(Action::Draw);
    // The pen stays asleep until a key is used; until then the false result lets Update handle
    // touches. Once awake it keeps its place between strokes, until a touch puts it away.
    if (!penActive_) {
        if (dx == 0 && dy == 0 && !space) return false;
        penActive_ = true;
        // The pen starts just ahead of the car, where most roads begin.
        pen_ = {1.0f, 0.0f};
        if (carController) {
            Vec3 c = carController->transform().position();
            pen_ = {c.x + 1.0f, c.y - 0.6f};
        }
    }
    // Two opposite window corners give the visible area in world units. The min and max below make
    // the clamp work whichever corner has the smaller coordinate.
    Vec2 view = ScreenToWorld({0, 0}), corner = ScreenToWorld(Input::screenSize());
    // Unscaled time keeps the pen's speed independent of the game's time scale. At 60 frames a
    // second a step is 5/60, about 0.083 units, so with a spacing of 0.15 roughly every second
    // frame adds a point.
    float step = penSpeed * Time::unscaledDeltaTime();
    pen_.x = std::clamp(pen_.x + dx * step, std::min(view.x, corner.x), std::max(view.x, corner.x));
    pen_.y = std::clamp(pen_.y + dy * step, std::min(view.y, corner.y), std::max(view.y, corner.y));
    if (penCursor) {
        penCursor->SetActive(true);
        penCursor->transform().SetPosition({pen_.x, pen_.y, transform().position().z - 0.2f});
    }
    // penDrawing_ remembers that this press was already handled. Without it, a template that makes
    // no line would be tried again on each frame the key is held.
    if (space && !penDrawing_) {
        penDrawing_ = true;
        BeginDraw();
        DrawAt(pen_);
    } else if (space && currentLine) {
        DrawAt(pen_);
    } else if (!space && penDrawing_) {
        penDrawing_ = false;
        if (currentLine) EndDraw();
    }
    return true;
}

void LinesDrawer::Draw(Vec2 screen) { DrawAt(ScreenToWorld(screen)); }

void LinesDrawer::DrawAt(Vec2 p) {
    if (!currentLine) return;
    // The cast has no direction, so it tests a circle around p, of radius 0.22 / 3, about 0.073,
    // by default. A refused point is skipped without ending the stroke.
    if (!Physics2D::CircleCast(p, lineWidth / 3, {0, 0}, 1, cantDrawOverLayer)) currentLine->AddPoint(p);
    if (currentLine->pointsCount >= maxPoints) EndDraw();
}

void LinesDrawer::EndDraw() {
    Line* line = currentLine.get();
    // Cleared before anything else runs, so code called from here sees no stroke under way and a
    // second EndDraw does nothing.
    currentLine = nullptr;
    if (!line) return;
    if (line->pointsCount >= 2) {
        // The line changes layer only once it is finished; while it grows it keeps the layer it
        // was made with. A negative index leaves that layer as it is.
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
        Color a = lineColor.start, b = lineColor.end;
        // Full alpha first, then 60 % of the way to white: a channel at 0.2 becomes 0.68.
        a.a = b.a = 1;
        line->lineRenderer->SetColors(Color::Lerp(a, Color::White(), 0.6f), Color::Lerp(b, Color::White(), 0.6f));
    }
}

}  // namespace orin
