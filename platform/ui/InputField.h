#pragma once
// A one-line text input. Tapping it (or ActivateInputField) gives it the focus: typed text goes in at
// the caret, Backspace and Delete remove the character before or after it, Left, Right, Home and End
// move it, Return ends the edit. A "character" is what the player sees as one (platform/text/Utf8.h:
// a letter with its accent, a flag, a family emoji), so the caret never stops inside one and
// characterLimit counts them. Control characters are dropped and ill-formed UTF-8 reads as U+FFFD, as
// everywhere in the game.
//
// In this header: InputField, Dropdown.
#include <cstddef>
#include <string>

#include "platform/ui/Event.h"
#include "platform/ui/Text.h"

namespace vx {

class InputField : public Component {
public:
    InputField() { wantsFrameUpdate_ = true; }
    ~InputField() override;         // a field that goes away never stays the focused one
    int characterLimit = 0;         // 0: no limit
    Text* textComponent = nullptr;  // shows the text (rich text off)
    Text* placeholder = nullptr;    // shown while the text is empty
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);  // applies the limit and the filters; notifies on change
    bool isFocused() const { return focused_; }
    void ActivateInputField();  // focus (taking it from any other field)
    void DeactivateInputField();
    void InsertText(const std::string& utf8);  // at the caret, as much as the limit leaves room for
    void Backspace();                          // the character before the caret
    void Delete();                             // the character after the caret
    void MoveCaretLeft();
    void MoveCaretRight();
    void MoveCaretToStart();
    void MoveCaretToEnd();
    // Where the caret stands, as a byte offset into text(): always between two characters. SetText
    // puts it at the end.
    std::size_t caretPosition() const { return caret_; }
    bool caretVisible() const { return focused_ && caretOn_; }

    static InputField* Focused();  // the field with the focus, if any

protected:
    void FrameUpdate(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();
    void ShowCaret();
    void Edited();
    std::string text_;
    std::size_t caret_ = 0;
    bool focused_ = false;
    bool caretOn_ = true;
    float caretTime_ = 0;
};

// A choice among options. Tapping the caption opens the option list above everything; tapping an
// option selects it and closes the list; tapping outside closes it.
class Dropdown : public Component {
public:
    std::vector<std::string> options;
    Text* captionText = nullptr;
    Event<int> onValueChanged;
    std::string itemSprite = "dropdown_item";  // picture of an option row in the open list
    float itemHeight = 100;

    int value() const { return value_; }
    void SetValue(int v);  // clamps to the options; notifies when it changes
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();
    void Show();  // opens the list
    void Hide();
    bool isOpen() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    int value_ = 0;
    Weak<GameObject> list_;
};

}  // namespace vx
