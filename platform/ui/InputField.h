#pragma once
// A one-line text input. Tapping it (or ActivateInputField) gives it the focus: typed text is inserted
// at the end, Backspace removes the last character (a whole UTF-8 code point), Return ends the edit.
// Control characters are dropped and invalid UTF-8 is replaced; characterLimit counts code points.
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
    void InsertText(const std::string& utf8);
    void Backspace();
    bool caretVisible() const { return focused_ && caretOn_; }

    static InputField* Focused();  // the field with the focus, if any

protected:
    void FrameUpdate(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();
    std::string text_;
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
