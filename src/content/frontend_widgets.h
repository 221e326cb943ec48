#pragma once
// Building blocks shared by the front-end scenes: the menus' backdrop, header pieces (back
// button, coin counter), the loading cover, message line, modal dialogs and the 3D stages
// drawn behind the menus. Everything gets the game's look from the UI builders.
#include <functional>
#include <string>

#include "platform/engine/math.h"
#include "platform/ui/sprite.h"

namespace orin {
class Button;
class ConfirmDialog;
class GameObject;
class Image;
class Text;
class Toggle;
struct VehicleInfo;
}  // namespace orin

namespace orin::content {

// The front end's colours.
struct Palette {
    static constexpr Color navy = Color::RGB255(22, 30, 56);
    static constexpr Color navyLight = Color::RGB255(40, 54, 94);
    static constexpr Color orange = Color::RGB255(255, 140, 26);
    static constexpr Color blue = Color::RGB255(24, 144, 222);
    static constexpr Color green = Color::RGB255(40, 190, 110);
    static constexpr Color red = Color::RGB255(226, 58, 72);
    static constexpr Color purple = Color::RGB255(140, 82, 230);
    static constexpr Color yellow = Color::RGB255(255, 206, 48);
    static constexpr Color teal = Color::RGB255(20, 184, 166);
    static constexpr Color pink = Color::RGB255(236, 72, 153);
    static constexpr Color muted = Color::RGB255(150, 162, 196);
};

// The garage turntable's room: a car longer or taller than this is shown scaled down to it.
constexpr float kShowroomMaxLength = 5.0f, kShowroomMaxHeight = 1.85f;
float ShowroomScale(const VehicleInfo& v);

void OnClick(Button* b, std::function<void()> fn);
void OnToggleOn(Toggle* t, std::function<void()> fn);

// The screen's interface root: fills the canvas but keeps clear of the banner strip the ad
// space reservation holds (AdSafeArea). Everything the player taps goes under it.
GameObject* BuildScreenRoot(GameObject* canvas, const std::string& name = "Screen");
// A centred column `width` wide from `bottom` above the parent's lower edge to `top` below its
// upper edge (grids that grow and shrink with the screen's height).
void PlaceColumn(GameObject* go, float width, float bottom, float top);
// A full-screen vertical gradient (top colour to bottom colour) that takes no taps.
Image* BuildBackdrop(GameObject* canvas, Color top, Color bottom, const std::string& name = "Backdrop");
// The game's name in big outlined letters.
GameObject* BuildLogo(GameObject* parent, float scale = 1.0f);
// A round back button at the top left.
Button* BuildBackButton(GameObject* canvas);
// A pill with a coin and the balance at the top right; returns the balance label.
Text* BuildCoinCounter(GameObject* canvas, const std::string& name = "CoinCounter", Vec2 offset = {-24, -24});
// A hidden yes/no question (frontend/confirm_dialog.h) over the whole canvas: a dimmed backdrop
// that takes every tap, a card with the question, NO and YES.
ConfirmDialog* BuildConfirmDialog(GameObject* canvas, const std::string& name = "ConfirmDialog");
// A hidden one-line label for Helper-style messages, `width` wide at (x, y) from `anchor`; the
// text shrinks to fit it. Place it where it covers no button.
Text* BuildMessageLine(GameObject* canvas, const std::string& name = "MessageText", float y = -250, float width = 900,
                       Vec2 anchor = {0.5f, 0.5f}, float x = 0);
// Dimmed full-screen blocker with a centred rounded panel; returns the panel. The blocker is
// the returned panel's parent and is what shows and hides the dialog.
Image* BuildModal(GameObject* canvas, const std::string& name, Vec2 size, const std::string& title, Color accent);
// A label with a dark outline (titles over busy 3D scenes).
Text* BuildTitle(GameObject* parent, const std::string& name, const std::string& text, int size, Vec2 box);

// Camera, sun and light for a 3D menu scene.
GameObject* BuildMenuCamera(Vec3 position, Vec3 lookAt, float fov = 50.0f);
// An outdoor stunt-park diorama behind the main menu (ramps, loop, palms, a car).
void BuildStuntParkStage();
// The garage's studio: dark floor, glowing turntable ring, back wall, lights. Returns the
// turntable object (the cars go on it).
GameObject* BuildShowroomStage();

}  // namespace orin::content
