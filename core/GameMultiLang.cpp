#include "core/GameMultiLang.h"

#include <cstdint>
#include <optional>

#include "core/GameLog.h"
#include "platform/services/Services.h"

std::map<std::string, std::string> GameMultiLang::Fields;

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) return 1;
    size_t len = 0;
    uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (text.size() - i < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// True when the line is valid UTF-8 without NUL bytes (which would cut the text short on screen).
bool IsCleanUtf8(std::string_view line) {
    for (size_t i = 0; i < line.size();) {
        if (line[i] == '\0') return false;
        const size_t n = Utf8SequenceLength(line, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Every backslash followed by n becomes a line feed.
std::string UnescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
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
    while (start <= text.size()) {
        ++lineNumber;
        const size_t lf = text.find('\n', start);
        const size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(start, end - start);
        // CR LF is one break: the CR right before the LF goes with it.
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = lf == std::string_view::npos ? text.size() + 1 : lf + 1;

        if (!reportedBadBytes && !IsCleanUtf8(line)) {
            reportedBadBytes = true;
            GameLogError(fileName + " line " + std::to_string(lineNumber) +
                         ": not valid UTF-8 text (or a NUL byte); kept as it is");
        }
        const size_t eq = line.find('=');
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
    } else if (store->HasKey("Save")) {
        // Not the first run: the language chosen then (or by the selector since) stays.
        defaultLang = store->GetString("_language", "");
    } else {
        const std::string device = vx::Svc().device ? vx::Svc().device->UiLanguage() : std::string();
        const Choice choice = ChoiceForDevice(device);
        store->SetInt("_language_index", choice.index);
        store->SetString("_language", choice.language);
        store->SetString("langReference", choice.reference);
    }
    LoadLanguage();
}

void GameMultiLang::LoadLanguage() {
    Fields.clear();
    vx::KeyValueStore* store = vx::Svc().store;
    std::string code = defaultLang;
    if (store) {
        code = store->GetString("_language", defaultLang);
        if (store->GetInt("_language_index", -1) == -1) store->SetInt("_language_index", 0);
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
    auto it = Fields.find(key);
    if (it != Fields.end()) return it->second;
    GameLogError("There is no key with name: [" + key + "] in your text files");
    return key;
}
