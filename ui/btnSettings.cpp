/*
 * Captions the button from its `on` flag at each enabling; code that changes the flag while the
 * button is shown must call ShowState itself.
 */
#include "ui/btnSettings.h"

#include "core/GameLog.h"
#include "core/TextTranslator.h"
#include "platform/scene/GameObject.h"

void btnSettings::OnEnable() {
    ShowState();
}

void btnSettings::ShowState() {
    if (btn_text)
        btn_text->Translate(on ? "on" : "off");
    else
        GameLogError("btnSettings " + vx::QuoteForLog(btn_name) + ": no caption is wired");
}
