#pragma once
// The name screen of a first run, on the name field's object (beside its InputField). On its first
// frame the field takes the focus, so typing starts at once; when the player already has a name (the
// screen opened from the name plate), the field starts from it, so Done alone keeps it. The agreement box
// (IRead) enables the Done button and switches its picture; Done (Click_btnDone) stores the name in the
// wallet record and shows it in the top bar, "VexaBox" when the field was left empty. Leaving for the main
// menu is the Done button's own binding in the scene.
//
// A name is at most kMaxNameCharacters characters as the player sees them (a flag or a family emoji
// is one, and is never cut in two), holds no control characters and no direction overrides, and is
// shown as typed everywhere: rich-text tags in it are never interpreted.
#include <array>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace vx {
class Button;
class Image;
class InputField;
}  // namespace vx
class SaveGame;

class Login : public vx::Component {
public:
    static constexpr std::size_t kMaxNameCharacters = 16;

    SaveGame* sv = nullptr;               // the save controller (its record's login_num)
    vx::GameObject* checkmark = nullptr;  // the tick of the agreement box

    // Scene wiring: the Done button, and its pictures while the box is unticked (0) and ticked (1).
    void SetDoneButton(vx::Button* done, std::array<std::string, 2> pictures) {
        btn_done = done;
        btn_color = std::move(pictures);
    }

    // The agreement box.
    void IRead();
    // The Done button.
    void Click_btnDone();

    // A typed name made fit to keep: control characters and direction overrides removed, cut after
    // kMaxNameCharacters characters.
    static std::string CleanName(std::string_view typed);

protected:
    void Start() override;

private:
    vx::Button* btn_done = nullptr;
    std::array<std::string, 2> btn_color;
    vx::InputField* inputField = nullptr;
    vx::Image* btn_sprite = nullptr;
    bool on = false;
};
