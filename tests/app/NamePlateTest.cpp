// Names against the real fonts and the real top bar: every character a name may hold is drawn by both
// bundled faces, and the widest name a player can have stays on one line inside the name plate.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerNameRule.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Text.h"
#include "screens/GameScene.h"
#include "tests/platform/sdl/RenderTestSupport.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(VX_BINARY_DIR) / "content";  // the build's copy, fonts included

class NamePlateTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A skip here still leads to TearDown, which then finds an empty font list and closes
        // nothing.
        if (!vx::rendertest::OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
        ctx = vx::rendertest::MakeOffscreen(kContent, 108, 192, services.log);
        ASSERT_NE(ctx, nullptr);
        for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            // The order of this loop fixes the indices: fonts[0] is the regular face and fonts[1]
            // the bold one, which the width search below relies on. Both are opened at the same
            // size, so advances taken from one face can be compared with each other.
            TTF_Font* f = TTF_OpenFont((kContent / "fonts" / face).string().c_str(), 36);
            ASSERT_NE(f, nullptr) << face << ": " << TTF_GetError();
            fonts.push_back(f);
        }
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the fonts are closed while
        // ctx still exists.
        for (TTF_Font* f : fonts) TTF_CloseFont(f);
    }

    vx::TestServices services;
    std::unique_ptr<vx::SdlContext> ctx;
    std::vector<TTF_Font*> fonts;  // regular, bold
};

TEST_F(NamePlateTest, EveryCharacterANameMayHoldIsDrawnByBothFaces) {
    int allowed = 0;
    // Walks the whole Unicode range and lets the rule itself pick the characters, so one newly
    // allowed by the rule is tested without a list to update here.
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (!PlayerNameRule::Allowed(cp)) continue;
        ++allowed;
        // TTF_GlyphIsProvided32 gives the glyph's index in the face, and 0 means the face has no
        // glyph for it. A failure prints the code point in hex, so U+416 can be looked up
        // directly.
        for (TTF_Font* f : fonts)
            EXPECT_NE(TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)), 0u)
                << "U+" << std::hex << static_cast<unsigned>(cp);
    }
    // Without a lower bound, a rule that allowed nothing would pass the loop above without
    // checking a single glyph.
    EXPECT_GT(allowed, 4000) << "Latin, Greek, Cyrillic and the rest";
}

TEST_F(NamePlateTest, TheWidestNameStaysOnOneLineInsideThePlate) {
    // The widest character a name may hold, in the plate's bold face.
    char32_t widest = 'W';
    int widestAdvance = 0;
    for (char32_t cp = 0x20; cp <= 0x10FFFF; ++cp) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // A character whose metrics cannot be read is passed over, so it cannot become the widest
        // with zeros for its measurements.
        if (!PlayerNameRule::Allowed(cp) ||
            TTF_GlyphMetrics32(fonts[1], static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0)
            continue;
        // Ink may reach past the advance, so the larger of the two counts: an advance of 30 with
        // maxx 33 is taken as 33. The comparison is strict, so the first of several equally wide
        // characters is kept.
        if (std::max(advance, maxx) > widestAdvance) {
            widestAdvance = std::max(advance, maxx);
            widest = cp;
        }
    }
    auto times16 = [](const std::string& s) {
        std::string out;
        for (int i = 0; i < 16; ++i) out += s;
        return out;
    };
    // Each name is 16 characters long. The one with a space is 8 + 1 + 7, and gives the layout a
    // place where it could break the line; the last repeats the character found by the search
    // above.
    const std::vector<std::string> names = {
        times16("W"), times16("M"), times16("Ш"),       times16("Щ"),
        times16("Ж"), times16("Ю"), "WWWWWWWW WWWWWWW", times16(vx::utf8::Encode(widest))};

    vx::FileResources files{kContent};
    vx::Services withFiles = vx::Svc();
    withFiles.resources = &files;
    // The scope is given services that point at files, so files is declared first and outlives
    // both the scope and the engine.
    vx::ScopedServices scoped{withFiles};
    vx::RecordingAudio audio;
    vx::Application::ClearRequests();
    vx::Engine engine{BuildGameScene};
    engine.Load();
    engine.Frame(1.0f / 60.0f);
    vx::GameObject* bar = engine.scene().Find("TopBar");
    ASSERT_NE(bar, nullptr);
    bar->SetActive(true);  // a first run shows the name screen alone
    // The bar has just been switched on, so another frame runs before the bounds inside it are
    // read.
    engine.Frame(1.0f / 60.0f);
    vx::GameObject* plate = engine.scene().Find("nameplate");
    vx::GameObject* shown = engine.scene().Find("PlayerName_text");
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(shown, nullptr);
    vx::Text* text = shown->Get<vx::Text>();
    // The size is read once, before the names are tried. The names go straight to the text
    // renderer with no engine frame between them, so they are all measured against this same box.
    const vx::Vec2 rect = shown->rect().Size();
    const vx::Rect plateBounds = plate->rect().canvasBounds, textBounds = shown->rect().canvasBounds;
    ASSERT_GT(rect.x, 0);
    EXPECT_GE(textBounds.x, plateBounds.x);
    EXPECT_LE(textBounds.x + textBounds.w, plateBounds.x + plateBounds.w);
    for (const std::string& name : names) {
        // Keep must hand the name back unchanged; otherwise the loop would be measuring a name
        // that the rule would have altered.
        ASSERT_EQ(PlayerNameRule::Keep(name), name);
        text->text = name;
        for (float pxPerUnit : {1.0f, 0.5f}) {
            SCOPED_TRACE(name + " at " + std::to_string(pxPerUnit) + " px a unit");
            // A new scale is laid out once it has held for two frames.
            ctx->text().LayoutFor(*text, rect, pxPerUnit);
            // Separates the two requests into two frames. The result of the first request is
            // dropped, and the assertion on pxPerUnit confirms that the second was really laid out
            // at the scale under test.
            ctx->text().BeginFrame();
            const auto layout = ctx->text().LayoutFor(*text, rect, pxPerUnit);
            ASSERT_EQ(layout->pxPerUnit, pxPerUnit);
            ASSERT_FALSE(layout->segments.empty());
            EXPECT_TRUE(layout->fits);
            for (const vx::TextRenderer::Segment& s : layout->segments) {
                // A wrapped name would have a segment with a different top, so comparing each with
                // the first one is enough to prove a single line.
                EXPECT_EQ(s.lineTop, layout->segments.front().lineTop) << "one line";
                EXPECT_GE(s.x, -0.5f);
                // Segment positions are in pixels and the box is in canvas units, hence the
                // scaling. Half a pixel is allowed for rounding: a box 200 units wide at 0.5 px a
                // unit lets a segment end at 100.5.
                EXPECT_LE(s.x + static_cast<float>(s.w), rect.x * pxPerUnit + 0.5f);
            }
        }
    }
    engine.Shutdown();
}

}  // namespace
