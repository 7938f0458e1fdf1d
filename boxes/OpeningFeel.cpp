#include "boxes/OpeningFeel.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/Player.h"
#include "platform/engine/PictureHints.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Motion.h"
#include "shell/SfxManager.h"

namespace {

constexpr float kPi = 3.14159265f;
// The burst's ring: how far its particles travel, and the golden second ring's.
constexpr float kRingReach = 520;
constexpr float kSparkReach = 720;
// Where the reveals' icons stand (canvas units) and where the wallet's icons stand when their
// placement is not known yet.
constexpr vx::Vec2 kRevealIcon{540, 820};
constexpr vx::Vec2 kCoinWallet{108, 115};
constexpr vx::Vec2 kGemWallet{520, 115};

float Clamp01(float t) {
    return std::clamp(t, 0.f, 1.f);
}

vx::Vec2 CentreOf(const vx::GameObject* obj, vx::Vec2 fallback) {
    if (!obj) return fallback;
    const vx::Rect& r = obj->rect().canvasBounds;
    return r.w > 0 && r.h > 0 ? r.Center() : fallback;
}

void Show(vx::GameObject* obj, bool on) {
    if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

void Show(vx::Image* image, bool on) {
    if (image) Show(image->gameObject(), on);
}

}  // namespace

void OpeningFeel::WillShowPictures(const std::string& boxSprite) {
    vx::PictureHints& hints = vx::Hints();
    if (!flyers.empty() && flyers[0]) hints.WillShowAs(*flyers[0]->gameObject(), {"icon_coin", "icon_gem"});
    if (!burst_obj || vx::MotionReduced()) return;  // no wobble, no ring: only the flash, a fill
    if (burst_boxImage) burst_boxImage->sprite = boxSprite;
    if (burst_box) hints.WillTurn(*burst_box);
    hints.WillShow(*burst_obj);
    if (burst_backdrop) hints.WillShow(*burst_backdrop->gameObject());
    // One particle of each ring stands for the others: they are drawn at one size.
    for (const std::vector<vx::Image*>* parts : {&ring, &sparks})
        if (!parts->empty() && parts->front()) hints.WillShow(*parts->front()->gameObject());
}

float OpeningFeel::BuildBeat(SkirmersScriptableObjects::rarity rarity) {
    static constexpr std::array<float, SkirmersScriptableObjects::kRarityCount> kBeats{
        0.3f, 0.35f, 0.45f, 0.55f, 0.65f, 0.9f, 1.0f};
    const auto i = static_cast<size_t>(rarity);
    return i < kBeats.size() ? kBeats[i] : kBeats[0];
}

int OpeningFeel::FlyerCount(int amount) {
    return std::clamp(5 + amount / 100, 5, kMaxFlyers);
}

void OpeningFeel::Burst(const std::string& boxSprite, bool special,
                        const std::vector<vx::GameObject*>& covered) {
    if (!burst_obj) return;
    Uncover();
    if (vx::MotionReduced()) {
        // No wobble, no ring: the burst's sound and its flash (a short fade) over the first reveal.
        SfxManager::PlaySlot(&SfxManager::BurstSound, "BurstSound");
        Flash();
        Show(burst_obj, false);
        return;
    }
    burstT_ = 0;
    special_ = special;
    burstSounded_ = false;
    if (burst_boxImage) {
        burst_boxImage->sprite = boxSprite;
        burst_boxImage->color.a = 1;
    }
    if (burst_box) {
        burst_box->rect().localScale = {1, 1, 1};
        burst_box->rect().localEuler = {0, 0, 0};
    }
    if (burst_glow) burst_glow->gameObject()->rect().localScale = {1, 1, 1};  // one size throughout
    Show(burst_backdrop, true);
    if (auto colours = boxColours.find(boxSprite); colours != boxColours.end())
        for (size_t i = 0; i < ring.size(); ++i)
            if (ring[i]) ring[i]->color = colours->second[i % colours->second.size()];
    for (vx::Image* p : ring) Show(p, false);
    for (vx::Image* p : sparks) Show(p, false);
    Show(burst_obj, true);
    for (vx::GameObject* obj : covered)
        if (obj && obj->activeSelf()) {
            obj->SetActive(false);
            covered_.push_back(obj);
        }
    StepBurst(0);
}

void OpeningFeel::CountUp(vx::Text* text, const std::string& prefix, int value) {
    if (counting_) StepCount(kCount);
    if (!text) return;
    if (vx::MotionReduced()) {
        counting_ = false;
        text->text = prefix + std::to_string(value);
        return;
    }
    // Over the first reveal the count starts as the burst uncovers it.
    count_ = {text, prefix, value, bursting() ? std::min(0.f, burstT_ - kUncover) : 0.f};
    counting_ = value > 0;
    text->text = prefix + (counting_ ? "0" : std::to_string(value));
}

void OpeningFeel::Fly(bool gems, int from, int to) {
    if (roll_.on) EndRoll();
    if (from == to) return;
    if (vx::MotionReduced()) {
        // Nothing flies: the wallet shows the credited balance at once, with one tick.
        SfxManager::PlaySlot(&SfxManager::TickSound, "TickSound");
        Roll now;
        now.gems = gems;
        ShowRoll(now, to);
        return;
    }
    roll_ = {};
    roll_.on = true;
    roll_.gems = gems;
    roll_.from = from;
    roll_.to = to;
    roll_.count = std::min<int>(FlyerCount(std::abs(to - from)), static_cast<int>(flyers.size()));
    roll_.start = kRevealIcon;
    roll_.end = gems ? CentreOf(gemTarget, kGemWallet) : CentreOf(coinTarget, kCoinWallet);
    // Over the first reveal the icons take off once the burst is over.
    roll_.t = bursting() ? std::min(0.f, burstT_ - kWobble - kBurst) : 0.f;
    for (int i = 0; i < static_cast<int>(flyers.size()); ++i) {
        vx::Image* f = flyers[static_cast<size_t>(i)];
        if (!f) continue;
        f->sprite = gems ? "icon_gem" : "icon_coin";
        Show(f, false);
    }
    if (roll_.count > 0) SfxManager::PlaySlot(&SfxManager::FlyInSound, "FlyInSound");
    ShowRoll(roll_, from);
    StepRoll(0);
}

void OpeningFeel::BuildSkirmer(SkirmersScriptableObjects::rarity rarity, const std::string& voice) {
    if (!skirmerBody) return;
    buildRarity_ = rarity;
    buildBeat_ = BuildBeat(rarity);
    buildT_ = 0;
    voice_ = voice;
    colourFlashed_ = secondFlashed_ = voiced_ = false;
    if (vx::MotionReduced()) {
        // In full colour at once, with its voice line (and the flash of the rarer ones).
        if (buildRarity_ >= SkirmersScriptableObjects::rarity::Epic) Flash();
        Show(skirmerLight, true);
        if (!voice_.empty())
            if (SfxManager* sfx = SfxManager::SSfxManager) sfx->SkirmersVoice_play(voice_);
        EndBuild();
        return;
    }
    StepBuild(0);
}

void OpeningFeel::Finish() {
    if (bursting()) EndBurst();
    if (counting_) StepCount(kCount);
    if (roll_.on) EndRoll();
    if (buildT_ >= 0) EndBuild();
    flashT_ = -1;
    Show(flashing_, false);
    flashing_ = nullptr;
}

bool OpeningFeel::busy() const {
    return bursting() || counting_ || roll_.on || buildT_ >= 0 || flashT_ >= 0;
}

int OpeningFeel::rolling(bool gems) const {
    if (!roll_.on || roll_.gems != gems) return -1;
    const long long span = static_cast<long long>(roll_.to) - roll_.from;
    return static_cast<int>(roll_.from + span * roll_.landed / std::max(1, roll_.count));
}

bool OpeningFeel::Flash() {
    return StartFlash(flash);
}

// Either flash counts towards the limit of flashes; one starting ends the other.
bool OpeningFeel::StartFlash(vx::Image* image) {
    if (!image) return false;
    const double now = scene().time();
    if (now - lastFlash_ < kFlashGap) return false;
    lastFlash_ = now;
    ++flashes_;
    if (flashing_ && flashing_ != image) Show(flashing_, false);
    flashing_ = image;
    flashT_ = 0;
    image->color = {1, 1, 1, kFlashPeak};
    Show(image, true);
    return true;
}

float OpeningFeel::flashAlpha() const {
    if (flashT_ < 0) return 0.f;
    const float held = std::floor(flashT_ * kFlashSteps) / kFlashSteps;  // the step it stands at
    return kFlashPeak * (1 - Clamp01(held / kFlashFade));
}

void OpeningFeel::FrameUpdate(float dt) {
    if (dt < 0 || !std::isfinite(dt)) dt = 0;
    if (bursting()) StepBurst(dt);
    if (counting_) StepCount(dt);
    if (roll_.on) StepRoll(dt);
    if (buildT_ >= 0) StepBuild(dt);
    if (flashT_ >= 0) StepFlash(dt);
}

void OpeningFeel::StepFlash(float dt) {
    flashT_ += dt;
    if (flashT_ >= kFlashFade) {
        flashT_ = -1;
        Show(flashing_, false);
        flashing_ = nullptr;
        return;
    }
    if (flashing_) flashing_->color.a = flashAlpha();
}

// Anticipation: two and a half small turns growing with the glow. Burst: a flash of white light over
// the box, the box swells and fades, the ring flies out and fades; the glow fades with the flash, and as
// both have gone the backdrop lifts and the reveal under it pops in. Under the flash the backdrop still
// stands, so nothing of the reveal (its turning rays, its popping pictures) is drawn again beneath it.
void OpeningFeel::StepBurst(float dt) {
    burstT_ += dt;
    const float t = burstT_;
    if (t >= kWobble + kBurst) {
        EndBurst();
        return;
    }
    if (t < kWobble) {
        const float u = t / kWobble;
        if (burst_box) burst_box->rect().localEuler = {0, 0, 7.f * u * std::sin(u * 2.5f * 2 * kPi)};
        // The glow swells in its light, at one size: a picture of a new size every frame would be
        // stretched anew every frame.
        if (burst_glow) burst_glow->color.a = 0.35f + 0.6f * u;
        return;
    }
    if (!burstSounded_) {
        burstSounded_ = true;
        SfxManager::PlaySlot(&SfxManager::BurstSound, "BurstSound");
        StartFlash(burst_flash ? burst_flash : flash);
        if (burst_box) burst_box->rect().localEuler = {0, 0, 0};
    }
    if (t >= kUncover) {
        Show(burst_backdrop, false);
        Uncover();
    }
    const float u = Clamp01((t - kWobble) / kBurst);
    const float out = vx::Evaluate(vx::Ease::OutCubic, u);
    if (burst_box) {
        const float s = 1 + 0.4f * out;
        burst_box->rect().localScale = {s, s, 1};
    }
    if (burst_boxImage) burst_boxImage->color.a = 1 - u;
    if (burst_glow) burst_glow->color.a = 0.95f * (1 - Clamp01((t - kWobble) / kFlashFade));
    auto spread = [&](std::vector<vx::Image*>& parts, float reach, float turn) {
        const size_t n = parts.size();
        for (size_t i = 0; i < n; ++i) {
            vx::Image* p = parts[i];
            if (!p) continue;
            Show(p, true);
            const float a = turn + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            p->gameObject()->rect().anchoredPosition = {std::cos(a) * reach * out, std::sin(a) * reach * out};
            p->color.a = 1 - u * u;
        }
    };
    spread(ring, kRingReach, 0);
    if (special_) spread(sparks, kSparkReach, kPi / static_cast<float>(std::max<size_t>(1, sparks.size())));
}

void OpeningFeel::EndBurst() {
    burstT_ = -1;
    Show(burst_obj, false);
    // The burst plays once an opening: its pictures (the large glow above all) need not wait for the close.
    if (burst_obj) vx::Hints().Done(*burst_obj);
    Uncover();
}

void OpeningFeel::Uncover() {
    for (vx::GameObject* obj : covered_) Show(obj, true);
    covered_.clear();
}

void OpeningFeel::StepCount(float dt) {
    count_.t += dt;
    const float u = Clamp01(count_.t / kCount);
    const int shown = u >= 1 ? count_.value
                             : static_cast<int>(std::floor(static_cast<double>(count_.value) *
                                                           vx::Evaluate(vx::Ease::OutCubic, u)));
    if (count_.text) count_.text->text = count_.prefix + std::to_string(shown);
    if (u >= 1) counting_ = false;
}

// Each icon flies a gentle arc (a quadratic curve bowed to the side) and lands; the wallet rolls a
// step with each landing, with a soft tick, and its icon pulses once at the last.
void OpeningFeel::StepRoll(float dt) {
    roll_.t += dt;
    int landed = 0;
    for (int i = 0; i < static_cast<int>(flyers.size()); ++i) {
        vx::Image* f = flyers[static_cast<size_t>(i)];
        const float u = (roll_.t - kStagger * static_cast<float>(i)) / kFlight;
        if (i >= roll_.count || u >= 1) {
            if (i < roll_.count) ++landed;
            Show(f, false);
            continue;
        }
        if (!f || u < 0) {
            Show(f, false);
            continue;
        }
        const float e = vx::Evaluate(vx::Ease::InOutCubic, u);
        const float side = (i % 2 == 0 ? 1.f : -1.f) * (160.f + 30.f * static_cast<float>(i));
        const vx::Vec2 control{(roll_.start.x + roll_.end.x) * 0.5f + side, roll_.start.y - 80};
        const float a = (1 - e) * (1 - e), b = 2 * (1 - e) * e, c = e * e;
        f->gameObject()->rect().anchoredPosition = {a * roll_.start.x + b * control.x + c * roll_.end.x,
                                                    a * roll_.start.y + b * control.y + c * roll_.end.y};
        const float s = 1.f - 0.35f * e;
        f->gameObject()->rect().localScale = {s, s, 1};
        Show(f, true);
    }
    if (landed > roll_.landed) {
        roll_.landed = landed;
        SfxManager::PlaySlot(&SfxManager::TickSound, "TickSound");
        ShowRoll(roll_, rolling(roll_.gems));
    }
    vx::GameObject* icon = roll_.gems ? gemTarget : coinTarget;
    const float sinceLast = roll_.t - (kStagger * static_cast<float>(roll_.count - 1) + kFlight);
    if (icon) {
        const float pulse = sinceLast >= 0 && sinceLast < 0.15f ? 1.25f - sinceLast / 0.15f * 0.25f : 1.f;
        icon->rect().localScale = {pulse, pulse, 1};
    }
    if (roll_.landed >= roll_.count && sinceLast >= 0.15f) EndRoll();
}

void OpeningFeel::EndRoll() {
    const Roll done = roll_;
    roll_.on = false;
    for (vx::Image* f : flyers) Show(f, false);
    if (vx::GameObject* icon = done.gems ? gemTarget : coinTarget) icon->rect().localScale = {1, 1, 1};
    // The credited balance as the wallet holds it now (an amount credited meanwhile included).
    GameManager* gm = GameManager::SGameManager;
    int to = done.to;
    if (gm && gm->player) to = done.gems ? gm->player->gems : gm->player->coins;
    ShowRoll(done, to);
}

void OpeningFeel::ShowRoll(const Roll& roll, int value) {
    const std::string text = GameManager::FormatNumber(value);
    if (vx::Text* own = roll.gems ? walletGems : walletCoins) own->text = text;
    if (GameManager* gm = GameManager::SGameManager)
        if (vx::Text* bar = roll.gems ? gm->gemValue : gm->coinValue) bar->text = text;
}

// The skirmer stands dark for the first part of its beat, then its colour comes up with its light; the
// rarest also get beams and a second flash at the end of their beat.
void OpeningFeel::StepBuild(float dt) {
    buildT_ += dt;
    const float t = buildT_;
    if (t >= buildBeat_) {
        EndBuild();
        return;
    }
    using R = SkirmersScriptableObjects::rarity;
    const int rank = static_cast<int>(buildRarity_);
    const bool rarest = buildRarity_ == R::Legendary || buildRarity_ == R::Chromatic;
    const float dark = buildBeat_ * 0.4f;
    const float u = t < dark ? 0.f : Clamp01((t - dark) / (buildBeat_ - dark));
    const float c = vx::Evaluate(vx::Ease::OutCubic, u);
    if (skirmerBody) skirmerBody->color = {c, c, c, 1};
    if (skirmerLight) {
        Show(skirmerLight, true);
        const float s = 0.6f + (0.4f + 0.08f * static_cast<float>(rank)) * c;
        skirmerLight->gameObject()->rect().localScale = {s, s, 1};
        skirmerLight->color.a = (0.3f + 0.1f * static_cast<float>(rank)) * c;
    }
    if (skirmerBeams) {
        Show(skirmerBeams, rarest && u > 0);
        skirmerBeams->rect().localEuler = {0, 0, 30.f * t};
    }
    if (u > 0 && !colourFlashed_) {
        colourFlashed_ = true;
        if (rank >= static_cast<int>(R::Epic)) Flash();
    }
    if (u > 0 && !voiced_) {
        voiced_ = true;
        if (!voice_.empty())
            if (SfxManager* sfx = SfxManager::SSfxManager) sfx->SkirmersVoice_play(voice_);
    }
    if (rarest && !secondFlashed_ && t >= buildBeat_ - kFlashFade) {
        secondFlashed_ = true;
        Flash();
    }
}

void OpeningFeel::EndBuild() {
    buildT_ = -1;
    if (skirmerBody) skirmerBody->color = {1, 1, 1, 1};
    if (skirmerLight) {
        const float peak = 0.3f + 0.1f * static_cast<float>(buildRarity_);
        const float s = 1.f + 0.08f * static_cast<float>(buildRarity_);
        skirmerLight->gameObject()->rect().localScale = {s, s, 1};
        skirmerLight->color.a = peak;
    }
    if (skirmerBeams) {
        using R = SkirmersScriptableObjects::rarity;
        Show(skirmerBeams, buildRarity_ == R::Legendary || buildRarity_ == R::Chromatic);
    }
}
