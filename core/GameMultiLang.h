#pragma once
// The language table and its loader. When the loader is created it chooses the language on a run
// without a save record (from the device language) and fills the table from the language file
// "Languages/<code>", a text of key=value lines:
//   - lines end with CR LF or LF; a lone CR is part of the line;
//   - a line is an entry when it holds "=" and does not begin with "#";
//   - the key is everything before the first "=", the text everything after it; nothing is trimmed;
//   - in the text (not the key) a backslash followed by n is a line break;
//   - a key may occur once: a second occurrence stops the loading there (what was read stays);
//   - a UTF-8 byte-order mark at the very start is skipped.
#include <map>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

class GameMultiLang : public vx::Component {
public:
    // Key to text in the current language, shared by the whole program.
    static std::map<std::string, std::string> Fields;
    // The language code read from the store when a save record exists; the fallback for "_language".
    std::string defaultLang;

    // Empties the table and fills it from the language file of the stored language.
    void LoadLanguage();
    // The text of a key; for a key the table lacks, an error line and the key itself.
    static std::string GetTraduction(const std::string& key);

    // Fills `table` from the text of a language file (`fileName` names it in the error lines).
    // Returns false when a duplicate key stopped the reading.
    static bool ParseLanguageFile(std::string_view text, const std::string& fileName,
                                  std::map<std::string, std::string>& table);
    // The start-up choice for a device language code ("ru", "de", "" ...): selector index, language
    // code and region tag.
    struct Choice {
        int index;
        const char* language;
        const char* reference;
    };
    static Choice ChoiceForDevice(const std::string& deviceLanguage);

protected:
    void Awake() override;
};
