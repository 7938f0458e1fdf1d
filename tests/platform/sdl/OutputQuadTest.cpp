#include <gtest/gtest.h>

#include "platform/sdl/OutputQuad.h"

namespace vx {
namespace {

OutputQuad Upright(float left, float top, float w, float h) {
    OutputQuad q;
    q.cx = left + w * 0.5f;
    q.cy = top + h * 0.5f;
    q.w = w;
    q.h = h;
    return q;
}

// The pixels an upright copy covers, whichever renderer draws it.
TEST(PlaceUpright, AtItsOwnSizeAPictureGoesPixelForPixelOnItsRoundedCornerOtherwiseOverTheCentresItCovers) {
    struct Case {
        float left, top, w, h;
        int sourceW, sourceH;
        UprightPixels want;
    } cases[] = {
        // Made at the size rounded up (as sprites are): pixel for pixel, even where the fraction would
        // have cut a pixel off its right or bottom.
        {10.4f, 20.6f, 100.3f, 50.2f, 101, 51, {10, 21, 101, 51, true}},
        {10.5f, 20.5f, 100.9f, 49.1f, 101, 50, {11, 21, 101, 50, true}},
        {-3.7f, 0, 8, 8, 8, 8, {-4, 0, 8, 8, true}},
        // Made at another size (a near size standing in while its own is made): stretched over the
        // pixels whose centres it covers, 10.4 to 110.7 and 20.6 to 70.8.
        {10.4f, 20.6f, 100.3f, 50.2f, 200, 100, {10, 21, 101, 50, false}},
        // Thinner than a pixel between two centres: nothing.
        {10.6f, 5, 0.3f, 40, 4, 40, {11, 5, 0, 40, false}},
        {10, 5, 40, 40, 0, 0, {10, 5, 40, 40, false}},  // no source size known: stretched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.w << "x" << c.h << " from "
                                        << c.sourceW << "x" << c.sourceH);
        const UprightPixels got = PlaceUpright(Upright(c.left, c.top, c.w, c.h), c.sourceW, c.sourceH);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.w, c.want.w);
        EXPECT_EQ(got.h, c.want.h);
        EXPECT_EQ(got.pixelForPixel, c.want.pixelForPixel);
    }
}

}  // namespace
}  // namespace vx
