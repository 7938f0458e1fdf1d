// The save record as read from the store: any text reads without a fault, and what was read writes
// back to a text that reads as the same record (so a load and a save never drift).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/SaveRecordJson.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    save fallback;
    fallback.PlayerName_Data = "Pip";
    fallback.coins_Data = 250;
    fallback.SkirmersList_Data.resize(3);
    fallback.btnSettings_Data.resize(2);
    fallback.btnBonusShop_Data.resize(3);
    const SaveRecordJson::ReadResult first = SaveRecordJson::Read(text, fallback);
    const std::string written = SaveRecordJson::Write(first.record);
    const SaveRecordJson::ReadResult again = SaveRecordJson::Read(written, fallback);
    FUZZ_CHECK(again.readable);
    FUZZ_CHECK(again.notes.empty());
    FUZZ_CHECK(again.record == first.record);
    FUZZ_CHECK(SaveRecordJson::Write(again.record) == written);
    return 0;
}
