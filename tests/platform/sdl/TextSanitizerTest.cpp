#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/TextSanitizer.h"

namespace vx {
namespace {

const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

TEST(TextSanitizerTest, BadBytesBecomeReplacementCharactersAndControlsGo) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Hello", "Hello"},
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Russian
        {"\xF0\x9F\x8E\x81 box", "\xF0\x9F\x8E\x81 box"},      // four bytes
        {"a\xFF"
         "b",
         "a" + kBad + "b"},         // never valid
        {"\x80\x80", kBad + kBad},  // stray continuations
        {"ab\xC3", "ab" + kBad},    // cut short at the end
        {"\xE2\x82"
         "x",
         kBad + "x"},                                     // cut short in the middle: one for both
        {"\xC0\xAF", kBad + kBad},                        // overlong '/'
        {"\xE0\x80\xAF", kBad + kBad + kBad},             // overlong, three bytes
        {"\xED\xA0\x80", kBad + kBad + kBad},             // a surrogate
        {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},  // above U+10FFFF
        {std::string("a\0b", 3), "ab"},                   // NUL would end the string
        {"one\ttwo\r\nthree\x7F\x01", "one two\nthree"},
        {"\xC2\x85x", "x"},  // a C1 control
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(SanitizeTextForFont(c.in), c.out);
    }
}

}  // namespace
}  // namespace vx
