/*
 * Plays the wired sound on enabling, or logs the object's path if there is none.
 */
#include "ui/sfxOn_Enable.h"

#include "core/GameLog.h"
#include "platform/scene/GameObject.h"

void sfxOn_Enable::OnEnable() {
    if (sound)
        sound->Play();
    else
        GameLogError("sfxOn_Enable on " + gameObject()->Path() + ": no sound is wired");
}
