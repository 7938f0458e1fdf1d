/*
 * Holds the quit, reload and pause flags for the whole process; asking twice before the engine
 * clears a request counts as once.
 */
#include "platform/engine/Application.h"

namespace vx {

namespace {
bool gQuit = false;
bool gReload = false;
bool gPaused = false;
}  // namespace

void Application::Quit() {
    gQuit = true;
}
void Application::LoadScene(int /*buildIndex: the game has one scene*/) {
    gReload = true;
}
bool Application::quitRequested() {
    return gQuit;
}
bool Application::reloadRequested() {
    return gReload;
}
bool Application::isPaused() {
    return gPaused;
}
// The pause flag is a state, not a request, so it stays.
void Application::ClearRequests() {
    gQuit = false;
    gReload = false;
}
void Application::SetPaused(bool paused) {
    gPaused = paused;
}

}  // namespace vx
