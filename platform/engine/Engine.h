#pragma once
// The frame loop of one scene, without any window: the same code runs in a window, offscreen and
// headless. It sits above the object model, the routines, tweens, ui and audio, and drives them; it owns
// the frame's runners (routines, tweens) and installs them in each scene it builds. Each Frame(dt) runs,
// in order:
//   1. platform events (input; pause and resume; quit), then the tasks posted to the main thread
//   2. pending Start calls   3. routines   4. tweens, animators, particles   5. deferred destructions
//   6. layout
// Rendering (step 7) is the caller's, after Frame returns. Quits and scene reloads requested during a
// frame happen at its end. A reload runs the new scene's creation steps and then its first-frame steps
// (its pending Starts, the destructions they ask for, a layout) before Frame returns, so whatever the
// caller draws next is the new scene complete: never raw caption keys or counters not yet filled in.
// While the application is paused, frames take events only; posted tasks wait for the resume.
//
// In this header: PointerEvent, KeyEvent, TextEvent, AppEvent, Engine.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/TaskQueue.h"
#include "platform/routines/RoutineRunner.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"

namespace vx {

struct PointerEvent {
    enum Kind { Down, Move, Up, Wheel } kind;
    Vec2 at;
    float wheel = 0;
};
struct KeyEvent {
    std::string key;
    // A press (what scripts and most keys send), or the start and end of holding a key down, which a
    // front end that sees key releases sends besides the press (EventSystem::keyHeld).
    enum Kind { Press, HoldStart, HoldEnd } kind = Press;
};
struct TextEvent {
    std::string text;
};
struct AppEvent {
    enum Kind { Pause, Resume, Quit } kind;
};
using InputEvent = std::variant<PointerEvent, KeyEvent, TextEvent, AppEvent>;

class Engine {
public:
    using Builder = std::function<void(Scene&)>;
    explicit Engine(Builder builder);
    ~Engine();

    // Builds the scene and runs its creation steps (every Awake/OnEnable before any Start).
    void Load();
    void Post(InputEvent e) { events_.push_back(std::move(e)); }
    void Frame(float dt);
    // Pauses or resumes at once instead of at the next frame, for a front end that must have the game
    // paused (and its record written) before it returns. Between frames only.
    void SetPausedNow(bool paused);
    // Quit steps: OnApplicationQuit on every component, then the scene is torn down.
    void Shutdown();

    bool quit() const { return quit_; }
    bool paused() const { return paused_; }
    Scene& scene() { return *scene_; }
    EventSystem& events() { return *input_; }
    // The frame's runners of the current scene (steps 3 and 4).
    RoutineRunner& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }
    // Work for the main thread from any thread; drained in step 1 (see TaskQueue.h). Services take
    // tasks().poster(), which stays safe to call after the engine is gone.
    TaskQueue& tasks() { return tasks_; }
    // From any thread, a signal handler included (it only sets a lock-free atomic flag): the
    // application quits at the next frame, paused or not, and its quit steps run.
    void RequestQuit() noexcept { quitAsked_.store(true, std::memory_order_relaxed); }
    int loads() const { return loads_; }  // how many times the scene was built
    static Engine* Current();             // the engine whose frame is running (or the last created)

    // Called after each scene build (the app hooks its per-scene services here).
    std::function<void(Scene&)> onSceneLoaded;

private:
    void Reload();
    void DropScene();
    void RunFirstFrameSteps();
    void Dispatch(const InputEvent& e);
    Builder builder_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<EventSystem> input_;
    std::vector<InputEvent> events_;
    TaskQueue tasks_;
    std::atomic<bool> quitAsked_{false};
    static_assert(std::atomic<bool>::is_always_lock_free, "RequestQuit must be safe in a signal handler");
    bool quit_ = false;
    bool paused_ = false;
    bool shutDown_ = false;
    int loads_ = 0;
};

}  // namespace vx
