#pragma once
// The size of the surface the current GL context really draws into, asked of GLX or EGL. SDL
// reports the size it requested: without a window manager that grants fullscreen (or while one
// is still applying it) that is not the window's, and a layout made for it would be cut off.
// Kept apart because the X11 headers behind GLX define names (None, Bool) the game uses.
namespace orin {

// False when there is no current context or it cannot say.
bool CurrentSurfaceSize(int& width, int& height);

}  // namespace orin
