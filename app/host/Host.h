#pragma once
// A front end that drives the engine: headless (no SDL video at all), offscreen or a window.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/host/Options.h"
#include "app/script/Script.h"

namespace vx {
class Engine;
class FrameTimes;
class Log;
class Resources;
}  // namespace vx

namespace vxapp {

class Host : public ScriptHost {
public:
    // Renders the current frame (nothing headless) and presents it.
    virtual void Present() = 0;
    // Pumps window events into the engine (nothing headless). False when the window asked to close.
    virtual void PumpEvents() = 0;
    // Frame time for an interactive run: real time in a window, 1/60 s otherwise.
    virtual float NextFrameTime() = 0;
    virtual bool interactive() const = 0;

    // With --stats: each scripted step (its frame and its drawing) is added here, in wall time and in
    // the process's CPU time, and an offscreen script then draws every frame, as a window would,
    // instead of only its screenshots.
    void RecordFrames(vx::FrameTimes* times) { frameStats_ = times; }
    void RestartFrameStats() override;

    // Held while a frame runs and is drawn (not while events are pumped): a life-cycle event the system
    // delivers on its own thread waits for the frame to end.
    std::unique_lock<std::recursive_mutex> HoldFrame() { return std::unique_lock(frameMutex_); }
    // Called when the system ends the game, after the quit steps, to close what is left (the store)
    // without waiting on anything.
    std::function<void()> onTerminate;

protected:
    vx::FrameTimes* frameStats_ = nullptr;
    std::recursive_mutex frameMutex_;
};

// The SDL front ends (window or offscreen); null with a message in `error` when SDL cannot start.
std::unique_ptr<Host> MakeSdlHost(const Options& options, vx::Engine& engine, const vx::Resources& content,
                                  vx::Log& log, std::string& error);

// Sound for headless runs (SDL's audio alone, on a dummy device); `poll` is to be called once a frame.
std::shared_ptr<void> StartHeadlessAudio(const vx::Resources& content, vx::Log& log,
                                         std::function<void()>& poll);

int RunApp(int argc, const char* const* argv);

}  // namespace vxapp
