#pragma once
// The pop-up message. Its object carries an Animator (whose controller is a ToastPopClip) that shows
// the message on the trigger "Pop" and hides it again.
#include <string>

#include "platform/scene/Component.h"

class TextTranslator;

class Toast : public vx::Component {
public:
    // Shows the text of a translation key: plays the toast sound, writes the translated text into the
    // Text beside _messageText and sets the trigger "Pop" on this object's Animator. A new message
    // replaces the one shown at once.
    void Pop(const std::string& text);

    // Scene wiring: the TextTranslator whose object also carries the Text that shows the message.
    void SetMessageText(TextTranslator* messageText) { _messageText = messageText; }
    TextTranslator* messageText() const { return _messageText; }

private:
    TextTranslator* _messageText = nullptr;
};
