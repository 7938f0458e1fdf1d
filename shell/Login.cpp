#include "shell/Login.h"

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

void Login::ShowUndrawableHint(bool shown) {
    if (undrawableHint) undrawableHint->SetActive(shown);
    if (ruleHint) ruleHint->SetActive(!shown);
}

// Each opening starts from the name the player has, with the texts of a first run or of a rename.
void Login::OnEnable() {
    GameManager* gm = GameManager::SGameManager;
    const std::string current = gm && gm->player ? gm->player->PlayerName : std::string();
    const bool renaming = !current.empty();
    for (vx::GameObject* o : firstRunTexts)
        if (o) o->SetActive(!renaming);
    for (vx::GameObject* o : renameTexts)
        if (o) o->SetActive(renaming);
    ShowUndrawableHint(false);
    if (!inputField) inputField = gameObject()->Get<vx::InputField>();
    if (inputField) {
        inputField->SetText(current);
        if (started_) inputField->ActivateInputField();
    }
}

void Login::Start() {
    btn_sprite = btn_done ? btn_done->gameObject()->Get<vx::Image>() : nullptr;
    inputField = gameObject()->Get<vx::InputField>();
    if (!inputField) {
        GameLogError("Login on " + gameObject()->Path() +
                     ": the object has no InputField; no name can be typed");
        return;
    }
    inputField->onValueChanged.AddListener(
        [this](const std::string& text) {
            const PlayerNameRule::Cleaned clean = PlayerNameRule::Clean(text);
            if (clean.undrawable) ShowUndrawableHint(true);
            if (clean.name != text) inputField->SetText(clean.name);
        },
        gameObject());
    started_ = true;
    inputField->ActivateInputField();
}

void Login::IRead() {
    on = !on;
    if (checkmark) checkmark->SetActive(on);
    if (btn_done) btn_done->interactable = on;
    if (btn_sprite) btn_sprite->sprite = btn_color[on ? 1 : 0];
}

void Login::Click_btnDone() {
    if (sv)
        sv->loginSaveMetod();
    else
        GameLogError("Login: no save controller is wired; the first login is not marked");
    if (!inputField) {
        GameLogError("Login: no name field; the name is not taken");
        return;
    }
    inputField->SetText(PlayerNameRule::Keep(inputField->text()));
    GameManager* gm = GameManager::SGameManager;
    if (!gm || !gm->player) {
        GameLogError("Login: no game manager with a wallet; the name is not kept");
        return;
    }
    gm->player->PlayerName = inputField->text();
    if (gm->PlayerName_text) {
        gm->PlayerName_text->richText = false;  // shown as typed, tags and all
        gm->PlayerName_text->text = inputField->text();
    }
    SaveGame::MarkDirty();
}
