/*
 * Turns a key=value text into the one table that GetTraduction looks texts up in. On waking, the
 * component settles which language code applies, and LoadLanguage then empties the table and hands
 * the file's text to ParseLanguageFile. The table is static, so a lookup needs no instance, but
 * until something has filled it every lookup logs an error and returns its key. A file that cannot
 * be read leaves the table empty instead of keeping the previous language.
 */
#include "core/GameMultiLang.h"

#include <cstdint>
#include <optional>

#include "core/GameLog.h"
#include "core/StoreKeys.h"
#include "platform/services/Services.h"
#include "platform/text/Utf8.h"

std::map<std::string, std::string> GameMultiLang::Fields;

namespace {

// Every backslash followed by n becomes a line feed.
std::string UnescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test keeps a lone backslash at the very end from reading past the text; it is
        // copied as it is. The backslash itself has no escape: two backslashes and an n give one
        // backslash and a line feed.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

bool GameMultiLang::ParseLanguageFile(std::string_view text, const std::string& fileName,
                                      std::map<std::string, std::string>& table) {
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

    bool reportedBadBytes = false;
    size_t lineNumber = 0;
    size_t start = 0;
    // The bound is <= and the last line sets start to size + 1, which ends the loop. For "a=1"
    // that happens after one turn; "a=1" with a line feed takes a second turn on an empty line,
    // which holds no "=" and is skipped.
    while (start <= text.size()) {
        ++lineNumber;
        const size_t lf = text.find('\n', start);
        const size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(start, end - start);
        // CR LF is one break: the CR right before the LF goes with it.
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = lf == std::string_view::npos ? text.size() + 1 : lf + 1;

        // Ill-formed bytes read as U+FFFD here, as on screen, in the log and in a dump; a NUL byte is
        // kept but reported, since it would cut the text short on some screens.
        std::string cleaned;
        const bool wellFormed = vx::utf8::IsValid(line);
        if (!reportedBadBytes && (!wellFormed || line.find('\0') != std::string_view::npos)) {
            reportedBadBytes = true;
            GameLogError(
                fileName + " line " + std::to_string(lineNumber) +
                (wellFormed ? ": a NUL byte in the text" : ": not valid UTF-8; bad bytes read as U+FFFD"));
        }
        if (!wellFormed) {
            // The view taken on the next line points into cleaned, so cleaned has to outlive this
            // block, up to where the entry is stored.
            cleaned = vx::utf8::Sanitize(line);
            line = cleaned;
        }
        const size_t eq = line.find('=');
        // The test for "=" comes first because front() is only valid on a line that is not empty,
        // and a line with "=" in it never is.
        if (eq == std::string_view::npos || line.front() == '#') continue;

        std::string key(line.substr(0, eq));
        if (table.count(key) != 0) {
            GameLogError(fileName + " line " + std::to_string(lineNumber) + ": the key " +
                         vx::QuoteForLog(key) + " occurs a second time; the rest of the file is not read");
            return false;
        }
        table.emplace(std::move(key), UnescapeText(line.substr(eq + 1)));
    }
    return true;
}

// Codes are compared whole, so "ru" gives index 1 while "ru-RU" falls through to the last line.
// The index has to match the order of LangDropDown::myLangs, where 0 is "en" and 1 is "ru".
GameMultiLang::Choice GameMultiLang::ChoiceForDevice(const std::string& lang) {
    if (lang == "be" || lang == "ru" || lang == "uk") return {1, "ru", "sng"};
    if (lang == "en" || lang == "fr" || lang == "de" || lang == "it" || lang == "pt" || lang == "es")
        return {0, "en", "zarubej"};
    return {0, "en", "sng"};
}

void GameMultiLang::Awake() {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) {
        GameLogError("GameMultiLang: no store; the language cannot be chosen");
    } else if (store->HasKey(storekeys::kSave)) {
        // Not the first run: the language chosen then (or by the selector since) stays.
        defaultLang = store->GetString(storekeys::kLanguage, "");
    } else {
        const std::string device = vx::Svc().device ? vx::Svc().device->UiLanguage() : std::string();
        const Choice choice = ChoiceForDevice(device);
        // Kept in memory too: a store that refuses the writes must not leave the game without texts.
        defaultLang = choice.language;
        store->SetInt(storekeys::kLanguageIndex, choice.index);
        store->SetString(storekeys::kLanguage, choice.language);
        store->SetString(storekeys::kLanguageRegion, choice.reference);
    }
    LoadLanguage();
}

void GameMultiLang::LoadLanguage() {
    // Needed before each load: the parser stops at a key the table already holds, so without this
    // a second load would end at the first key it shares with the old language.
    Fields.clear();
    vx::KeyValueStore* store = vx::Svc().store;
    std::string code = defaultLang;
    if (store) {
        code = store->GetString(storekeys::kLanguage, defaultLang);
        if (store->GetInt(storekeys::kLanguageIndex, -1) == -1) store->SetInt(storekeys::kLanguageIndex, 0);
    }
    const std::string path = "Languages/" + code;
    std::optional<std::string> text;
    if (vx::Svc().resources) text = vx::Svc().resources->LoadText(path);
    if (!text) {
        GameLogError("GameMultiLang: the language file " + vx::QuoteForLog(path) +
                     " cannot be read; every text shows its key");
        return;
    }
    ParseLanguageFile(*text, path, Fields);
}

std::string GameMultiLang::GetTraduction(const std::string& key) {
    // find is used because operator[] would add an empty text for a missing key, and the next
    // lookup would then return that instead of the key.
    auto it = Fields.find(key);
    if (it != Fields.end()) return it->second;
    GameLogError("There is no key with name: [" + key + "] in your text files");
    return key;
}
