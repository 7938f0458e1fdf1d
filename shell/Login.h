#pragma once
// The name screen of a first run and of a rename, on the name field's object (beside its InputField). On its
// first frame the field takes the focus, so typing starts at once. Each time the screen opens, the field
// starts from the name the player has: empty on a first run, the current name when the player renames (opened
// from the name plate or the settings), so a rename left with Back is forgotten and Done alone keeps the
// name. The screen's texts follow: a welcome on a first run, its own title and words for a rename. The
// agreement box (IRead) enables the Done button and switches its picture; Done (Click_btnDone) stores
// the name in the wallet record and shows it in the top bar, "VexaBox" when nothing visible was typed.
// Leaving for the main menu is the Done button's own binding in the scene.
//
// What a name may hold is PlayerNameRule's (core/PlayerNameRule.h); what it leaves out of a typed name
// goes from the field at once, and a character the fonts cannot draw shows `undrawableHint` in place of
// `ruleHint` until the screen closes. A name is shown as typed everywhere: rich-text tags in it are never
// interpreted.
#include <array>
#include <string>
#include <vector>

#include "core/PlayerNameRule.h"  // for the value of kMaxNameCharacters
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
    static constexpr std::size_t kMaxNameCharacters = PlayerNameRule::kMaxCharacters;

    SaveGame* sv = nullptr;               // the save controller (its record's login_num)
    vx::GameObject* checkmark = nullptr;  // the tick of the agreement box
    // Shown on a first run, and in their place when the player renames (title, prompt, closing line).
    std::vector<vx::GameObject*> firstRunTexts, renameTexts;
    vx::GameObject* ruleHint = nullptr;        // what a name may hold
    vx::GameObject* undrawableHint = nullptr;  // after a character the fonts cannot draw was left out

    // Scene wiring: the Done button, and its pictures while the box is unticked (0) and ticked (1).
    void SetDoneButton(vx::Button* done, std::array<std::string, 2> pictures) {
        btn_done = done;
        btn_color = std::move(pictures);
    }

    // The agreement box.
    void IRead();
    // The Done button.
    void Click_btnDone();

protected:
    void OnEnable() override;
    void Start() override;

private:
    vx::Button* btn_done = nullptr;
    std::array<std::string, 2> btn_color;
    vx::InputField* inputField = nullptr;
    vx::Image* btn_sprite = nullptr;
    bool on = false;
    bool started_ = false;

    void ShowUndrawableHint(bool shown);
};
