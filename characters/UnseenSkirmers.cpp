/*
 * Keeps a set of catalogue indices as comma-separated text under one key. Read fetches the text
 * and Parse makes it a set; Add reads the set, inserts one index and hands Format's text to Write,
 * which replaces the whole value. Read and Clear look at the value SaveGame has pending as well as
 * at the stored one, so a change made through SaveGame counts before it reaches the store.
 */
#include "characters/UnseenSkirmers.h"

#include <charconv>

#include "core/GameLog.h"
#include "core/SaveGame.h"
#include "core/StoreKeys.h"
#include "platform/services/Services.h"

std::set<int> UnseenSkirmers::Parse(const std::string& text, int catalogueSize, std::string* problem) {
    std::set<int> out;
    std::string skipped;
    size_t at = 0;
    // With <= an empty text, or the end after a last comma, still gives one empty entry, which
    // passes without a report; in "3,,7" the empty entry has a comma behind it and is reported.
    while (at <= text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(at, end - at);
        int value = -1;
        const char* first = entry.data();
        const char* last = first + entry.size();
        const auto [stop, ec] = std::from_chars(first, last, value);
        // stop == last refuses a number with anything behind it: for "7x" from_chars reads 7 but
        // stops at the x.
        if (!entry.empty() && ec == std::errc() && stop == last && value >= 0 && value < catalogueSize)
            out.insert(value);
        else if (!entry.empty() || end < text.size())
            skipped += (skipped.empty() ? "" : ", ") + vx::QuoteForLog(entry);
        at = end + 1;
    }
    if (problem) *problem = skipped.empty() ? "" : "left out " + skipped;
    return out;
}

std::string UnseenSkirmers::Format(const std::set<int>& indices) {
    std::string out;
    for (int k : indices) out += (out.empty() ? "" : ",") + std::to_string(k);
    return out;
}

std::set<int> UnseenSkirmers::Read(int catalogueSize) {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) return {};
    const std::string* pending = SaveGame::PendingBeside(storekeys::kUnseenSkirmers);
    const std::string text = pending ? *pending : store->GetString(storekeys::kUnseenSkirmers);
    std::string problem;
    std::set<int> out = Parse(text, catalogueSize, &problem);
    if (!problem.empty())
        GameLogError(std::string("UnseenSkirmers: the stored ") + storekeys::kUnseenSkirmers +
                     " is damaged; " + problem + " (not skirmers of the catalogue)");
    return out;
}

void UnseenSkirmers::Add(int index, int catalogueSize) {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) {
        GameLogError("UnseenSkirmers: no store; the new skirmer gets no \"new\" mark");
        return;
    }
    std::set<int> indices = Read(catalogueSize);
    if (index >= 0 && index < catalogueSize) indices.insert(index);
    // The whole value is rewritten from what Parse kept, so damaged entries disappear from it
    // here.
    Write(Format(indices));
}

void UnseenSkirmers::Clear() {
    vx::KeyValueStore* store = vx::Svc().store;
    const std::string* pending = SaveGame::PendingBeside(storekeys::kUnseenSkirmers);
    const bool stored = store && !store->GetString(storekeys::kUnseenSkirmers).empty();
    // Nothing is written when both values are already empty.
    if (stored || (pending && !pending->empty())) Write("");
}

// With the save controller, beside the record (won with it, in one transaction); without one, at once.
void UnseenSkirmers::Write(const std::string& text) {
    if (SaveGame::SSaveGame) {
        SaveGame::WriteBeside(storekeys::kUnseenSkirmers, text);
        return;
    }
    if (vx::KeyValueStore* store = vx::Svc().store) store->SetString(storekeys::kUnseenSkirmers, text);
}
