/*
 * Runs the name screen: it filters the text as it is typed, slides the screen clear of the
 * keyboard and, on Done, writes the name into the player record. Awake must note the resting
 * heights before FrameUpdate moves anything, since each lift is measured from them. OnEnable fills
 * the field on each opening, while Start attaches the text listener once and sets started_.
 */
#include "shell/Login.h"

#include <algorithm>
#include <cmath>

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "core/Wiring.h"
#include "platform/tween/Motion.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenKeyboard.h"
#include "platform/ui/Text.h"

void Login::ShowUndrawableHint(bool shown) {
    if (undrawableHint) undrawableHint->SetActive(shown);
    if (ruleHint) ruleHint->SetActive(!shown);
}

void Login::Awake() {
    restingY_.clear();
    for (vx::GameObject* o : lifted) {
        CheckWiring(*this, "Login", {{o, "what moves up above the keyboard"}});
        // A null entry still gets a place, so restingY_[i] keeps matching lifted[i].
        restingY_.push_back(o ? o->rect().anchoredPosition.y : 0.0f);
    }
}

// Rows grow downwards. A field from 500 to 560 with the keyboard at 400 wants 560 + 24 - 400 = 184
// and has room for 476, so it rises 184.
float Login::LiftFor(float fieldTop, float fieldBottom, float keyboardTop) {
    const float wanted = fieldBottom + kKeyboardGap - keyboardTop;
    const float room = fieldTop - kKeyboardGap;  // the field's top stays on the canvas
    // The negated test also catches NaN, which a plain wanted <= 0 would let through.
    if (!(wanted > 0) || !std::isfinite(wanted)) return 0;
    // A field resting less than the gap from the top has negative room; max keeps clamp's upper
    // bound from falling below its lower one.
    return std::clamp(wanted, 0.0f, std::max(0.0f, room));
}

// The field's resting place is where it stands less the lift, so the lift aims at the same point
// however far up the screen already is.
void Login::FrameUpdate(float dt) {
    if (lifted.empty() || !inputField) return;
    const vx::Rect f = inputField->gameObject()->rect().canvasBounds;
    const float target = LiftFor(f.y + lift_, f.y + f.h + lift_, vx::ScreenKeyboard::Top());
    // Easing alone would only creep towards the target, so the last half unit is jumped. The min
    // of 1 prevents overshoot in frames longer than 1/14 second.
    if (vx::MotionReduced() || std::abs(target - lift_) < 0.5f)
        lift_ = target;
    else
        lift_ += (target - lift_) * std::min(1.0f, dt * 14.0f);
    for (std::size_t i = 0; i < lifted.size() && i < restingY_.size(); ++i)
        if (lifted[i]) lifted[i]->rect().anchoredPosition.y = restingY_[i] - lift_;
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
    // The screen can be enabled before Start has run, so the field is looked up here too.
    if (!inputField) inputField = gameObject()->Get<vx::InputField>();
    if (inputField) {
        inputField->SetText(current);
        // On the first opening started_ is still false, and Start gives the focus instead.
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
            // The hint is only switched on here; later clean typing leaves it up, and OnEnable
            // hides it.
            if (clean.undrawable) ShowUndrawableHint(true);
            // Text that is already clean is not written back.
            if (clean.name != text) inputField->SetText(clean.name);
        },
        gameObject());
    started_ = true;
    inputField->ActivateInputField();
}

// The tick, the button and its picture all follow `on`, which keeps its value when the screen is
// reopened.
void Login::IRead() {
    on = !on;
    if (checkmark) checkmark->SetActive(on);
    if (btn_done) btn_done->interactable = on;
    if (btn_sprite) btn_sprite->sprite = btn_color[on ? 1 : 0];
}

void Login::Click_btnDone() {
    // Comes before the early returns, so a missing field or wallet does not stop this call.
    if (sv)
        sv->loginSaveMetod();
    else
        GameLogError("Login: no save controller is wired; the first login is not marked");
    if (!inputField) {
        GameLogError("Login: no name field; the name is not taken");
        return;
    }
    // The kept form goes into the field first, and the record and the top bar then both read it
    // from there.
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
