// The SDL front ends: a window, or the same renderer offscreen. Sound goes through SDL_mixer in both
// (on a dummy device offscreen, or when the machine has none). SDL itself is reached only through the
// SDL backend (platform/sdl).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/Host.h"
#include "core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameStats.h"
#include "platform/engine/PictureHints.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/HeadlessAudio.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlLifeCycle.h"
#include "platform/sdl/SdlMixerAudio.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/SpritePrefetcher.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/services/Log.h"
#include "shell/BackgroundSetter.h"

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

// The caches' sizes, for the log line of a low-memory event.
std::string CacheSizes(vx::SdlContext& ctx, const vx::SceneRenderer& renderer) {
    vx::SpriteCache& s = ctx.sprites();
    vx::TextRenderer& t = ctx.text();
    return "sprite_textures=" + std::to_string(s.textureCount()) +
           " sprite_texture_kb=" + std::to_string(s.textureBytes() / 1024) +
           " sprite_pixels=" + std::to_string(s.pixelCount()) +
           " sprite_pixel_kb=" + std::to_string(s.pixelBytes() / 1024) +
           " tints=" + std::to_string(renderer.tints().count()) +
           " tint_kb=" + std::to_string(renderer.tints().bytes() / 1024) +
           " text_lines=" + std::to_string(t.lineTextureCount()) +
           " text_line_kb=" + std::to_string(t.lineTextureBytes() / 1024) +
           " text_layouts=" + std::to_string(t.layoutCount());
}

