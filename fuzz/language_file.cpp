// The language file reader: any bytes give a table of well-formed UTF-8 keys and texts.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/GameMultiLang.h"
#include "fuzz/FuzzCheck.h"
#include "platform/text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> table;
    GameMultiLang::ParseLanguageFile(text, "Languages/fuzz", table);
    for (const auto& [key, value] : table) {
        FUZZ_CHECK(vx::utf8::IsValid(key));
        FUZZ_CHECK(vx::utf8::IsValid(value));
        FUZZ_CHECK(key.find('\n') == std::string::npos);
    }
    return 0;
}
