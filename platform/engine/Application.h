#pragma once
// What the game may ask of the application: quit, reload the scene (build index 0, the only scene),
// and whether it is paused. Requests take effect at the end of the current frame.
namespace vx {

class Application {
public:
    static void Quit();
    static void LoadScene(int buildIndex);
    static bool quitRequested();
    static bool reloadRequested();
    static bool isPaused();

    // Engine side.
    static void ClearRequests();
    static void SetPaused(bool paused);
};

}  // namespace vx
