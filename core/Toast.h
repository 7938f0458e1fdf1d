#pragma once
// The pop-up message. Its object carries an Animator (whose controller is a ToastPopClip) that shows
// the message on the trigger "Pop" and hides it again. The message text and the Animator are checked
// when the toast wakes; a toast missing one of them still does what it can with the other.
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/scene/Component.h"

class TextTranslator;
namespace vx {
class Text;
}

class Toast : public vx::Component {
public:
    // Shows the text of a translation key: plays the toast sound, writes the translated text into the
    // Text beside _messageText and sets the trigger "Pop" on this object's Animator. A new message
    // replaces the one shown at once.
    void Pop(const std::string& text);
    // The same, with "{0}", "{1}" ... of the translated text replaced by the arguments.
    void Pop(const std::string& key, std::initializer_list<std::string> args);

    // Scene wiring: the TextTranslator whose object also carries the Text that shows the message.
    void SetMessageText(TextTranslator* messageText) { _messageText = messageText; }
    TextTranslator* messageText() const { return _messageText; }

    // Plays the toast sound: the sound manager (in the shell, above core) sets it when it wakes and
    // clears it when it goes; while it is empty a message pops without a sound.
    static std::function<void()> popSound;

protected:
    void Awake() override;

private:
    vx::Text* Label() const;  // the Text beside _messageText
    TextTranslator* _messageText = nullptr;
};
