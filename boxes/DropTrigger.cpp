/*
 * Turns a tap on the overlay's Button into TriggerBtn, which either steps the opening run by
 * BoxOpen or reactivates ViewManager's panel. OnEnable samples which of the two applies, so a flag
 * changing while the overlay is up does not redirect its tap.
 */
#include "boxes/DropTrigger.h"

#include "boxes/BoxOpen.h"
#include "core/GameLog.h"
#include "core/Wiring.h"
#include "platform/ui/Button.h"
#include "shell/ViewManager.h"

void DropTrigger::Awake() {
    auto* button = gameObject()->Get<vx::Button>();
    if (CheckWiring(*this, "DropTrigger", {{button, "Button on its object (a tap cannot dismiss it)"}}))
        button->onClick.AddListener([this] { TriggerBtn(); }, gameObject());
}

void DropTrigger::OnEnable() {
    boxOpening = BoxOpen::SBoxOpen && BoxOpen::SBoxOpen->boxOpeningBool;
}

bool DropTrigger::getBool() const {
    return BoxOpen::SBoxOpen && BoxOpen::SBoxOpen->boxOpeningBool;
}

void DropTrigger::TriggerBtn() {
    // A tap on the summary while its tiles still pop in only shows them all; the next one goes on.
    if (boxOpening && BoxOpen::SBoxOpen && BoxOpen::SBoxOpen->HurrySummary()) return;
    if (drop_obj) drop_obj->SetActive(false);
    if (boxOpening) {
        // With BoxOpen gone by now, the tap still ends here and brings no panel back.
        if (BoxOpen::SBoxOpen) BoxOpen::SBoxOpen->TRIGGER_BTN();
        return;
    }
    ViewManager* vm = ViewManager::SViewManager;
    if (vm && vm->panelShowAtMoment) vm->panelShowAtMoment->SetActive(true);
}
