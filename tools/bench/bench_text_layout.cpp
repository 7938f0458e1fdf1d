// Cost of laying out one long word in a shrink-to-fit label (the worst text a player can type or a
// damaged language file can hold), by the word's length: the cost should grow in step with the
// length, not with its square. Built on request:
//   cmake --build build/NAME --target bench_text_layout
//   build/NAME/bench_text_layout build/NAME/content
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
        return 2;
    }
    vx::CaptureLog log;
    vx::SdlContext::Options options;
    options.mode = vx::SdlContext::Mode::Offscreen;
    options.width = 540;
    options.height = 960;
    options.contentRoot = argv[1];
    auto ctx = vx::SdlContext::Create(options, log);
    if (!ctx) {
        std::fprintf(stderr, "cannot start SDL offscreen\n");
        return 1;
    }
    vx::Scene scene;
    vx::Text* label = scene.Create("label")->Add<vx::Text>();
    label->shrinkToFit = true;
    label->fontSize = 48;
    label->minFontSize = 16;
    std::printf("%-10s %12s %14s\n", "letters", "layout ms", "us per letter");
    for (const std::size_t letters : {1000u, 3000u, 10000u, 30000u, 100000u}) {
        std::string word;
        for (std::size_t i = 0; i < letters; ++i) word += static_cast<char>('a' + i % 26);
        label->text = word;
        ctx->text().Clear();
        const auto t0 = std::chrono::steady_clock::now();
        const auto layout = ctx->text().LayoutFor(*label, {600, 200}, 1);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%-10zu %12.2f %14.3f   (%zu segments)\n", letters, ms, 1000.0 * ms / double(letters),
                    layout->segments.size());
        std::fflush(stdout);
    }
    return 0;
}
