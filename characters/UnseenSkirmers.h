#pragma once
// The skirmers won since the collection was last opened, kept under a store key of their own
// (storekeys::kUnseenSkirmers, never in the save record): their catalogue indices, comma-separated,
// e.g. "3,7,12". A win adds one; opening the collection shows them with a "new" mark and forgets them.
// The value is written beside the save record, in the same transaction (SaveGame::WriteBeside), so a
// won skirmer and its mark are stored together.
//
// A damaged value loses nothing it can still read: entries that are not indices of the catalogue are
// logged and left out, the rest kept.
#include <set>
#include <string>

class UnseenSkirmers {
public:
    // The indices in `text` below `catalogueSize`; `problem` (when given) names what was left out.
    static std::set<int> Parse(const std::string& text, int catalogueSize, std::string* problem = nullptr);
    static std::string Format(const std::set<int>& indices);

    // The stored set (empty without a store or a value); a damaged value is logged.
    static std::set<int> Read(int catalogueSize);
    // Adds one catalogue index to the stored set.
    static void Add(int index, int catalogueSize);
    // Forgets the stored set (an empty value).
    static void Clear();

private:
    static void Write(const std::string& text);
};
