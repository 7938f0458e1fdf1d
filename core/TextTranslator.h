#pragma once
// Puts translated texts into the Text on its own object. From its first frame the Text shows the
// translation of `key` (an empty key keeps the authored text); the Translate operations set other
// texts in fixed formats. None of them changes `key`. Without a Text on the object it logs once and
// does nothing.
#include <string>

#include "platform/scene/Component.h"

namespace vx {
class Text;
}

class TextTranslator : public vx::Component {
public:
    std::string key;

    // The translation of _key.
    void Translate(const std::string& _key);
    // _key itself, untranslated, when doNotTranslate is true; otherwise the text is left as it is.
    void Translate(const std::string& _key, bool doNotTranslate);
    // "<translation> <value>".
    void Translate(const std::string& _key, int value);
    // "<size=size1><color=color1>translation</color></size> <size=size2><color=color2>text2</color></size>";
    // only _key is translated.
    void Translate(int size1, const std::string& color1, const std::string& _key, int size2,
                   const std::string& color2, const std::string& text2);
    // "<translation of rarity>: <text_skirmersCount> <translation of skirmers>".
    void Translate(const std::string& rarity, const std::string& text_skirmersCount,
                   const std::string& skirmers);

protected:
    void Awake() override;
    void Start() override;

private:
    vx::Text* Target();
    void Show(const std::string& text);
    bool warnedNoText_ = false;
    std::string shownAtWake_;  // the key translated when the object woke
};
