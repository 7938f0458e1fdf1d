/*
 * Creates the sound manager's object and gives it one child audio source per sound, so each has
 * its own clip and loop setting. The sources are stored in the manager's fields, and the manager
 * is returned for the other builders to wire.
 */
#include "screens/Sound.h"

#include "platform/audio/AudioSource.h"
#include "shell/SfxManager.h"

namespace screens {

SoundBank BuildSound(const Refs& r) {
    vx::GameObject* root = r.scene->Create("SfxManager");
    SfxManager* sfx = root->Add<SfxManager>();
    // Each source becomes a child of the manager's object, under the same name as the field it
    // fills. It plays once per start unless `loop` is passed.
    auto source = [&](const char* name, const char* clip, bool loop = false) {
        auto* s = r.scene->Create(name, root)->Add<vx::AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    };
    // The music is the one source that loops; a looping effect would go on sounding after its
    // event.
    sfx->BackgroundMusic = source("BackgroundMusic", "music.ogg", true);
    sfx->ButtonSound = source("ButtonSound", "click.ogg");
    sfx->ButtonGoBack = source("ButtonGoBack", "back.ogg");
    sfx->BoxSound = source("BoxSound", "box.ogg");
    sfx->CoinsSound = source("CoinsSound", "coins.ogg");
    sfx->GemsSound = source("GemsSound", "gems.ogg");
    sfx->PowerPointsSound = source("PowerPointsSound", "powerpoints.ogg");
    sfx->NewSkirmerSound = source("NewSkirmerSound", "newskirmer.ogg");
    sfx->ToastSound = source("ToastSound", "toast.ogg");
    sfx->resulItemSound = source("resulItemSound", "result.ogg");
    sfx->UpgradeSkirmerSound = source("UpgradeSkirmerSound", "levelup.ogg");
    sfx->SkirmerVoice = source("SkirmerVoice", "voice_placeholder.ogg");
    sfx->BurstSound = source("BurstSound", "burst.ogg");
    sfx->TickSound = source("TickSound", "tick.ogg");
    sfx->FlyInSound = source("FlyInSound", "flyin.ogg");
    // The first start's switches: music and effects on.
    sfx->musicOff = false;
    sfx->soundsEffectOff = false;
    // The level-up's flourish, over the upgrade sound.
    sfx->LevelUpFlourish = source("LevelUpFlourish", "levelup_flourish.ogg");
    return {.manager = sfx};
}

}  // namespace screens
