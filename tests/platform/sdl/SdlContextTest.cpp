/*
 * Exercises SdlContext through real SDL calls: starting on the offscreen driver, refusing a second
 * live context, failing to start, and saving a screenshot. The fixture gives each test its own log
 * and temporary content folder, and skips it when SDL lacks the offscreen driver. Because only one
 * context may live at a time, a test has to release the one it holds before another can be
 * created.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlContext.h"
#include "platform/services/Log.h"
#include "tests/platform/sdl/RenderTestSupport.h"

namespace vx {
namespace {

using namespace rendertest;

// Sets (or, with null, removes) an environment variable for the scope and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The value is copied because the pointer from getenv may go stale once setenv or unsetenv
        // runs. With no value in old_, the destructor removes the variable again.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class SdlContextTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
    }
    CaptureLog log;
    TempContent content;
};

TEST_F(SdlContextTest, OffscreenStartsWithoutAnyDisplay) {
    // The environment asks for x11 with no display to open, so reaching "offscreen" below shows
    // that the context's own choice of driver wins.
    EnvVar display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", "x11");
    auto ctx = MakeOffscreen(content.root(), 270, 480, log);
    ASSERT_NE(ctx, nullptr) << (log.Errors().empty() ? "" : log.Errors().back());
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    int w = 0, h = 0;
    ctx->OutputSize(w, h);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    EXPECT_TRUE(log.Contains("driver offscreen"));
    EXPECT_TRUE(log.Errors().empty());
    ASSERT_NE(ctx->white(), nullptr);
}

TEST_F(SdlContextTest, OnlyOneContextLivesAtATime) {
    auto first = MakeOffscreen(content.root(), 64, 64, log);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MakeOffscreen(content.root(), 64, 64, log), nullptr);
    EXPECT_TRUE(log.Contains("already exists"));
    first.reset();
    EXPECT_NE(MakeOffscreen(content.root(), 64, 64, log), nullptr);
}

TEST_F(SdlContextTest, AVideoStartThatFailsIsAClearErrorAndLeavesNothingBehind) {
    {
        // The inner scope restores SDL_VIDEODRIVER before the last creation, which then shows that
        // a failed start does not block a later one.
        EnvVar driver("SDL_VIDEODRIVER", "no_such_driver");
        SdlContext::Options o;
        o.mode = SdlContext::Mode::Window;
        o.contentRoot = content.root();
        EXPECT_EQ(SdlContext::Create(o, log), nullptr);
        ASSERT_FALSE(log.Errors().empty());
        EXPECT_NE(log.Errors().back().find("cannot start SDL video"), std::string::npos)
            << log.Errors().back();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
    EXPECT_NE(MakeOffscreen(content.root(), 64, 64, log), nullptr);
}

TEST_F(SdlContextTest, ScreenshotWritesAPngOfTheOutput) {
    auto ctx = MakeOffscreen(content.root(), 300, 200, log);
    ASSERT_NE(ctx, nullptr);
    Scene scene;
    SceneRenderer renderer(*ctx);
    renderer.Render(*scene.root());
    const fs::path file = content.root() / "shot.png";
    ASSERT_TRUE(ctx->SaveScreenshot(file));
    SurfacePtr png(IMG_Load(file.string().c_str()));
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 300);
    EXPECT_EQ(png->h, 200);
    SurfacePtr argb(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_NE(argb, nullptr);
    // A 1080x1920 canvas fitted into 300x200 scales by 200/1920 to about 112 pixels wide, leaving
    // bars of about 94 on each side, so the first pixel lies on a bar. The conversion above fixes
    // the layout as 0xAARRGGBB, whatever format the PNG was decoded to.
    const uint32_t corner = static_cast<const uint32_t*>(argb->pixels)[0];
    EXPECT_EQ(corner, 0xFF000000u | SceneRenderer::kLetterboxRgb) << Hex(corner);

    EXPECT_FALSE(ctx->SaveScreenshot(content.root() / "no" / "such" / "folder" / "shot.png"));
    EXPECT_TRUE(log.Contains("cannot write the PNG"));
}

}  // namespace
}  // namespace vx
