/*
 * Writes the translation of `key` into the Text beside it once, on the first frame, so a later
 * change of `key` does not show.
 */
#include "core/StyledTextTranslator.h"

#include "core/GameLog.h"
#include "core/GameMultiLang.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

void StyledTextTranslator::Start() {
    vx::Text* text = gameObject()->Get<vx::Text>();
    if (!text) {
        GameLogError("StyledTextTranslator on " + gameObject()->Path() +
                     ": the object has no Text; nothing is shown");
        return;
    }
    text->text = GameMultiLang::GetTraduction(key);
}
