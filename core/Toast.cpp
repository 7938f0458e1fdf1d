#include "core/Toast.h"

#include "core/GameMultiLang.h"
#include "core/TextTranslator.h"
#include "core/Wiring.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

std::function<void()> Toast::popSound;

vx::Text* Toast::Label() const {
    return _messageText ? _messageText->gameObject()->Get<vx::Text>() : nullptr;
}

// Both are looked up at each use rather than kept, so a message popped before the toast woke (by a
// creation step earlier in the tree) still shows.
void Toast::Awake() {
    CheckWiring(*this, "Toast",
                {{Label(), "message text (a TextTranslator beside a Text)"},
                 {gameObject()->Get<vx::Animator>(), "Animator on its object"}});
}

void Toast::Pop(const std::string& text) {
    Pop(text, {});
}

void Toast::Pop(const std::string& key, std::initializer_list<std::string> args) {
    if (popSound) popSound();
    if (vx::Text* label = Label()) {
        std::string text = GameMultiLang::GetTraduction(key);
        std::size_t i = 0;
        for (const std::string& arg : args) {
            const std::string mark = "{" + std::to_string(i++) + "}";
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arg.size()))
                text.replace(at, mark.size(), arg);
        }
        label->text = text;
    }
    if (auto* animator = gameObject()->Get<vx::Animator>()) animator->SetTrigger("Pop");
}
