#include "platform/engine/Engine.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"

namespace vx {

namespace {
Engine* gCurrent = nullptr;
}

Engine* Engine::Current() {
    return gCurrent;
}

Engine::Engine(Builder builder) : builder_(std::move(builder)) {
    gCurrent = this;
    Application::ClearRequests();
    Application::SetPaused(false);
}

Engine::~Engine() {
    Shutdown();
    if (gCurrent == this) gCurrent = nullptr;
}

void Engine::Load() {
    gCurrent = this;
    if (scene_) scene_->Clear();
    scene_ = std::make_unique<Scene>();
    routines_ = std::make_unique<RoutineRunner>(*scene_);
    tweens_ = std::make_unique<TweenManager>(*scene_);
    scene_->Install(*routines_);
    scene_->Install(*tweens_);
    input_ = std::make_unique<EventSystem>(*scene_);
    scene_->BeginBuild();
    if (builder_) builder_(*scene_);
    // The layout is ready before any creation step reads a rectangle.
    LayoutTree(*scene_->root());
    scene_->EndBuild();
    ++loads_;
    if (onSceneLoaded) onSceneLoaded(*scene_);
}

void Engine::Reload() {
    // Every object is destroyed (owners clear their singletons), then the builder runs again.
    scene_->Clear();
    DropScene();
    Load();
    RunFirstFrameSteps();
}

// The runners go with the scene they work for (they leave it as they go).
void Engine::DropScene() {
    input_.reset();
    tweens_.reset();
    routines_.reset();
    scene_.reset();
}

// A scene built at the end of a frame is drawn before the next frame runs: its Starts (which fill in
// captions and counters) run now, and what they destroy or move is settled before anything is drawn.
void Engine::RunFirstFrameSteps() {
    scene_->RunQueuedStarts();
    scene_->FlushDestroyed();
    LayoutTree(*scene_->root());
}

void Engine::Dispatch(const InputEvent& e) {
    if (auto* p = std::get_if<PointerEvent>(&e)) {
        switch (p->kind) {
            case PointerEvent::Down:
                input_->PointerDown(p->at);
                break;
            case PointerEvent::Move:
                input_->PointerMove(p->at);
                break;
            case PointerEvent::Up:
                input_->PointerUp(p->at);
                break;
            case PointerEvent::Wheel:
                input_->Wheel(p->at, p->wheel);
                break;
        }
    } else if (auto* hold = std::get_if<KeyEvent>(&e); hold && hold->kind != KeyEvent::Press) {
        if (hold->kind == KeyEvent::HoldStart)
            input_->KeyHoldStart(hold->key);
        else
            input_->KeyHoldEnd(hold->key);
    } else if (auto* k = std::get_if<KeyEvent>(&e)) {
        // Enter and Space tap the topmost overlay, unless the player is typing.
        bool typing = InputField::Focused() != nullptr;
        input_->Key(k->key);
        if (!typing && (k->key == "Return" || k->key == "Space")) input_->TapTopmostOverlay();
    } else if (auto* t = std::get_if<TextEvent>(&e)) {
        input_->TextInput(t->text);
    } else if (auto* a = std::get_if<AppEvent>(&e)) {
        switch (a->kind) {
            case AppEvent::Pause:
                input_->ReleaseHolds();  // a release while away is never seen
                if (!paused_) {
                    paused_ = true;
                    Application::SetPaused(true);
                    Audio().SetDevicePaused(true);
                    scene_->BroadcastPause(true);
                }
                break;
            case AppEvent::Resume:
                if (paused_) {
                    paused_ = false;
                    Application::SetPaused(false);
                    Audio().SetDevicePaused(false);
                    scene_->BroadcastPause(false);
                }
                break;
            case AppEvent::Quit:
                Application::Quit();
                break;
        }
    }
}

void Engine::SetPausedNow(bool paused) {
    if (shutDown_ || !scene_) return;
    gCurrent = this;
    Dispatch(AppEvent{paused ? AppEvent::Pause : AppEvent::Resume});
}

void Engine::Frame(float dt) {
    if (shutDown_ || quit_) return;
    if (!scene_) Load();
    gCurrent = this;
    if (quitAsked_.exchange(false, std::memory_order_relaxed)) events_.push_back(AppEvent{AppEvent::Quit});
    // While the application is paused the game stands still: only events (a resume, a quit) are taken.
    if (paused_ && events_.empty()) return;
    scene_->BeginFrame(paused_ ? 0.0f : dt);
    // 1. platform events
    std::vector<InputEvent> events;
    events.swap(events_);
    for (auto& e : events) {
        Dispatch(e);
        if (Application::quitRequested()) break;
    }
    if (!Application::quitRequested() && !paused_) tasks_.Drain();
    if (!Application::quitRequested() && !paused_) {
        // 2. pending Starts  3. routines  4. tweens, animators, particles  5. destructions  6. layout
        scene_->RunPendingStarts();
        routines_->Update(scene_->time());
        tweens_->Update(dt);
        scene_->UpdateAnimated(dt);
        scene_->FlushDestroyed();
        LayoutTree(*scene_->root());
    }
    if (Application::quitRequested()) {
        Shutdown();
        return;
    }
    if (Application::reloadRequested()) {
        Application::ClearRequests();
        Reload();  // and runs its first-frame steps
    }
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    quit_ = true;
    tasks_.Close();  // nothing runs for a scene that is gone; later posts are dropped
    if (scene_) {
        scene_->FlushDestroyed();
        scene_->BroadcastQuit();
        scene_->Clear();
    }
    Application::ClearRequests();
}

}  // namespace vx
