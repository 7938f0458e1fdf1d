// An opening in progress as kept in the store: any text reads without a fault, and a record that reads
// writes back to a text that reads as the same record.
#include <cstdint>
#include <string>
#include <string_view>

#include "boxes/BoxOpeningRecord.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    BoxOpeningRecord record;
    std::string error;
    if (!BoxOpeningRecord::FromJson(text, record, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const std::string written = record.ToJson();
    BoxOpeningRecord again;
    FUZZ_CHECK(BoxOpeningRecord::FromJson(written, again, error));
    FUZZ_CHECK(again.ToJson() == written);
    return 0;
}
