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
//
// When a phone's on-screen keyboard would cover the field (vx::ScreenKeyboard), `lifted` (the screen's
// header, buttons and body, not its background) slides up until the field's bottom is kKeyboardGap above
// the keyboard, never so far that the field's top leaves the canvas; it slides back down as the keyboard
// closes (at once with reduced motion).
#include <array>
#include <cstddef>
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
    std::vector<vx::GameObject*> lifted;       // what moves up above the on-screen keyboard

    static constexpr float kKeyboardGap = 24;  // canvas units between the field and the keyboard
    // How far up (canvas units, 0 or more) `lifted` goes for a field whose bottom and top rest at
    // `fieldBottom` and `fieldTop` when the keyboard starts at canvas row `keyboardTop`.
    static float LiftFor(float fieldTop, float fieldBottom, float keyboardTop);

    // Scene wiring: the Done button, and its pictures while the box is unticked (0) and ticked (1).
    void SetDoneButton(vx::Button* done, std::array<std::string, 2> pictures) {
        btn_done = done;
        btn_color = std::move(pictures);
    }

    // The agreement box.
    void IRead();
    // The Done button.
    void Click_btnDone();

    Login() { wantsFrameUpdate_ = true; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FrameUpdate(float dt) override;

private:
    vx::Button* btn_done = nullptr;
    std::array<std::string, 2> btn_color;
    vx::InputField* inputField = nullptr;
    vx::Image* btn_sprite = nullptr;
    bool on = false;
    bool started_ = false;
    std::vector<float> restingY_;  // `lifted`'s authored places, the lift measured from there
    float lift_ = 0;               // how far up they stand now

    void ShowUndrawableHint(bool shown);
};
