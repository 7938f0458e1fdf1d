// The SDL front ends: a window, or the same renderer offscreen. Sound goes through SDL_mixer in both
// (on a dummy device offscreen, or when the machine has none). SDL itself is reached only through the
// SDL backend (platform/sdl).
#include <chrono>
#include <string>
#include <vector>

#include "app/lib/Host.h"
#include "core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameStats.h"
#include "platform/engine/PictureHints.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/HeadlessAudio.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlMixerAudio.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/SpritePrefetcher.h"
#include "ui/BackgroundSetter.h"

namespace vxapp {

namespace {

// The pictures the screens give the shared background as they open, from every screen, shown or not.
void BackgroundLooks(const vx::GameObject& obj, std::vector<std::string>& out, int depth = 0) {
    if (depth > 256) return;
    for (const auto& c : obj.components())
        if (const auto* setter = dynamic_cast<const BackgroundSetter*>(c.get()))
            out.push_back(setter->backgroundSprite());
    for (std::size_t i = 0; i < obj.childCount(); ++i)
        if (const vx::GameObject* ch = obj.child(i)) BackgroundLooks(*ch, out, depth + 1);
}

class SdlHost : public Host {
public:
    SdlHost(std::unique_ptr<vx::SdlContext> context, vx::Engine& engine, const std::filesystem::path& content,
            vx::Log& log, const Options& options)
        : context_(std::move(context)), engine_(engine), renderer_(*context_), input_(*context_) {
        renderer_.SetDamageTracking(!options.fullRedraw);
        renderer_.SetShowRedraw(options.showRedraw);
        // Rasterised sprites are kept between runs, so a warm start draws its first screen from disk.
        const vx::SvgDiskCache disk(vx::SvgDiskCache::DefaultDir());
        disk.Prune(vx::SvgDiskCache::kDefaultBudget);
        context_->sprites().UseDiskCache(vx::SvgDiskCache::DefaultDir());
        const bool offscreen = options.mode == Mode::Offscreen;
        audio_ = std::make_unique<vx::SdlMixerAudio>(content, log, offscreen);
        if (!audio_->open() && !offscreen) {
            // No sound device: keep the sources' states on the dummy one (the failed one closes first).
            audio_.reset();
            audio_ = std::make_unique<vx::SdlMixerAudio>(content, log, true);
        }
        vx::SetAudioBackend(audio_.get());
        vx::SetPictureHints(&prefetch_);  // the game's word on what it will show soon
    }
    ~SdlHost() override {
        vx::SetPictureHints(nullptr);
        vx::SetAudioBackend(nullptr);
        audio_.reset();  // before the SDL context goes
    }

    vx::Engine& engine() override { return engine_; }
    void Step() override {
        const auto t0 = std::chrono::steady_clock::now();
        input_.Pump(engine_);  // a scripted run still follows the window (focus, close)
        engine_.Frame(1.0f / 60.0f);
        audio_->Poll();
        // Offscreen nobody sees a frame but a screenshot, so scripted frames are drawn only for those,
        // unless the run measures its frames.
        if (!engine_.quit() && (interactive() || frameStats_)) Present();
        if (frameStats_)
            frameStats_->Add(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    bool Screenshot(const std::filesystem::path& file, std::string& error) override {
        if (engine_.quit()) {
            error = "the game has quit";
            return false;
        }
        // A sprite that changed size gets its sharp texture once the size has held for two frames, from a
        // worker: the shot waits for the workers, then draws once more.
        for (int i = 0; i < 3; ++i) renderer_.Render(*engine_.scene().root());
        context_->sprites().FinishPrefetch();
        renderer_.Render(*engine_.scene().root());
        if (!context_->SaveScreenshot(file)) {
            error = "cannot write the screenshot " + file.string();
            return false;
        }
        context_->Present();
        return true;
    }
    void Present() override {
        if (engine_.loads() != loads_) {  // a new scene is drawn whole
            loads_ = engine_.loads();
            renderer_.Invalidate();
        }
        prefetch_.BeforeFrame(*engine_.scene().root());  // the first screen's sprites, made in parallel
        // A frame that changed nothing draws nothing and is not presented again: the output still
        // shows it. A window then waits as long as a presented frame would have.
        if (renderer_.Render(*engine_.scene().root()))
            context_->Present();
        else if (interactive())
            vx::FrameClock::Sleep(8);
        if (!backgroundsAsked_ && GameManager::SGameManager && GameManager::SGameManager->background_img) {
            backgroundsAsked_ = true;  // the screens' own backgrounds first: the largest pictures there are
            std::vector<std::string> looks;
            BackgroundLooks(*engine_.scene().root(), looks);
            prefetch_.AlsoAs(*GameManager::SGameManager->background_img->gameObject(), looks);
        }
        prefetch_.AfterFrame(*engine_.scene().root());  // then the next screens', in the background
    }
    void PumpEvents() override {
        input_.Pump(engine_);
        audio_->Poll();
    }
    float NextFrameTime() override {
        if (engine_.paused()) vx::FrameClock::Sleep(20);  // nothing moves while paused: do not spin
        const float dt = clock_.Tick(0.1f);
        if (context_->mode() == vx::SdlContext::Mode::Offscreen) return 1.0f / 60.0f;
        return dt;
    }
    bool interactive() const override { return context_->mode() == vx::SdlContext::Mode::Window; }

private:
    std::unique_ptr<vx::SdlContext> context_;
    vx::Engine& engine_;
    vx::SceneRenderer renderer_;
    vx::SdlInput input_;
    vx::SpritePrefetcher prefetch_{*context_};
    bool backgroundsAsked_ = false;
    std::unique_ptr<vx::SdlMixerAudio> audio_;
    vx::FrameClock clock_;
    int loads_ = 0;
};

}  // namespace

std::unique_ptr<Host> MakeSdlHost(const Options& options, vx::Engine& engine,
                                  const std::filesystem::path& content, vx::Log& log, std::string& error) {
    vx::SdlContext::Options o;
    o.mode = options.mode == Mode::Offscreen ? vx::SdlContext::Mode::Offscreen : vx::SdlContext::Mode::Window;
    o.width = options.width;
    o.height = options.height;
    o.contentRoot = content;
    auto context = vx::SdlContext::Create(o, log);
    if (!context) {
        error = "SDL could not start (see the log)";
        return nullptr;
    }
    return std::make_unique<SdlHost>(std::move(context), engine, content, log, options);
}

// Headless runs have no video at all, but their sound sources still play (silently, on SDL's dummy
// device) so scripts and dumps see the same playing and paused states.
std::shared_ptr<void> StartHeadlessAudio(const std::filesystem::path& content, vx::Log& log,
                                         std::function<void()>& poll) {
    auto audio = std::make_shared<vx::HeadlessAudio>(content, log);
    poll = [raw = audio.get()] { raw->Poll(); };
    return audio;
}

}  // namespace vxapp
