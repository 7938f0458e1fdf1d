#include "core/TextTranslator.h"

#include "core/GameLog.h"
#include "core/GameMultiLang.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

vx::Text* TextTranslator::Target() {
    vx::Text* text = gameObject() ? gameObject()->Get<vx::Text>() : nullptr;
    if (!text && !warnedNoText_) {
        warnedNoText_ = true;
        GameLogError("TextTranslator on " + (gameObject() ? gameObject()->Path() : std::string("?")) +
                     ": the object has no Text; nothing is shown");
    }
    return text;
}

void TextTranslator::Show(const std::string& text) {
    if (vx::Text* target = Target()) target->text = text;
}

// A caption is translated as soon as its object wakes, so a screen switched on in the middle of a frame
// is never drawn with its keys before its first frame; Start translates again (the key may have been
// set after waking), without logging a missing key a second time.
void TextTranslator::Awake() {
    if (key.empty() || !Target()) return;
    Show(GameMultiLang::GetTraduction(key));
    shownAtWake_ = key;
}

void TextTranslator::Start() {
    if (key.empty()) return;
    if (!Target()) return;
    if (key == shownAtWake_) {
        auto it = GameMultiLang::Fields.find(key);
        Show(it != GameMultiLang::Fields.end() ? it->second : key);
        return;
    }
    Show(GameMultiLang::GetTraduction(key));
}

void TextTranslator::Translate(const std::string& _key) {
    if (Target()) Show(GameMultiLang::GetTraduction(_key));
}

void TextTranslator::Translate(const std::string& _key, bool doNotTranslate) {
    if (doNotTranslate) Show(_key);
}

void TextTranslator::Translate(const std::string& _key, int value) {
    if (Target()) Show(GameMultiLang::GetTraduction(_key) + " " + std::to_string(value));
}

void TextTranslator::Translate(int size1, const std::string& color1, const std::string& _key, int size2,
                               const std::string& color2, const std::string& text2) {
    if (!Target()) return;
    Show("<size=" + std::to_string(size1) + "><color=" + color1 + ">" + GameMultiLang::GetTraduction(_key) +
         "</color></size> <size=" + std::to_string(size2) + "><color=" + color2 + ">" + text2 +
         "</color></size>");
}

void TextTranslator::Translate(const std::string& rarity, const std::string& text_skirmersCount,
                               const std::string& skirmers) {
    if (!Target()) return;
    Show(GameMultiLang::GetTraduction(rarity) + ": " + text_skirmersCount + " " +
         GameMultiLang::GetTraduction(skirmers));
}
