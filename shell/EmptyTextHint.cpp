/*
 * Compares the hint's state with the watched text and corrects it where they differ.
 */
#include "shell/EmptyTextHint.h"

#include "core/Wiring.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

void EmptyTextHint::Awake() {
    CheckWiring(*this, "EmptyTextHint", {{watched, "watched text"}, {hint, "hint"}});
}

void EmptyTextHint::Follow() {
    if (!hint || !watched) return;
    const bool empty = watched->text.empty();
    // Runs each frame, so SetActive is called only on a change.
    if (hint->activeSelf() != empty) hint->SetActive(empty);
}
