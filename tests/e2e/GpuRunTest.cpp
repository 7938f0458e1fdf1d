// The GPU renderer (OpenGL through SDL, here Mesa's software OpenGL under a virtual display) against
// the software renderer: every screen in both languages, a GPU that loses its textures mid-run, and the
// wide window's backdrop beside the canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"

namespace {

using e2e::RunGame;
using e2e::TempFolder;

std::filesystem::path ScreenFolder() {
    auto dir = std::filesystem::path(VX_BINARY_DIR) / "e2e-screens" / "gpu";
    std::filesystem::create_directories(dir);
    return dir;
}

const std::string kXvfb =
    "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" xvfb-run -a -s '-screen 0 2000x1200x24'";

// The screens a player sees, each followed by `screenshot NAME.png` into `dir`.
const char* const kScreens[] = {"main", "side_menu", "settings", "bonuses",
                                "shop", "inventory", "reveal",   "summary"};

std::string TourScript(const std::filesystem::path& dir, const std::string& extra = "") {
    auto shot = [&](const char* name) {
        return "screenshot " + (dir / (std::string(name) + ".png")).string() + "\n";
    };
    return "tap inputField\ntype Ann\ntap agreement_box\ntap btn_done\nwait 1\n" + extra + shot("main") +
           "tap menu_btn\nwait 0.8\n" + shot("side_menu") + "tap btn_Settings\nwait 0.6\n" +
           shot("settings") + "tap tab_bonuses\nwait 0.4\n" + shot("bonuses") +
           "tap btn_home\nwait 0.4\ntap btn_Shop\nwait 0.6\n" + shot("shop") +
           "tap btn_home\nwait 0.4\ntap btn_Inventory\nwait 0.6\n" + shot("inventory") +
           "tap btn_home\nwait 0.4\n" + extra + "tap box_coin_chest\nwait 2.5\n" + shot("reveal") +
           "tap btn_skip\nwait 1.5\n" + shot("summary") + "quit\n";
}

// How far apart two pictures of the same size are.
struct Difference {
    double mean = 1e9;        // mean absolute difference of a channel, in 1/255
    double farShare = 1;      // share of pixels with a channel more than 24/255 apart
    bool comparable = false;  // both read and of one size
};

// With `marks`, the pixels further apart than 24/255 are written there in white (to look at).
Difference Compare(const std::filesystem::path& a, const std::filesystem::path& b,
                   const std::filesystem::path& marks = {}) {
    Difference d;
    SDL_Surface* la = IMG_Load(a.c_str());
    SDL_Surface* lb = IMG_Load(b.c_str());
    SDL_Surface* pa = la ? SDL_ConvertSurfaceFormat(la, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_Surface* pb = lb ? SDL_ConvertSurfaceFormat(lb, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (pa && pb && pa->w == pb->w && pa->h == pb->h && pa->w > 0 && pa->h > 0) {
        d.comparable = true;
        double sum = 0;
        long far = 0;
        for (int y = 0; y < pa->h; ++y)
            for (int x = 0; x < pa->w; ++x) {
                const auto* p = static_cast<const uint8_t*>(pa->pixels) + y * pa->pitch + x * 4;
                const auto* q = static_cast<const uint8_t*>(pb->pixels) + y * pb->pitch + x * 4;
                bool isFar = false;
                for (int c = 0; c < 3; ++c) {
                    const int diff = std::abs(p[c] - q[c]);
                    sum += diff;
                    isFar = isFar || diff > 24;
                }
                far += isFar;
                if (!marks.empty()) {
                    auto* m = static_cast<uint8_t*>(pb->pixels) + y * pb->pitch + x * 4;
                    m[0] = m[1] = m[2] = isFar ? 255 : m[0] / 4;
                }
            }
        const double pixels = double(pa->w) * pa->h;
        d.mean = sum / (pixels * 3);
        d.farShare = double(far) / pixels;
        if (!marks.empty()) IMG_SavePNG(pb, marks.c_str());
    }
    for (SDL_Surface* s : {la, lb, pa, pb})
        if (s) SDL_FreeSurface(s);
    return d;
}

// A GPU run needs xvfb-run and an OpenGL context from it; the reason when there is none.
std::string NoGpuHere() {
#ifdef VX_UNDER_EMULATION
    return "not tried in an emulated build: Mesa's software OpenGL run instruction by instruction under "
           "qemu takes hours for what takes seconds natively";
#endif
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return "xvfb-run is not installed";
    auto dir = TempFolder("gpu-probe");
    auto run = RunGame(dir, "quit\n", "--renderer gpu --size 540x960", kXvfb);
    if (run.exitCode == 0) return "";
    return "no OpenGL context can be made under xvfb-run (install Mesa's libgl1-mesa-dri): " + run.err;
}

TEST(GpuRun, EveryScreenInBothLanguagesMatchesTheSoftwareRenderer) {
    if (const std::string why = NoGpuHere(); !why.empty()) GTEST_SKIP() << why;
    for (const std::string lang : {"en", "ru"}) {
        auto soft = ScreenFolder() / ("software_" + lang), gpu = ScreenFolder() / ("gpu_" + lang);
        std::filesystem::create_directories(soft);
        std::filesystem::create_directories(gpu);
        const std::string args = "--size 540x960 --seed 5 --lang " + lang;
        auto a = RunGame(TempFolder("gpu-sw-" + lang), TourScript(soft), "--offscreen " + args);
        ASSERT_EQ(a.exitCode, 0) << a.err;
        auto b = RunGame(TempFolder("gpu-gl-" + lang), TourScript(gpu), "--renderer gpu " + args, kXvfb);
        ASSERT_EQ(b.exitCode, 0) << b.err;
        for (const char* screen : kScreens) {
            const Difference d =
                Compare(soft / (std::string(screen) + ".png"), gpu / (std::string(screen) + ".png"));
            ASSERT_TRUE(d.comparable) << lang << " " << screen;
            // Both renderers place every picture on the same pixels: upright ones on whole pixels,
            // turned ones (the rays, the tilted badges, the summary's turning rays) at their exact
            // centre, which the software renderer's own blend samples as the GPU's filter does, so the
            // rays need no bound of their own. What is left apart: the tilted badges' text, which SDL's
            // software renderer turns on whole pixels (up to 0.4 % of the Russian bonuses page), and
            // particles still moving under the side menu's shade, which the software renderer holds
            // as one picture (0.15 %).
            std::printf("%s %-10s mean %.3f/255, far %.3f %%\n", lang.c_str(), screen, d.mean,
                        d.farShare * 100);
            EXPECT_LE(d.mean, 2.0) << lang << " " << screen;
            EXPECT_LE(d.farShare, 0.005) << lang << " " << screen;
        }
    }
}

// The reset is sent at two moments: on the main menu and just before a box opens.
TEST(GpuRun, AGpuThatLosesItsTexturesDrawsWhatAFreshStartDraws) {
    const bool gpu = NoGpuHere().empty();
    struct Case {
        const char* name;
        std::string args, prefix;
    };
    std::vector<Case> cases = {{"software", "--offscreen", ""}};
    if (gpu) cases.push_back({"gpu", "--renderer gpu", kXvfb});
    for (const Case& c : cases) {
        for (const char* kind : {"targets", "device"}) {
            auto fresh = ScreenFolder() / (std::string("fresh_") + c.name);
            auto reset = ScreenFolder() / (std::string("reset_") + c.name + "_" + kind);
            std::filesystem::create_directories(fresh);
            std::filesystem::create_directories(reset);
            const std::string args = c.args + " --size 540x960 --seed 5 --lang en";
            auto a =
                RunGame(TempFolder(std::string("gpu-fresh-") + c.name), TourScript(fresh), args, c.prefix);
            ASSERT_EQ(a.exitCode, 0) << a.err;
            auto b = RunGame(TempFolder(std::string("gpu-reset-") + c.name),
                             TourScript(reset, std::string("gpu-reset ") + kind + "\n"), args, c.prefix);
            ASSERT_EQ(b.exitCode, 0) << b.err;
            for (const char* screen : kScreens) {
                const Difference d =
                    Compare(fresh / (std::string(screen) + ".png"), reset / (std::string(screen) + ".png"));
                ASSERT_TRUE(d.comparable) << c.name << " " << kind << " " << screen;
                EXPECT_EQ(d.mean, 0.0) << c.name << " " << kind << " " << screen;
            }
        }
    }
    if (!gpu) GTEST_SKIP() << "checked on the software renderer only: " << NoGpuHere();
}

TEST(GpuRun, AResetWithoutARendererIsRefused) {
    auto run = RunGame(TempFolder("gpu-headless"), "gpu-reset targets\nquit\n", "--headless");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("no renderer"), std::string::npos) << run.err;
    auto bad = RunGame(TempFolder("gpu-badkind"), "gpu-reset all\nquit\n", "--headless");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.err.find("gpu-reset takes targets or device"), std::string::npos) << bad.err;
}

// A landscape window shows the current screen's background, darkened, beside the portrait canvas.
TEST(GpuRun, AWideWindowStandsOnTheScreensOwnBackdrop) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        auto shot = ScreenFolder() / ("wide_" + size + ".png");
        auto run = RunGame(TempFolder("gpu-wide"),
                           "tap inputField\ntype Ann\ntap agreement_box\ntap btn_done\nwait 1\nscreenshot " +
                               shot.string() + "\nquit\n",
                           "--offscreen --lang en --size " + size);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        SDL_Surface* loaded = IMG_Load(shot.c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* px = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(px, nullptr);
        // The left bar: neither the flat letterbox colour nor one flat shade, and darker than the canvas.
        std::vector<bool> seen(4096, false);
        int colours = 0;
        double bar = 0, canvas = 0;
        long barN = 0, canvasN = 0;
        const int barW = (w - h * 9 / 16) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto* p = static_cast<const uint8_t*>(px->pixels) + y * px->pitch + x * 4;
                const double luma = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
                if (x < barW - 2) {
                    const int q = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
                    if (!seen[q]) ++colours;
                    seen[q] = true;
                    bar += luma;
                    ++barN;
                } else if (x > barW + 2 && x < w - barW - 2) {
                    canvas += luma;
                    ++canvasN;
                }
            }
        SDL_FreeSurface(px);
        EXPECT_GE(colours, 3) << size;  // the flat bar had one
        ASSERT_GT(barN, 0);
        ASSERT_GT(canvasN, 0);
        EXPECT_LT(bar / barN, 0.8 * canvas / canvasN) << size;
        EXPECT_GT(bar / barN, 8.0) << size;  // not black
    }
}

}  // namespace
