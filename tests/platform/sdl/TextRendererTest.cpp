/*
 * Checks how a label's text becomes a layout of placed segments, and how each segment becomes a
 * texture, on a 64x64 offscreen context whose log is captured. The fixture's tests share one Text:
 * they set its fields, ask for a layout again and read the segments' sizes and positions. Tests of
 * caching count in frames, so there BeginFrame comes before the calls it governs: it lets old
 * textures go and marks the frames over which a new scale must hold. The last two tests build
 * renderers of their own over font folders they have damaged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TextSanitizer.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "tests/platform/sdl/RenderTestSupport.h"

namespace vx {
namespace {

using namespace rendertest;

// Binary mode keeps a font's bytes as they are on disk. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TextRendererTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A skip or a fatal failure in SetUp keeps gtest from running the test body, so no test
        // meets the null ctx or text left behind here.
        if (!OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
        ctx = MakeOffscreen(content.root(), 64, 64, log);
        ASSERT_NE(ctx, nullptr);
        text = scene.Create("label")->Add<Text>();
    }
    TextRenderer& tr() { return ctx->text(); }
    // The layout at the reference scale, made at once.
    std::shared_ptr<const TextRenderer::Layout> At1(Vec2 rect) { return tr().LayoutFor(*text, rect, 1); }

    // Segments grouped by line (by their top edge).
    static int LineCount(const TextRenderer::Layout& l) {
        // Tops are compared exactly, so the count holds for text of one size only: runs of
        // different sizes on one line have different tops and would count as two. Tops 0, 0, 42
        // give 2.
        std::vector<float> tops;
        for (const auto& s : l.segments)
            if (std::find(tops.begin(), tops.end(), s.y) == tops.end()) tops.push_back(s.y);
        return static_cast<int>(tops.size());
    }

    // Members are destroyed from the last to the first, so the context goes before the content
    // folder and the log it was made with.
    CaptureLog log;
    TempContent content;
    std::unique_ptr<SdlContext> ctx;
    Scene scene;
    Text* text = nullptr;
};

TEST_F(TextRendererTest, WrapsAtWordsAndBreaksLines) {
    text->text = "Open a box to find coins, gems and new skirmers";
    text->fontSize = 36;
    // A width no caption reaches gives the height of a single line, the unit for the heights
    // checked below.
    const Vec2 oneLine = tr().Measure(*text, 100000);
    const Vec2 wrapped = tr().Measure(*text, 300);
    EXPECT_GT(oneLine.x, 300);
    EXPECT_LE(wrapped.x, 300);
    EXPECT_GE(wrapped.y, 3 * oneLine.y - 1);

    auto l = At1({300, 600});
    EXPECT_GE(LineCount(*l), 3);
    for (const auto& s : l->segments) {
        // Half a pixel of slack, since a segment's place is fractional and its width a whole
        // number.
        EXPECT_LE(s.x + static_cast<float>(s.w), 300.5f) << s.text;
        EXPECT_NE(s.text.front(), ' ') << "a wrapped line does not start with the space it broke at";
    }
    EXPECT_TRUE(l->fits);

    // With wrapping off the width of 300 plays no part: the size is exactly that of the one long
    // line.
    text->wrap = false;
    EXPECT_EQ(tr().Measure(*text, 300), oneLine);
    // Newlines still break with wrapping off, and the empty third line takes its full height: four
    // lines, not three.
    text->text = "one\ntwo\n\nfour";
    const Vec2 four = tr().Measure(*text, 1000);
    EXPECT_NEAR(four.y, 4 * oneLine.y, 1);
    // Spacing multiplies the height of each line, the last one too: 4 lines at 2 make 8 line
    // heights.
    text->lineSpacing = 2;
    EXPECT_NEAR(tr().Measure(*text, 1000).y, 8 * oneLine.y, 2);
}

TEST_F(TextRendererTest, AWordWiderThanTheLineIsBrokenBetweenCharacters) {
    text->text = "Supercalifragilistic";
    text->fontSize = 48;
    auto l = At1({120, 1000});
    // The label is tall enough; having to break inside a word is what counts as not fitting.
    EXPECT_FALSE(l->fits);
    EXPECT_GE(LineCount(*l), 3);
    std::string joined;
    for (const auto& s : l->segments) {
        EXPECT_LE(s.x + static_cast<float>(s.w), 120.5f);
        joined += s.text;
    }
    // Breaking adds no hyphen and loses no letter.
    EXPECT_EQ(joined, text->text);
}

// A word far longer than any line (a pasted name, a damaged language file) in a shrink-to-fit label:
// laid out whole at the smallest size, character after character, each line inside the label. (How
// long this takes, against the word's length, is measured by bench_text_layout.)
TEST_F(TextRendererTest, AHundredThousandLetterWordShrinksAndBreaksIntoLinesInsideTheLabel) {
    std::string word;
    // The letters run from a to z over and over with no space among them, so there is no word
    // boundary to break at, and a lost or swapped piece would show in the joined text.
    for (int i = 0; i < 100000; ++i) word += static_cast<char>('a' + i % 26);
    text->text = word;
    text->fontSize = 48;
    text->shrinkToFit = true;
    text->minFontSize = 16;
    auto l = At1({600, 200});
    EXPECT_FALSE(l->fits);
    std::string joined;
    for (const auto& s : l->segments) {
        // Shrinking stops at minFontSize, and only there is the word broken.
        EXPECT_EQ(s.px, 16);
        EXPECT_LE(s.x + static_cast<float>(s.w), 600.5f);
        joined += s.text;
    }
    EXPECT_EQ(joined, word);
    // More than 1000 lines for 100000 letters means fewer than 100 letters to a line on average.
    EXPECT_GT(LineCount(*l), 1000);
}

TEST_F(TextRendererTest, AlignsLinesInTheRectangle) {
    text->text = "Hi";
    text->wrap = false;
    // The width passed is 0, which is harmless only because wrapping is off.
    const Vec2 size = tr().Measure(*text, 0);
    struct Case {
        HAlign h;
        VAlign v;
        float x, y;
    };
    // The space left over, 500 less the text's width and 300 less its height, goes after the text,
    // half to each side, or before it. A text 40 wide would start at 0, 230 or 460.
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 0, 0},
        {HAlign::Center, VAlign::Middle, (500 - size.x) / 2, (300 - size.y) / 2},
        {HAlign::Right, VAlign::Bottom, 500 - size.x, 300 - size.y},
    };
    for (const Case& c : cases) {
        text->hAlign = c.h;
        text->vAlign = c.v;
        auto l = At1({500, 300});
        ASSERT_EQ(l->segments.size(), 1u);
        EXPECT_NEAR(l->segments[0].x, c.x, 1);
        EXPECT_NEAR(l->segments[0].y, c.y, 1);
    }
}

TEST_F(TextRendererTest, RichTextRunsKeepTheirSizeAndColourOnOneBaseline) {
    text->text = "<size=72>Big</size> small <color=#FF0000>red</color>";
    text->fontSize = 36;
    text->wrap = false;
    auto l = At1({1000, 200});
    // One segment for each run of one style: the middle one keeps the spaces on both its sides, so
    // the runs can be set end to end.
    ASSERT_EQ(l->segments.size(), 3u);
    const auto& big = l->segments[0];
    const auto& small = l->segments[1];
    const auto& red = l->segments[2];
    EXPECT_EQ(big.px, 72);
    EXPECT_EQ(small.px, 36);
    EXPECT_EQ(red.text, "red");
    EXPECT_EQ(red.color, (Color{1, 0, 0, 1}));
    // Below, 0.77 is taken as the share of a box above its baseline: boxes 80 and 40 high have it
    // 61.6 and 30.8 under their tops. It is only near the truth, hence the tolerance of 3.
    EXPECT_LT(big.y, small.y);  // the larger glyphs reach higher...
    // ...and the bottoms of the boxes sit near one baseline (the descent differs by size).
    EXPECT_NEAR(big.y + static_cast<float>(big.h) * 0.77f, small.y + static_cast<float>(small.h) * 0.77f, 3);
    // Each run starts where the one before it ends, with no gap and no overlap.
    EXPECT_NEAR(small.x, big.x + static_cast<float>(big.w), 0.5f);
    EXPECT_NEAR(red.x, small.x + static_cast<float>(small.w), 0.5f);
}

TEST_F(TextRendererTest, ShrinkToFitScalesDownToTheMinimumSize) {
    text->text = "A rather long caption for a button";
    text->fontSize = 48;
    text->wrap = false;
    text->shrinkToFit = true;
    text->minFontSize = 16;
    auto l = At1({400, 100});
    EXPECT_LT(l->scale, 1);
    EXPECT_LE(l->width, 400.5f);
    EXPECT_TRUE(l->fits);
    // From 48 the size may go down to 16, a third, and no further.
    for (const auto& s : l->segments) EXPECT_GE(s.px, 16);

    // At 40 wide even the smallest size is too wide: the text stays at 16 and is reported as not
    // fitting.
    auto tiny = At1({40, 100});
    EXPECT_FALSE(tiny->fits);
    for (const auto& s : tiny->segments) EXPECT_EQ(s.px, 16);

    text->text = "Fits";
    // Shrinking never enlarges: a short text keeps its own size however much room is left.
    EXPECT_EQ(At1({400, 100})->scale, 1);
}

TEST_F(TextRendererTest, OddTextIsSanitisedAndVeryLongLinesAreCut) {
    text->text = std::string("ok\xFF\xC3\0\x01<size=1e30>x</size><size=-5>y</size>", 29);
    auto l = At1({1000, 200});
    std::string all;
    for (const auto& s : l->segments) {
        all += s.text;
        // Segments hold text already sanitised, so doing it again changes nothing.
        EXPECT_EQ(SanitizeTextForFont(s.text), s.text);
        EXPECT_GE(s.px, 1);
        // Whatever size a tag asks for, here 1e30, the pixel size stays between 1 and kMaxFontPx.
        EXPECT_LE(s.px, TextRenderer::kMaxFontPx);
    }
    // EF BF BD is U+FFFD in UTF-8, the replacement character: the invalid byte after "ok" is
    // replaced, not dropped.
    EXPECT_NE(all.find("ok\xEF\xBF\xBD"), std::string::npos);

    text->text = std::string(3000, 'W');
    text->wrap = false;
    text->fontSize = 48;
    l = At1({100, 100});
    // Wrapping is off, so these segments are pieces of a single line, cut so that each one's
    // texture stays within kMaxLineWidthPx.
    ASSERT_GT(l->segments.size(), 1u);
    for (const auto& s : l->segments) {
        EXPECT_LE(s.w, TextRenderer::kMaxLineWidthPx);
        EXPECT_NE(tr().Texture(s, 0).texture, nullptr);
    }
    // A size that is not a number gives an empty layout, not a null one, and logs no error.
    text->fontSize = NAN;
    EXPECT_TRUE(At1({100, 100})->segments.empty());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Rendered lines are let go of only at the start of a frame, least recently drawn first, and never
// those the frame before drew: every texture handed out in a frame stays valid through it.
TEST_F(TextRendererTest, TheLinesBudgetHoldsBetweenFramesAndNeverTakesWhatIsOnScreen) {
    TextRenderer small(ctx->renderer(), FileResources(content.root()), log, 1);  // room for no line at all
    // Returns a copy of the segment, so it outlives its layout and the next change of the shared
    // text. An empty layout makes at() throw, which fails the test.
    auto segment = [&](const std::string& words) {
        text->text = words;
        auto l = small.LayoutFor(*text, {400, 100}, 1);
        return l->segments.at(0);
    };
    const TextRenderer::Segment coins = segment("Coins"), gems = segment("Gems"), chest = segment("Chest");
    small.BeginFrame();
    const SDL_Texture* first = small.Texture(coins, 0).texture;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(small.Texture(gems, 0).texture, nullptr);
    EXPECT_EQ(small.Texture(coins, 0).texture, first);  // the same frame: kept, over the budget or not
    EXPECT_EQ(small.lineTextureCount(), 2u);
    small.BeginFrame();
    EXPECT_EQ(small.lineTextureCount(), 2u);  // both were drawn in the frame before
    // This frame draws "Gems" and "Chest" but not "Coins", so three textures are held until the
    // next BeginFrame, which may take only "Coins".
    EXPECT_NE(small.Texture(gems, 0).texture, nullptr);
    EXPECT_NE(small.Texture(chest, 0).texture, nullptr);
    small.BeginFrame();
    EXPECT_EQ(small.lineTextureCount(), 2u);  // "Coins" was not drawn last frame: it went
    // Only the change in this counter matters: it tells a texture that was kept from one made
    // anew, which the pointer alone would not prove.
    const int rendered = small.linesRendered();
    EXPECT_NE(small.Texture(gems, 0).texture, nullptr);
    EXPECT_EQ(small.linesRendered(), rendered);  // "Gems" was still there
    EXPECT_NE(small.Texture(coins, 0).texture, nullptr);
    EXPECT_EQ(small.linesRendered(), rendered + 1);  // "Coins" had to be rendered again

    EXPECT_EQ(tr().lineBudget(), TextRenderer::kMinLineBytes);  // a 64x64 output: the floor
}

TEST_F(TextRendererTest, LinesAreRenderedOnceAndOutlinedSeparately) {
    text->text = "Coins";
    auto l = At1({400, 100});
    ASSERT_EQ(l->segments.size(), 1u);
    const auto fill = tr().Texture(l->segments[0], 0);
    ASSERT_NE(fill.texture, nullptr);
    EXPECT_EQ(tr().Texture(l->segments[0], 0).texture, fill.texture);
    EXPECT_EQ(tr().linesRendered(), 1);
    const auto outline = tr().Texture(l->segments[0], 3);
    ASSERT_NE(outline.texture, nullptr);
    EXPECT_NE(outline.texture, fill.texture);
    // An outline of 3 reaches out on both sides: 2 * 3 = 6 more in width and in height.
    EXPECT_EQ(outline.w, fill.w + 6);
    EXPECT_EQ(outline.h, fill.h + 6);
    // Spaces alone still make a segment, and so a width, but no texture: callers must expect a
    // null one. 200 is the middle of the label, which the caret of an empty centred line would not
    // pass.
    text->text = "   ";
    auto spaces = At1({400, 100});
    ASSERT_EQ(spaces->segments.size(), 1u);
    EXPECT_EQ(tr().Texture(spaces->segments[0], 0).texture, nullptr);  // nothing to draw
    EXPECT_GT(spaces->caret.x, 200);                                   // but the caret goes after them
}

TEST_F(TextRendererTest, ANewScaleIsLaidOutOnceItHoldsForTwoFrames) {
    text->text = "Pop";
    tr().BeginFrame();
    // Nothing is cached for this text yet, so its first layout is made at once, whatever the
    // scale.
    auto first = tr().LayoutFor(*text, {400, 100}, 1);
    EXPECT_EQ(first->pxPerUnit, 1);
    // A different scale in each frame, as in a pop-in: none is asked for twice running, so the
    // layout at scale 1 is handed out again, the very same object.
    for (float s : {0.5f, 0.6f, 0.7f}) {
        tr().BeginFrame();
        EXPECT_EQ(tr().LayoutFor(*text, {400, 100}, s), first);
    }
    tr().BeginFrame();
    EXPECT_EQ(tr().LayoutFor(*text, {400, 100}, 0.8f), first);
    tr().BeginFrame();
    auto settled = tr().LayoutFor(*text, {400, 100}, 0.8f);  // asked two frames in a row: made
    EXPECT_EQ(settled->pxPerUnit, 0.8f);
    EXPECT_EQ(tr().LayoutFor(*text, {400, 100}, 1), first);  // both sizes stay cached

    // The test still holds both earlier layouts, so a new one cannot turn up at the same address
    // and pass for an old one.
    text->text = "Other";  // another text never borrows this one's layout
    EXPECT_NE(tr().LayoutFor(*text, {400, 100}, 0.8f), settled);
}

TEST(TextRendererFontsTest, MissingFontsAreReportedAndDrawNothing) {
    std::string why;
    if (!OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
    CaptureLog log;
    TempContent content;
    auto ctx = MakeOffscreen(content.root(), 64, 64, log);
    ASSERT_NE(ctx, nullptr);
    Scene scene;
    Text* text = scene.Create("t")->Add<Text>();
    text->text = "Bold";
    text->bold = true;
    {
        // The face is removed after the context was made; only renderers built from here on read
        // the changed folder.
        fs::remove(content.root() / "fonts" / "DejaVuSans-Bold.ttf");
        TextRenderer onlyRegular(ctx->renderer(), FileResources(content.root()), log);
        EXPECT_TRUE(log.Contains("DejaVu Sans stands in"));
        EXPECT_EQ(onlyRegular.LayoutFor(*text, {400, 100}, 1)->segments.size(), 1u);
    }
    {
        // A damaged face (garbage, or the real file cut short) is not used: the other stands in.
        const std::string regular = ReadAll(content.root() / "fonts" / "DejaVuSans.ttf");
        // The first has nothing of a font in it; the second begins as a real font does, but what
        // should follow its first 4096 bytes is gone.
        for (const std::string& damaged : {std::string(5000, 'x'), regular.substr(0, 4096)}) {
            // Cleared on each pass, or the "stands in" message from the pass before would satisfy
            // the check.
            log.Clear();
            // The stream is a temporary, closed at the end of this statement, so the whole file is
            // written before the renderer reads it.
            std::ofstream(content.root() / "fonts" / "DejaVuSans-Bold.ttf", std::ios::binary) << damaged;
            TextRenderer patched(ctx->renderer(), FileResources(content.root()), log);
            EXPECT_TRUE(log.Contains("DejaVuSans-Bold.ttf: damaged")) << testing::PrintToString(log.Errors());
            EXPECT_TRUE(log.Contains("DejaVu Sans stands in"));
            const auto l = patched.LayoutFor(*text, {400, 100}, 1);
            ASSERT_EQ(l->segments.size(), 1u);
            EXPECT_NE(patched.Texture(l->segments[0], 0).texture, nullptr);
        }
    }
    {
        log.Clear();
        // An empty list passed explicitly keeps the machine's own fonts from stepping in, as they
        // would by default.
        const TextRenderer::InstalledFonts noneInstalled;
        TextRenderer none(ctx->renderer(), FileResources(content.root() / "nowhere"), log,
                          TextRenderer::kBudgetFromOutput, &noneInstalled);
        EXPECT_FALSE(none.available());
        EXPECT_TRUE(log.Contains("no text is drawn"));
        // Without any font the layout is still an object that can be read, just with no segments.
        EXPECT_TRUE(none.LayoutFor(*text, {400, 100}, 1)->segments.empty());
        EXPECT_EQ(none.Measure(*text, 400), (Vec2{0, 0}));
    }
}

// With both of the game's own faces damaged or missing, an installed font draws the text, and the log
// says which: the first of the candidates that can be used.
TEST(TextRendererFontsTest, AnInstalledFontStandsInWhenTheGamesOwnCannotBeUsed) {
    std::string why;
    if (!OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
    CaptureLog log;
    TempContent content;
    auto ctx = MakeOffscreen(content.root(), 64, 64, log);
    ASSERT_NE(ctx, nullptr);
    const fs::path fonts = content.root() / "fonts";
    const fs::path spare = content.root() / "spare.ttf";
    // The good copy must be taken before the next line overwrites the face it comes from.
    fs::copy_file(fonts / "DejaVuSans.ttf", spare);
    std::ofstream(fonts / "DejaVuSans.ttf", std::ios::binary | std::ios::trunc) << std::string(5000, 'x');
    fs::remove(fonts / "DejaVuSans-Bold.ttf");
    Scene scene;
    Text* text = scene.Create("t")->Add<Text>();
    text->text = "Ann";
    text->bold = true;
    auto drawsText = [&](TextRenderer& tr) {
        const auto l = tr.LayoutFor(*text, {400, 100}, 1);
        return l->segments.size() == 1u && tr.Texture(l->segments[0], 0).texture != nullptr;
    };
    {
        // The first candidate does not exist and the second is the damaged face, so both must be
        // passed over to reach the spare. The other list is empty, and the spare serves for both
        // faces.
        const TextRenderer::InstalledFonts installed{
            {content.root() / "missing.ttf", fonts / "DejaVuSans.ttf", spare}, {}};
        TextRenderer tr(ctx->renderer(), FileResources(content.root()), log, TextRenderer::kBudgetFromOutput,
                        &installed);
        EXPECT_TRUE(tr.available());
        EXPECT_TRUE(log.Contains("cannot be used; drawing with the installed " + spare.string() +
                                 " (for both faces)"))
            << testing::PrintToString(log.Errors());
        EXPECT_TRUE(drawsText(tr));
    }
    {
        // What this system has installed (fontconfig's sans-serif, or the usual paths).
        log.Clear();
        // No list is passed here, so the renderer looks for installed fonts itself, and the result
        // depends on the machine.
        TextRenderer tr(ctx->renderer(), FileResources(content.root()), log);
        EXPECT_TRUE(tr.available()) << "the build machine has fonts-dejavu-core installed";
        EXPECT_TRUE(log.Contains("drawing with the installed")) << testing::PrintToString(log.Errors());
        EXPECT_TRUE(drawsText(tr));
    }
}

}  // namespace
}  // namespace vx
