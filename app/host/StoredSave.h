#pragma once
// Reads the save record out of a player's store file (a SQLite file with the table kv(key, value)),
// read-only: the file is never written, moved aside or repaired, even when it is damaged, and a game
// that has it open is not disturbed.
#include <filesystem>
#include <string>

class StoredSave {
public:
    // The text under the key "Save"; false with a message when the file cannot be read, is not a
    // store, or holds no record.
    static bool Read(const std::filesystem::path& storeFile, std::string& saveText, std::string& error);
};
