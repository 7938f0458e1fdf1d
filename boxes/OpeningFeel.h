#pragma once
// The motion of a box opening, over the views the opening shows: the box's anticipation and burst on
// the tap that opens it, amounts counting up on their reveal, coins and gems flying to the wallet while
// its figures (the opening's and the top bar's) roll to the new balance, and a new skirmer's build
// from silhouette to colour with more light, and a longer beat, the rarer it is.
//
// Nothing here waits for a tap or holds one back: the opening credits and steps at once as before, and
// only the display follows. Every motion ends at its final look when Finish() is called, which the
// opening does before each step (a tap, Skip, the hold) and at its close, so a tap during a motion
// completes it and takes the step, and a player tapping fast never waits for one.
//
// Flashes are white at kFlashPeak at most, fade in kFlashFade, and never start closer together than
// kFlashGap (so never more than three a second). Every piece is optional: one not wired is not drawn.
//
// While motion is reduced (vx::MotionReduced()) nothing moves: the burst is its sound and flash, the
// amounts show their value, the wallet its new balance without flying icons, and a new skirmer stands in
// full colour at once; the flashes (fades of kFlashFade) and the sounds stay.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "characters/SkirmersScriptableObjects.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class OpeningFeel : public vx::Component {
public:
    // The beats, in seconds.
    static constexpr float kWobble = 0.3f;      // anticipation: the box wobbles, its glow swells
    static constexpr float kBurst = 0.2f;       // burst: flash, ring, the box popping
    static constexpr float kCount = 0.4f;       // an amount counting up (OutCubic)
    static constexpr float kFlight = 0.5f;      // one icon's flight to the wallet
    static constexpr float kStagger = 0.04f;    // between two icons' starts
    static constexpr float kFlashPeak = 0.7f;   // a flash's strongest white
    static constexpr float kFlashFade = 0.15f;  // a flash fades out in this long
    static constexpr float kFlashGap = 0.34f;   // the least time between two flashes' starts
    // A flash's white changes this many times a second as it fades: each change redraws the whole
    // screen under it, and a fade this short looks the same in fewer steps.
    static constexpr float kFlashSteps = 30;
    static constexpr int kMaxFlyers = 8;
    // The burst's backdrop lifts once its flash has faded: the first reveal shows from then, popping in
    // over kFirstPop, so it stands whole when it did while it popped in under the flash.
    static constexpr float kUncover = kWobble + kFlashFade;
    static constexpr float kFirstPop = 0.1f;

    OpeningFeel() { wantsFrameUpdate_ = true; }

    // The burst layer ("box_burst": an opaque backdrop, the glow and the box; its ring and sparks above),
    // shown from the tap on the closed box until the burst has faded.
    vx::GameObject* burst_obj = nullptr;
    vx::Image* burst_backdrop = nullptr;
    vx::GameObject* burst_box = nullptr;  // wobbles, then pops
    vx::Image* burst_boxImage = nullptr;
    vx::Image* burst_glow = nullptr;
    std::vector<vx::Image*> ring;    // "burst_ring": the particles of the burst, in the box's colours
    std::vector<vx::Image*> sparks;  // "burst_sparks": the second, golden ring when a skirmer is inside
    // The ring's colours by box picture, taken in turn around the ring; a box not listed keeps the
    // colours the ring was authored with.
    std::map<std::string, std::array<vx::Color, 3>> boxColours;
    vx::Image* flash = nullptr;  // "reveal_flash": full-screen white, drawn only while it fades
    // "burst_flash": the burst's own flash, a round white light over the box's glow (the full-screen
    // flash when not wired), so the screen around it stays still as it fades.
    vx::Image* burst_flash = nullptr;
    // The flying icons ("fly_icons", kMaxFlyers of them, positioned in canvas units) and where they land.
    std::vector<vx::Image*> flyers;
    vx::GameObject* coinTarget = nullptr;  // the wallet's coin icon
    vx::GameObject* gemTarget = nullptr;   // the wallet's gem icon
    vx::Text* walletCoins = nullptr;       // the opening's wallet figures
    vx::Text* walletGems = nullptr;
    // The new skirmer's build: its body, the light behind it, and the beams of the rarest.
    vx::Image* skirmerBody = nullptr;
    vx::Image* skirmerLight = nullptr;
    vx::GameObject* skirmerBeams = nullptr;

    // Tells the picture hints, when the box is paid for, what the motion may show: the burst's box
    // (wobbling, so turned) with its glow, ring and sparks, and the flying icons. The burst's box takes
    // `boxSprite` now, as it is hidden until the tap.
    void WillShowPictures(const std::string& boxSprite);
    // The tap on the closed box: anticipation, then burst; `special` adds the golden second ring.
    // `covered` are parts of the first reveal that the burst's opaque backdrop hides (its turning rays):
    // they are switched off until the backdrop goes, so nothing draws them unseen.
    void Burst(const std::string& boxSprite, bool special, const std::vector<vx::GameObject*>& covered = {});
    // `text` counts up from `prefix`0 to `prefix``value`.
    void CountUp(vx::Text* text, const std::string& prefix, int value);
    // Coins (or gems) credited: icons fly from the reveal to the wallet, whose figures roll from `from`
    // to `to` as they land.
    void Fly(bool gems, int from, int to);
    // A new skirmer's reveal builds to its full colour.
    void BuildSkirmer(SkirmersScriptableObjects::rarity rarity, const std::string& voice);
    // Every motion at its end at once: the amounts at their value, the wallet at the credited balance,
    // the burst and the flyers gone, the skirmer in full colour.
    void Finish();
    // True while anything moves.
    bool busy() const;
    bool bursting() const { return burstT_ >= 0; }
    // The wallet's figure shown now (coins or gems); -1 while no roll runs.
    int rolling(bool gems) const;

    // How long a new skirmer's build takes, by rarity (up to 1 s for the rarest).
    static float BuildBeat(SkirmersScriptableObjects::rarity rarity);
    // How many icons fly for an amount (5 to kMaxFlyers).
    static int FlyerCount(int amount);
    // Starts a flash unless one started less than kFlashGap ago; true when it did.
    bool Flash();
    // The flash's white now (0 when none shows).
    float flashAlpha() const;
    // Starts of flashes so far (for the limit's test).
    int flashes() const { return flashes_; }

