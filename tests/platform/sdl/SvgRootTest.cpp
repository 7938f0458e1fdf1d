/*
 * Checks two functions that work on the opening tag of an SVG held as text: SvgIntrinsicSize reads
 * a size from it, and SvgWithRootSize returns a new text with another size, both giving an empty
 * optional when they cannot. Expected outputs are compared as whole strings, so the order and
 * spacing of the attributes matter too. The resized text is also fed back to the size reader,
 * which ties the two together.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sdl/SvgRoot.h"

namespace vx {
namespace {

TEST(SvgRootTest, IntrinsicSizeComesFromWidthAndHeightElseTheViewBox) {
    struct Case {
        const char* svg;
        std::optional<Vec2> size;
    };
    const Case cases[] = {
        {R"(<svg width="480" height="160" viewBox="0 0 48 16"></svg>)", Vec2{480, 160}},
        {R"(<svg width="20px" height='10px'/>)", Vec2{20, 10}},
        {R"(<svg viewBox="0,0,300,150"></svg>)", Vec2{300, 150}},
        {R"(<svg width="50%" height="50%" viewBox="0 0 64 32"></svg>)", Vec2{64, 32}},
        {"<?xml version=\"1.0\"?>\n<!-- a comment with <svg width=\"1\" height=\"1\"> in it -->\n"
         "<svg width=\"8\" height=\"4\"></svg>",
         Vec2{8, 4}},
        {R"(<svg></svg>)", std::nullopt},
        {R"(<svg width="0" height="10"></svg>)", std::nullopt},
        {R"(<html><svg width="8" height="8"></svg></html>)", std::nullopt},  // the root is not an svg
        {R"(<svgx width="8" height="8"></svgx>)", std::nullopt},
        {R"(<svg width="8" height="8)", std::nullopt},  // the tag never ends
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        std::optional<Vec2> got = SvgIntrinsicSize(c.svg);
        ASSERT_EQ(got.has_value(), c.size.has_value());
        // When both are empty there is no value to read, and the check above has already passed.
        if (got) {
            EXPECT_EQ(*got, *c.size);
        }
    }
}

TEST(SvgRootTest, ResizingSetsTheRootSizeAndStretchesTheViewBox) {
    const std::string svg =
        "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"100\" "
        "height=\"50\" viewBox=\"0 0 100 50\" preserveAspectRatio=\"xMidYMid\"><rect width=\"100\" "
        "height=\"50\"/></svg>";
    std::optional<std::string> out = SvgWithRootSize(svg, 300, 20);
    ASSERT_TRUE(out);
    // The old ratio setting gives way to "none", so a 100 by 50 picture fills 300 by 20 without
    // keeping its shape. The rect keeps its own width and height: the change stops at the root
    // tag.
    EXPECT_EQ(
        *out,
        "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 100 "
        "50\" "
        "width=\"300\" height=\"20\" preserveAspectRatio=\"none\"><rect width=\"100\" height=\"50\"/></svg>");
    EXPECT_EQ(SvgIntrinsicSize(*out), (Vec2{300, 20}));
}

TEST(SvgRootTest, ARootWithoutViewBoxGetsOneFromItsSize) {
    std::optional<std::string> out = SvgWithRootSize(R"(<svg width="64px" height="32"/>)", 16, 8);
    ASSERT_TRUE(out);
    // The old size, 64 by 32 with the px unit dropped, becomes the viewBox, so the drawing keeps
    // its coordinates while the root shrinks to 16 by 8.
    EXPECT_EQ(*out, R"(<svg width="16" height="8" preserveAspectRatio="none" viewBox="0 0 64 32"/>)");
}

TEST(SvgRootTest, RootsThatCannotBeResizedAreLeftAlone) {
    for (const char* svg :
         {R"(<svg width="50%" height="50%"></svg>)", R"(<svg></svg>)", R"(<svg viewBox="0 0 0 10">)",
          R"(<svg width=8 height=8></svg>)", R"(<rect/>)", R"(<svg width="8" height="8")"}) {
        SCOPED_TRACE(svg);
        EXPECT_FALSE(SvgWithRootSize(svg, 10, 10));
    }
    // This root can be resized; it is the target width of zero that is refused.
    EXPECT_FALSE(SvgWithRootSize(R"(<svg width="8" height="8"/>)", 0, 10));
}

}  // namespace
}  // namespace vx
