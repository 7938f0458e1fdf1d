// The automation script reader: any bytes are either refused with a message naming a line, or split
// into commands whose words are well-formed UTF-8 without control characters (a tab, allowed between
// words, may stay inside typed text).
#include "app/script/Script.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<vxapp::ScriptCommand> commands;
    std::string error;
    if (!vxapp::ParseScript(text, commands, error)) {
        FUZZ_CHECK(commands.empty());
        FUZZ_CHECK(error.find("line ") != std::string::npos);
        FUZZ_CHECK(vx::utf8::IsValid(error));
        return 0;
    }
    FUZZ_CHECK(error.empty());
    int previousLine = 0;
    for (const vxapp::ScriptCommand& c : commands) {
        FUZZ_CHECK(c.line > previousLine);
        previousLine = c.line;
        FUZZ_CHECK(!c.verb.empty());
        for (const std::string& word : c.args) {
            FUZZ_CHECK(vx::utf8::IsValid(word));
            for (const char ch : word)
                FUZZ_CHECK((static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') && ch != 0x7F);
        }
    }
    return 0;
}
