/*
 * Builds the name screen, which serves both the first welcome and a later rename. The widgets are
 * created first, then a Login component on the input field's object receives pointers to them and
 * takes over the clicks of the box, its label and Done. Texts for the two uses exist side by side
 * in two lists, with the rename set hidden at the start. The returned struct passes on Done, Back
 * and Home so that the caller can add its own listeners.
 */
#include "screens/LoginScreen.h"

#include "core/TextTranslator.h"
#include "platform/ui/InputField.h"
#include "screens/Kit.h"
#include "screens/Screen.h"
#include "shell/Login.h"

using namespace kit;

namespace screens {

LoginScreen BuildLogin(const Refs& r) {
    LoginScreen made;
    made.panel = NewPanel(r, "Login");
    SetBackground(made.panel, "bg_login", "particle_star", 1.0f);
    PanelChrome chrome = BuildPanelChrome(r, made.panel, "title_login");
    made.back = chrome.back;
    made.home = chrome.home;
    vx::GameObject* body = chrome.body;

    vx::GameObject* avatar = Place(body, "avatar", Top, {0, 70}, {240, 240});
    Picture(avatar, "white_panel", {1, 1, 1, 0.1f});
    Picture(Place(avatar, "glyph", Center, {0, 0}, {170, 170}), "icon_user");
    vx::GameObject* prompt = Place(body, "prompt", Top, {0, 350}, {860, 80});
    Translated(prompt, "login_prompt", kButton);
    // A rename has its own title, prompt and closing line in place of the welcome's.
    vx::GameObject* renameTitle = Fill(chrome.header, "title_rename", 90, 18, 90, 40);
    Translated(renameTitle, "title_rename", kTitle * 0.8f);
    vx::GameObject* renamePrompt = Place(body, "prompt_rename", Top, {0, 350}, {860, 80});
    Translated(renamePrompt, "rename_prompt", kButton);

    // The name field.
    vx::GameObject* fieldObj = Place(body, "inputField", Top, {0, 460}, {780, 140});
    Picture(fieldObj, "dropdown_item", kWhite, true);
    auto* field = fieldObj->Add<vx::InputField>();
    // Taken from Login's own constant so that the field and the code that accepts the name share
    // one limit.
    field->characterLimit = static_cast<int>(Login::kMaxNameCharacters);
    vx::GameObject* typed = Fill(fieldObj, "text", 40, 16, 40, 20);
    field->textComponent = Caption(typed, "", kButton, true);
    field->textComponent->richText = false;  // the player's own text, shown as typed
    vx::GameObject* hint = Fill(fieldObj, "placeholder", 40, 16, 40, 20);
    // Translated returns the translator, so the text is fetched through its object. The margins
    // match those of the typed text, which makes the hint sit exactly where the name will appear.
    field->placeholder =
        Translated(hint, "login_name_hint", kButton, false, {1, 1, 1, 0.45f})->gameObject()->Get<vx::Text>();
    vx::GameObject* rule = Place(body, "limit", Top, {0, 612}, {780, 44});
    Translated(rule, "login_name_rule", kSmall, false, kSoft);
    // Covers the same strip as the rule above (606 to 690 against 612 to 656), so the two should
    // not be visible together. This one starts hidden, and Login holds both.
    vx::GameObject* undrawable = Place(body, "name_undrawable", Top, {0, 606}, {800, 84});
    Translated(undrawable, "login_name_undrawable", kSmall, false, kGold);
    undrawable->Get<vx::Text>()->shrinkToFit = true;
    undrawable->SetActive(false);

    // The agreement box and its label.
    vx::GameObject* agreement = Place(body, "agreement", Top, {0, 716}, {780, 128});
    vx::Button* box = MakeButton(agreement, {.name = "agreement_box",
                                             .sprite = "checkbox_off",
                                             .anchor = Left,
                                             .pos = {0, 0},
                                             .size = {120, 120}});
    vx::GameObject* checkmark = Fill(box->gameObject(), "checkmark");
    // Does not block taps, so a click on the tick still reaches the box under it and can clear it
    // again.
    Picture(checkmark, "checkbox_on");
    checkmark->SetActive(false);
    vx::GameObject* label = Place(agreement, "agreement_label", Left, {144, 0}, {636, 120});
    Translated(label, "login_agree", kBody, false, kWhite, vx::HAlign::Left);
    label->Get<vx::Text>()->shrinkToFit = true;
    // The label ticks the box too.
    vx::Button* labelTap = label->Add<vx::Button>();
    // Caption does not turn this on, and without it the button on the label would have no surface
    // to receive the tap.
    label->Get<vx::Text>()->raycastTarget = true;

    // Done: grey and disabled until the box is ticked.
    made.done = MakeButton(body, {.name = "btn_done",
                                  .sprite = "btn_grey",
                                  .anchor = Top,
                                  .pos = {0, 900},
                                  .size = {520, 160},
                                  .captionKey = "login_done",
                                  .icon = "icon_check"});
    // Must agree with the hidden checkmark: both start in the unticked state.
    made.done->interactable = false;

    Login* login = made.login = fieldObj->Add<Login>();
    login->checkmark = checkmark;
    // The first sprite is the grey one the button was built with, the second is for the ticked
    // state.
    login->SetDoneButton(made.done, {"btn_grey", "btn_green"});
    login->ruleHint = rule;
    login->undrawableHint = undrawable;
    login->lifted = {chrome.header, chrome.back->gameObject(), chrome.home->gameObject(), body};
    // The box and the label call the same method, so it makes no difference which of them is
    // tapped.
    OnClick(box, [login] { login->IRead(); });
    OnClick(labelTap, [login] { login->IRead(); });
    OnClick(made.done, [login] { login->Click_btnDone(); });

    vx::GameObject* later = Place(body, "later", Bottom, {0, -40}, {860, 90});
    Translated(later, "login_change_hint", kSmall, false, kSoft);
    vx::GameObject* renameLater = Place(body, "later_rename", Bottom, {0, -40}, {860, 90});
    Translated(renameLater, "rename_hint", kSmall, false, kSoft);
    // Both lists run title, prompt, closing line. A text that differs between the two uses needs
    // an entry in each, or it would stay on screen in both.
    login->firstRunTexts = {chrome.title, prompt, later};
    login->renameTexts = {renameTitle, renamePrompt, renameLater};
    for (vx::GameObject* o : login->renameTexts) o->SetActive(false);
    return made;
}

}  // namespace screens
