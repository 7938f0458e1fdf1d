/*
 * Sets the hint once, in Start; text that changes later does not switch it.
 */
#include "ui/EmptyTextHint.h"

#include "core/Wiring.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

void EmptyTextHint::Awake() {
    CheckWiring(*this, "EmptyTextHint", {{watched, "watched text"}, {hint, "hint"}});
}

void EmptyTextHint::Start() {
    if (hint && watched) hint->SetActive(watched->text.empty());
}
