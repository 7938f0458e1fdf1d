/*
 * Plays the wired sound at each activation; without one it stays silent.
 */
#include "shell/sfxOn_Enable.h"

#include "core/Wiring.h"
#include "platform/scene/GameObject.h"

void sfxOn_Enable::Awake() {
    CheckWiring(*this, "sfxOn_Enable", {{sound, "sound"}});
}

void sfxOn_Enable::OnEnable() {
    if (sound) sound->Play();
}
