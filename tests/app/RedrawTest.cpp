// Redrawing only what changed gives the same picture as drawing every frame whole: the real game,
// played through a varied script (a name typed, the main menu's turning rays and particles, the side
// menu, settings and its switches, a box opened and skipped, a toast, panels switched), is drawn with
// damage tracking, and every frame is then drawn again whole from the same draw items and the pixels
// compared exactly. (Two separate runs would not do: sprites made in the background land on frames
// that depend on how fast each run draws.)
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/script/Script.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"
#include "screens/GameScene.h"
#include "tests/platform/sdl/RenderTestSupport.h"

namespace {

namespace fs = std::filesystem;
using vx::rendertest::Pixels;

const fs::path kContent = fs::path(VX_BINARY_DIR) / "content";  // the build's copy, fonts included

const char* const kLongScript =
    "tap inputField\n"
    "type Ann\n"
    "key Left\n"
    "type e\n"
    "wait 0.6\n"  // the caret blinks
    "tap agreement_box\n"
    "tap btn_done\n"
    "wait 1.5\n"  // the main menu: rays turning, particles rising
    "tap box_royal_chest\n"
    "wait 0.4\n"
    "tap box_obj\n"
    "wait 0.8\n"
    "tap btn_skip\n"
    "wait 1.2\n"
    "tap final_obj\n"
    "wait 0.5\n"
    "tap box_royal_chest\n"
    "wait 1\n"  // not enough gems left: a toast
    "tap menu_btn\n"
    "wait 0.6\n"
    "tap btn_Settings\n"
    "wait 0.5\n"
    "tap Btn_music\n"
    "wait 0.3\n"
    "tap Btn_soundEffects\n"
    "wait 0.3\n"
    "tap tab_bonuses\n"
    "wait 0.4\n"
    "key Escape\n"
    "wait 0.5\n"
    "tap btn_Inventory\n"
    "wait 0.6\n"
    "key Escape\n"
    "wait 0.4\n";

// The canvas-sized run is slower: the name, the menu, the side menu and settings.
const char* const kShortScript =
    "tap inputField\n"
    "type Ann\n"
    "wait 0.3\n"
    "tap agreement_box\n"
    "tap btn_done\n"
    "wait 1\n"
    "tap menu_btn\n"
    "wait 0.6\n"
    "tap btn_Settings\n"
    "wait 0.4\n"
    "tap Btn_music\n"
    "wait 0.4\n";

int CountDifferent(const Pixels& a, const Pixels& b, int& firstRow, int& lastRow) {
    int n = 0;
    firstRow = lastRow = -1;
    for (std::size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i) {
        if (a.argb[i] == b.argb[i]) continue;
        const int row = static_cast<int>(i / static_cast<std::size_t>(a.w));
        if (firstRow < 0) firstRow = row;
        lastRow = row;
        ++n;
    }
    return n;
}

// Runs the script against the real scene; each frame is drawn tracked, read back, drawn whole and
// read back again.
class DrawingHost : public vxapp::ScriptHost {
public:
    DrawingHost(vx::Engine& engine, vx::SdlContext& ctx) : engine_(engine), ctx_(ctx), renderer_(ctx) {}
    vx::Engine& engine() override { return engine_; }
    void Step() override {
        engine_.Frame(1.0f / 60.0f);
        if (!engine_.quit()) Draw();
    }
    bool Screenshot(const fs::path&, std::string& error) override {
        error = "no screenshots here";
        return false;
    }
    void Draw() {
        const bool drew = renderer_.Render(*engine_.scene().root());
        if (!drew) ++skipped;
        if (drew && !renderer_.stats().full) ++partial;
        const Pixels tracked = vx::rendertest::ReadBack(ctx_);
        renderer_.RedrawWhole();
        const Pixels whole = vx::rendertest::ReadBack(ctx_);
        int first = 0, last = 0;
        const int n = CountDifferent(tracked, whole, first, last);
        if (n > 0 && ++bad <= 5)
            ADD_FAILURE() << "frame " << frames << ": " << n << " pixels differ, rows " << first << "-"
                          << last;
        ++frames;
    }

    int frames = 0;
    int skipped = 0;  // frames that drew nothing
    int partial = 0;  // frames that redrew only some rectangles
    int bad = 0;

private:
    vx::Engine& engine_;
    vx::SdlContext& ctx_;
    vx::SceneRenderer renderer_;
};

void ExpectSameFrames(const char* script, int w, int h, int minFrames) {
    vx::TestServices services;
    services.device = vx::FixedDeviceInfo("en");
    vx::FileResources files{kContent};
    vx::Services withFiles = vx::Svc();
    withFiles.resources = &files;
    vx::ScopedServices scoped{withFiles};
    vx::RecordingAudio audio;
    vx::Application::ClearRequests();
    auto ctx = vx::rendertest::MakeOffscreen(kContent, w, h, services.log);
    ASSERT_NE(ctx, nullptr) << "no offscreen context";
    vx::Engine engine{BuildGameScene};
    DrawingHost host(engine, *ctx);
    engine.Load();
    engine.Frame(1.0f / 60.0f);
    host.Draw();
    std::vector<vxapp::ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(vxapp::ParseScript(script, commands, error)) << error;
    const vxapp::ScriptResult result = vxapp::RunScript(commands, host);
    EXPECT_TRUE(result.ok) << result.message;
    engine.Shutdown();
    EXPECT_GE(host.frames, minFrames);
    EXPECT_EQ(host.bad, 0) << "frames that differ from a whole redraw";
    // The comparison means something only if most frames were redrawn in part or not at all.
    EXPECT_GT(host.partial + host.skipped, minFrames / 2);
    EXPECT_GT(host.partial, minFrames / 4);
}

TEST(RedrawTest, OnlyWhatChangedIsRedrawnAndEveryFrameMatchesAWholeRedraw) {
    std::string why;
    if (!vx::rendertest::OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
    ExpectSameFrames(kLongScript, 360, 640, 550);  // a third of the canvas: pictures land between pixels
}

TEST(RedrawTest, EveryFrameMatchesAtTheCanvasSize) {
    std::string why;
    if (!vx::rendertest::OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
    ExpectSameFrames(kShortScript, 1080, 1920, 150);
}

}  // namespace
