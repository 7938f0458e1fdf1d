// A box opening makes its pictures ahead: the real game at 1080x1920 offscreen, a royal chest paid for
// and tapped through to its summary and closed, every frame drawn as the game draws it (the
// prefetcher installed as the picture hints). After the payment frame the background pictures are
// let finish after each frame (as the time between taps lets them), and from then on nothing may be
// rasterised or read back on the main thread, and the main thread may not wait for a worker: every
// picture a reveal, the summary or the close draws was announced before the frame that drew it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/script/Script.h"
#include "boxes/BoxOpen.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PictureHints.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/SpritePrefetcher.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"
#include "screens/GameScene.h"
#include "tests/platform/sdl/RenderTestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(VX_BINARY_DIR) / "content";  // the build's copy, fonts included

class OpeningHost : public vxapp::ScriptHost {
public:
    OpeningHost(vx::Engine& engine, vx::SdlContext& ctx) : engine_(engine), ctx_(ctx), renderer_(ctx) {
        vx::SetPictureHints(&prefetch_);
    }
    ~OpeningHost() override { vx::SetPictureHints(nullptr); }
    vx::Engine& engine() override { return engine_; }
    void Step() override {
        engine_.Frame(1.0f / 60.0f);
        if (engine_.quit()) return;
        Draw();
        const bool open = BoxOpen::SBoxOpen && BoxOpen::SBoxOpen->boxOpeningBool;
        if (open && !paid) {  // the payment frame: its own pictures are made at once, as they must be
            paid = true;
            opened = frames;
        }
        if (paid) {
            // What finishing makes or waits for here is the test's doing, not the game's.
            const int made = ctx_.sprites().madeHere(), waits = ctx_.sprites().waits();
            ctx_.sprites().FinishPrefetch();
            madeBefore += ctx_.sprites().madeHere() - made;
            waitsBefore += ctx_.sprites().waits() - waits;
            if (!counting) {
                counting = true;
                madeBefore = ctx_.sprites().madeHere();
                waitsBefore = ctx_.sprites().waits();
            }
        }
        if (paid && !open) closed = true;
    }
    bool Screenshot(const fs::path&, std::string& error) override {
        error = "no screenshots here";
        return false;
    }
    void Draw() {
        const vx::GameObject& root = *engine_.scene().root();
        prefetch_.BeforeFrame(root);
        renderer_.Render(root);
        prefetch_.AfterFrame(*engine_.scene().root());
        ++frames;
    }
    int made() const { return ctx_.sprites().madeHere() - madeBefore; }
    int waited() const { return ctx_.sprites().waits() - waitsBefore; }

    bool paid = false, counting = false, closed = false;
    int frames = 0, opened = -1;
    std::size_t hinted() const { return prefetch_.hinted(); }

private:
    vx::Engine& engine_;
    vx::SdlContext& ctx_;
    vx::SceneRenderer renderer_;
    vx::SpritePrefetcher prefetch_{ctx_};
    int madeBefore = 0, waitsBefore = 0;
};

TEST(OpeningPicturesTest, ARoyalOpeningMakesNoPictureOnTheMainThreadOnceItIsPaidFor) {
    vx::TestServices services;
    services.device = vx::FixedDeviceInfo("en");
    vx::FileResources files{kContent};
    vx::Services withFiles = vx::Svc();
    withFiles.resources = &files;
    vx::ScopedServices scoped{withFiles};
    vx::RecordingAudio audio;
    vx::Application::ClearRequests();
    auto ctx = vx::rendertest::MakeOffscreen(kContent, 1080, 1920, services.log);
    ASSERT_NE(ctx, nullptr) << "no offscreen context";
    vx::Engine engine{BuildGameScene};
    OpeningHost host(engine, *ctx);
    engine.Load();
    engine.Frame(1.0f / 60.0f);
    host.Draw();
    // A first run: a name, the main menu, then the royal chest (a new player has the gems for one),
    // tapped through with the reveals' own taps, its summary shown and closed.
    std::string script =
        "tap inputField\ntype Ann\ntap agreement_box\ntap btn_done\nwait 1\n"
        "tap box_royal_chest\nwait 0.5\n";
    for (int i = 0; i < 20; ++i) script += "key Space\nwait 0.4\n";
    script += "wait 0.5\n";
    std::vector<vxapp::ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(vxapp::ParseScript(script, commands, error)) << error;
    const vxapp::ScriptResult result = vxapp::RunScript(commands, host);
    EXPECT_TRUE(result.ok) << result.message;
    ASSERT_TRUE(host.paid) << "the royal chest was not opened";
    EXPECT_TRUE(host.closed) << "the opening did not reach its close";
    ASSERT_NE(BoxOpen::SBoxOpen, nullptr);
    EXPECT_GT(host.hinted(), 20u);  // the views, the skirmers' pictures, the summary's tiles
    EXPECT_EQ(host.made(), 0) << "pictures rasterised or read back on the main thread during the opening";
    EXPECT_EQ(host.waited(), 0) << "frames that waited for a worker's picture";
    engine.Shutdown();
}

}  // namespace