// The phone's life cycle (see SdlLifeCycle.h): each event is handled as it arrives, holding the frame
// lock, so the game is paused and its record on the disk before the system is told it may go.
class SdlHost : public Host, public vx::LifeCycleHandler {
public:
    SdlHost(std::unique_ptr<vx::SdlContext> context, vx::Engine& engine, const vx::Resources& content,
            vx::Log& log, const Options& options)
        : context_(std::move(context)), engine_(engine), log_(log), renderer_(*context_), input_(*context_) {
        renderer_.SetDamageTracking(!options.fullRedraw);
        renderer_.SetShowRedraw(options.showRedraw);
        // A simulated on-screen keyboard shows in screenshots, over the game as a phone's own would;
        // the next frame then draws the game whole again.
        context_->overScreenshot = [this] {
            if (input_.DrawSimulatedKeyboard()) renderer_.Invalidate();
        };
        // A window wider than the portrait canvas shows the current screen's background beside it.
        renderer_.SetSurround([] {
            const GameManager* gm = GameManager::SGameManager;
            return gm && gm->background_img ? gm->background_img->sprite : std::string();
        });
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
        const vx::FrameTimes::Mark start = vx::FrameTimes::Now();
        input_.Pump(engine_);  // a scripted run still follows the window (focus, close)
        auto frame = HoldFrame();
        engine_.Frame(1.0f / 60.0f);
        audio_->Poll();
        // Offscreen nobody sees a frame but a screenshot, so scripted frames are drawn only for those,
        // unless the run measures its frames.
        if (!engine_.quit() && (interactive() || frameStats_)) Present();
        if (frameStats_) frameStats_->AddSince(start);
    }
    bool Screenshot(const std::filesystem::path& file, std::string& error) override {
        if (engine_.quit()) {
            error = "the game has quit";
            return false;
        }
        if (background_) {
            error = "the game is in the background: nothing is drawn until it comes back";
            return false;
        }
        // A sprite that changed size gets its sharp texture once the size has held for two frames, from a
        // worker: the shot waits for the workers, then draws once more.
        for (int i = 0; i < 3; ++i) renderer_.Render(*engine_.scene().root());
        context_->sprites().FinishPrefetch();
        // A GPU's back buffer holds nothing after a present: the frame read back is drawn whole.
        if (!context_->KeepsPixels()) renderer_.Invalidate();
        renderer_.Render(*engine_.scene().root());
        if (!context_->SaveScreenshot(file)) {
            error = "cannot write the screenshot " + file.string();
            return false;
        }
        context_->Present();
        return true;
    }
    bool ResetRenderer(bool device, std::string& error) override {
        // As the system sends it: the event is handled where the window's other events are.
        SDL_Event e{};
        e.type = device ? SDL_RENDER_DEVICE_RESET : SDL_RENDER_TARGETS_RESET;
        if (SDL_PushEvent(&e) < 0) {
            error = std::string("cannot send the reset: ") + SDL_GetError();
            return false;
        }
        input_.Pump(engine_);
        return true;
    }
    bool SendAsTouch(const vx::InputEvent& e, std::string& error) override {
        return input_.PushAsTouch(e, error);
    }
    bool SimulateKeyboard(int pixels, std::string& error) override {
        (void)error;
        input_.SimulateKeyboard(pixels);
        return true;
    }
    void Present() override {
        if (background_) return;          // the system may have taken the output away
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

    std::string LifeCycle(std::string_view name) override {
        const std::optional<vx::LifeCycleEvent> event = vx::LifeCycleEventNamed(name);
        if (!event) return "unknown life-cycle event " + std::string(name);
        if (!vx::SdlLifeCycle::Send(*event))
            return "SDL refused the life-cycle event: " + std::string(SDL_GetError());
        return "";
    }

    void OnBackground() override {
        auto frame = HoldFrame();
        if (background_ || engine_.quit()) return;
        background_ = true;
        input_.SetBackground(true);
        engine_.SetPausedNow(true);  // the music and adverts stop, and the record reaches the disk
        log_.Info("life cycle: in the background; paused, the progress written, nothing drawn");
    }
    void OnForeground() override {
        auto frame = HoldFrame();
        if (!background_ || engine_.quit()) return;
        background_ = false;
        input_.SetBackground(false);
        context_->LosePixels();
        renderer_.Invalidate();  // whatever the output kept may be gone
        engine_.SetPausedNow(false);
        log_.Info("life cycle: back in the foreground; resumed");
    }
    void OnTerminate() override {
        auto frame = HoldFrame();
        if (terminated_) return;
        terminated_ = true;
        background_ = true;  // nothing is drawn any more
        log_.Info("life cycle: the system is ending the game; the quit steps run");
        engine_.Shutdown();
        if (onTerminate) onTerminate();
    }
    void OnLowMemory() override {
        auto frame = HoldFrame();
        const std::string before = CacheSizes(*context_, renderer_);
        const bool canDraw = !background_ && !engine_.quit();
        renderer_.ReleaseMemory(canDraw ? engine_.scene().root() : nullptr);
        log_.Info("life cycle: low memory; caches before: " + before +
                  "; after: " + CacheSizes(*context_, renderer_));
    }

private:
    std::unique_ptr<vx::SdlContext> context_;
    vx::Engine& engine_;
    vx::Log& log_;
    vx::SceneRenderer renderer_;
    vx::SdlInput input_;
    vx::SpritePrefetcher prefetch_{*context_};
    bool backgroundsAsked_ = false;
    std::unique_ptr<vx::SdlMixerAudio> audio_;
    vx::FrameClock clock_;
    int loads_ = 0;
    bool background_ = false;  // between the background and foreground events: nothing is drawn
    bool terminated_ = false;
    vx::SdlLifeCycle lifeCycle_{*this};  // last: its filter goes before anything it reaches
};

}  // namespace

std::unique_ptr<Host> MakeSdlHost(const Options& options, vx::Engine& engine, const vx::Resources& content,
                                  vx::Log& log, std::string& error) {
    vx::SdlContext::Options o;
    o.mode = options.mode == Mode::Offscreen ? vx::SdlContext::Mode::Offscreen : vx::SdlContext::Mode::Window;
    o.width = options.width;
    o.height = options.height;
    o.content = &content;
    o.gpu = options.gpu;
    auto context = vx::SdlContext::Create(o, log);
    if (!context) {
        error = "SDL could not start (see the log)";
        return nullptr;
    }
    return std::make_unique<SdlHost>(std::move(context), engine, content, log, options);
}

// Headless runs have no video at all, but their sound sources still play (silently, on SDL's dummy
// device) so scripts and dumps see the same playing and paused states.
std::shared_ptr<void> StartHeadlessAudio(const vx::Resources& content, vx::Log& log,
                                         std::function<void()>& poll) {
    auto audio = std::make_shared<vx::HeadlessAudio>(content, log);
    poll = [raw = audio.get()] { raw->Poll(); };
    return audio;
}

}  // namespace vxapp
