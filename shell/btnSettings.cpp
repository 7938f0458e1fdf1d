/*
 * Shows the toggle's `on` flag as a translated caption, refreshed at each activation; changing
 * `on` in between needs a separate ShowState call.
 */
#include "shell/btnSettings.h"

#include "core/GameLog.h"
#include "core/TextTranslator.h"
#include "core/Wiring.h"
#include "platform/scene/GameObject.h"

void btnSettings::Awake() {
    CheckWiring(*this, "btnSettings " + vx::QuoteForLog(btn_name), {{btn_text, "caption (btn_text)"}});
}

void btnSettings::OnEnable() {
    ShowState();
}

void btnSettings::ShowState() {
    if (btn_text) btn_text->Translate(on ? "on" : "off");
}