protected:
    void FrameUpdate(float dt) override;

private:
    struct Count {
        vx::Text* text = nullptr;
        std::string prefix;
        int value = 0;
        float t = 0;
    };
    struct Roll {
        bool on = false;
        bool gems = false;
        int from = 0, to = 0, count = 0, landed = 0;
        float t = 0;
        vx::Vec2 start, end;
    };
    void StepBurst(float dt);
    void StepCount(float dt);
    void StepRoll(float dt);
    void StepBuild(float dt);
    void StepFlash(float dt);
    void EndBurst();
    void Uncover();
    void EndRoll();
    bool StartFlash(vx::Image* image);
    void EndBuild();
    void ShowRoll(const Roll& roll, int value);

    float burstT_ = -1;  // -1: no burst
    bool special_ = false;
    bool burstSounded_ = false;
    std::vector<vx::GameObject*> covered_;  // switched off under the backdrop, on again when it goes
    Count count_;
    bool counting_ = false;
    Roll roll_;
    float buildT_ = -1, buildBeat_ = 0;
    SkirmersScriptableObjects::rarity buildRarity_ = SkirmersScriptableObjects::rarity::Common;
    std::string voice_;
    bool colourFlashed_ = false, secondFlashed_ = false, voiced_ = false;
    float flashT_ = -1;              // -1: no flash showing
    vx::Image* flashing_ = nullptr;  // the flash showing
    double lastFlash_ = -1e9;        // scene time of the last flash's start
    int flashes_ = 0;
};
