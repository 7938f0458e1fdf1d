#pragma once
// Taps and other finger input on a named object, through the engine's normal input (the same raycast
// as a mouse click). The script runner and the tests tap through here, so a test cannot reach a button
// that a player's finger could not.
//
// An object is aimed at the centre of its on-screen rectangle. Aiming fails, with a message that says
// why, when the object is missing or not shown, when its centre is off the canvas or outside the
// visible area of a scroll view around it, under the on-screen keyboard, or when something else lies on
// top there and would take the press (a window, a menu still sliding away, a shade). The caller runs the
// frame that delivers it:
//
//   std::string why;
//   if (!vxapp::Tap(engine, "btn_Settings", why)) FAIL() << why;
//   engine.Frame(1.f / 60.f);
#include <string>
#include <string_view>

#include "platform/scene/Math.h"

namespace vx {
class Engine;
class GameObject;
}  // namespace vx

namespace vxapp {

// The point a finger would press on the object (by name or path, as Scene::Find reads it); false with
// a message when that press would not reach it.
bool AimAt(vx::Engine& engine, std::string_view nameOrPath, vx::Vec2& at, std::string& error);

// A press and a release at the object's centre, queued for the next frame. False, with nothing queued,
// when the press would not reach the object.
bool Tap(vx::Engine& engine, std::string_view nameOrPath, std::string& error);

}  // namespace vxapp
