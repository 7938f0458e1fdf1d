/*
 * Runs the name field, the agreement box and the Done button of the name screen. Text passes
 * through CleanName both while it is typed and again on Done, so the stored name keeps the same
 * rules whichever way it reached the field.
 */
#include "ui/Login.h"

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

// Characters that would change how the name, or the text after it, is drawn: control characters,
// and the explicit direction embeddings, overrides and isolates.
bool Unwanted(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string Login::CleanName(std::string_view typed) {
    std::string kept;
    for (std::size_t pos = 0; pos < typed.size();) {
        const vx::utf8::Decoded d = vx::utf8::Decode(typed, pos);
        // A length of 0 would leave pos where it is and loop without end.
        if (d.length == 0) break;
        if (!Unwanted(d.codePoint)) vx::utf8::Append(kept, d.codePoint);
        pos += d.length;
    }
    // The cut comes after the filtering, so removed characters do not use up the limit. The result
    // is a byte count: 16 plain letters take 16 bytes, 16 two-byte letters take 32.
    kept.resize(vx::utf8::GraphemePrefixBytes(kept, kMaxNameCharacters));
    return kept;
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
            const std::string clean = CleanName(text);
            // Text that is already clean is not written back, which keeps this listener from
            // triggering itself endlessly should SetText report the change.
            if (clean != text) inputField->SetText(clean);
        },
        gameObject());
    // Opened again later from the name plate, the field starts from the name the player has.
    GameManager* gm = GameManager::SGameManager;
    if (gm && gm->player && !gm->player->PlayerName.empty() && inputField->text().empty())
        inputField->SetText(gm->player->PlayerName);
    inputField->ActivateInputField();
}

void Login::IRead() {
    on = !on;
    if (checkmark) checkmark->SetActive(on);
    if (btn_done) btn_done->interactable = on;
    if (btn_sprite) btn_sprite->sprite = btn_color[on ? 1 : 0];
}

void Login::Click_btnDone() {
    // The login is marked before the name is looked at, so a missing field or wallet does not
    // prevent it.
    if (sv)
        sv->loginSaveMetod();
    else
        GameLogError("Login: no save controller is wired; the first login is not marked");
    if (!inputField) {
        GameLogError("Login: no name field; the name is not taken");
        return;
    }
    std::string name = CleanName(inputField->text());
    if (name.empty()) name = "VexaBox";
    inputField->SetText(name);
    GameManager* gm = GameManager::SGameManager;
    if (!gm || !gm->player) {
        GameLogError("Login: no game manager with a wallet; the name is not kept");
        return;
    }
    // Read back from the field, so the record and the top bar carry exactly what the field holds.
    gm->player->PlayerName = inputField->text();
    if (gm->PlayerName_text) {
        gm->PlayerName_text->richText = false;  // shown as typed, tags and all
        gm->PlayerName_text->text = inputField->text();
    }
    SaveGame::MarkDirty();
}
