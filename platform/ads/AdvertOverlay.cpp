/*
 * Shows an advert as a timed story drawn with scene objects: a logo, a bursting box, three heroes,
 * a filling level bar and an end card. Build creates the whole tree once, hidden, and keeps
 * pointers to the parts that move. BeginAdvert fills in the words and turns the view on; EndAdvert
 * turns it off. In between, FrameUpdate passes the frame time to LocalAdvertService and Animate
 * poses the tree from the elapsed seconds the service reports. Whether an advert shows and whether
 * it can be closed is asked of the service, not decided here.
 */
#include "platform/ads/AdvertOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace vx {

namespace {

constexpr float kPi = 3.14159265f;
const Color kInk{0.06f, 0.05f, 0.16f, 1};
const Color kGold{254 / 255.f, 196 / 255.f, 0, 1};
const Color kSky{85 / 255.f, 202 / 255.f, 252 / 255.f, 1};

// Where each part of the story begins, in seconds.
constexpr float kLootAt = 3.0f, kHeroesAt = 6.5f, kLevelAt = 10.0f, kEndAt = 12.5f;
// Must lie inside the box's part, 3.0 to 6.5 s: the shaking builds up to this moment, and the
// flash, the loot and three sounds are timed from it.
constexpr float kBurstAt = 4.3f;
// Build picks a coin with i % 7 < 4, which gives 4 coins and 3 gems per seven pieces, so 8 and 6
// of the 14. Changing these numbers alone does not keep that split.
constexpr int kCoins = 8, kGems = 6;
constexpr float kRaysGlow = 0.28f;  // the rays' opacity at the middle of their breathing

float Clamp01(float v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}
// Progress of t through [a, b], 0..1.
float Phase(float t, float a, float b) {
    // b has to be greater than a, since equal ends would divide by zero. Phase(3.0, 2.75, 3.2) is
    // 0.25 / 0.45, about 0.56.
    return Clamp01((t - a) / (b - a));
}
// 1 inside [a, b], fading in over `in` seconds after a and out over `out` seconds before b.
float Window(float t, float a, float b, float in, float out) {
    if (t < a || t > b) return 0;
    // The smaller ramp wins, so a window shorter than both fades does not reach 1. A fade of 0
    // makes that edge a hard cut. With a fade in, the value at exactly a is still 0, so callers
    // testing w > 0 switch their object on just after a. Window(6.4, 2.75, 6.5, 0.05, 0.3) is
    // min(1, 0.1 / 0.3), about 0.33.
    return std::min(in > 0 ? Clamp01((t - a) / in) : 1.f, out > 0 ? Clamp01((b - t) / out) : 1.f);
}

// The pivot is the centre, so pos is where the middle of the object sits relative to the anchor. Y
// grows downwards: the header hangs from anchor y 0 with positive offsets, the footer from 1 with
// negative ones.
GameObject* Place(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                  Vec2 size) {
    GameObject* obj = scene.Create(name, parent);
    obj->rect().Place(anchor, {0.5f, 0.5f}, pos, size);
    return obj;
}

// Pictures take no taps, so one lying over a button, such as the cross on the close button, leaves
// the tap to the button. The blocker and the two button images are built without this helper for
// that reason.
Image* Picture(GameObject* obj, const std::string& sprite, Color color = Color::White(), bool fit = true) {
    auto* img = obj->Add<Image>();
    img->sprite = sprite;
    img->color = color;
    img->preserveAspect = fit;
    img->raycastTarget = false;
    return img;
}

// Translated captions differ in length, so the text shrinks to its rectangle, and markup in them
// is shown as plain characters.
Text* Words(GameObject* obj, float size, Color color = Color::White(), float outline = 0) {
    auto* text = obj->Add<Text>();
    text->fontSize = size;
    text->bold = true;
    text->color = color;
    text->outlineWidth = outline;
    text->richText = false;
    text->shrinkToFit = true;
    return text;
}

AudioSource* Sound(GameObject* parent, const std::string& clip) {
    GameObject* obj = parent->scene().Create("sound_" + clip, parent);
    auto* source = obj->Add<AudioSource>();
    source->clip = clip;
    return source;
}

// A Piece may have no image, as barGroup_ does, so null is accepted.
void SetAlpha(Image* img, float a) {
    if (img) img->color.a = a;
}

void SetScale(GameObject* obj, float s) {
    obj->rect().localScale = {s, s, 1};
}

}  // namespace

// The overlay keeps a pointer to the service and uses it every frame, so the service has to
// outlive it. Animate uses most of the parts made here without a null check, so a part removed
// here must go there too.
AdvertOverlay* AdvertOverlay::Build(Scene& scene, GameObject* parent, LocalAdvertService& service,
                                    AdvertArt art, AdvertCaptions captions) {
    GameObject* layer = scene.Create("AdvertLayer", parent);
    layer->rect().Stretch();
    auto* self = layer->Add<AdvertOverlay>();
    self->service_ = &service;
    self->art_ = std::move(art);
    self->captions_ = std::move(captions);
    // Refers to the member, because the parameter `art` has been moved from by now and its strings
    // can no longer be relied on.
    const AdvertArt& a = self->art_;

    // The view blocks every tap beneath it while it shows.
    GameObject* view = scene.Create("AdvertScreen", layer);
    view->rect().Stretch();
    auto* blocker = view->Add<Image>();
    blocker->color = {0.04f, 0.03f, 0.10f, 1};
    blocker->raycastTarget = true;
    // The component sits on the layer, not on this view, so hiding the view leaves the layer
    // itself active.
    view->SetActive(false);
    self->view_ = view;

    GameObject* backdrop = scene.Create("backdrop", view);
    backdrop->rect().Stretch();
    Picture(backdrop, a.backdrop, Color::White(), false);

    GameObject* rays = Place(scene, view, "rays", {0.5f, 0.42f}, {0, 0}, {1800, 1800});
    self->rays_ = {rays, Picture(rays, a.rays, {1, 0.92f, 0.7f, kRaysGlow}), {0, 0}};

    // 0-3 s: the logo.
    GameObject* logo = Place(scene, view, "logo", {0.5f, 0.36f}, {0, 0}, {900, 300});
    self->logo_ = {logo, Picture(logo, a.logo), {0, 0}};

    // 3-6.5 s: the box and what bursts out of it.
    GameObject* box = Place(scene, view, "box", {0.5f, 0.42f}, {0, 0}, {560, 560});
    self->box_ = {box, Picture(box, a.box), {0, 0}};
    GameObject* flash = Place(scene, view, "flash", {0.5f, 0.42f}, {0, 0}, {400, 400});
    self->flash_ = {flash, Picture(flash, a.sparkle, {1, 0.97f, 0.85f, 1}), {0, 0}};
    for (int i = 0; i < kCoins + kGems; ++i) {
        const bool coin = i % 7 < 4;  // coins and gems interleaved round the circle
        GameObject* piece = Place(scene, view, coin ? "loot_coin" : "loot_gem", {0.5f, 0.42f}, {0, 0},
                                  coin ? Vec2{130, 130} : Vec2{120, 120});
        const float angle = (i / float(kCoins + kGems)) * 2 * kPi + 0.3f;
        // (i * 5) % 3 runs 0, 2, 1, so neighbouring pieces land at 280, 460 and 370 units and form
        // no plain ring. The third member below is the piece's resting place; its height is
        // flattened to 0.85. Piece 0, at 0.3 radians, comes to rest near (267, 70).
        const float reach = 280 + 90 * float((i * 5) % 3);
        self->loot_.push_back({piece,
                               Picture(piece, coin ? a.coin : a.gem),
                               {std::cos(angle) * reach, std::sin(angle) * reach * 0.85f}});
    }

    // 6.5-10 s: three heroes on cards.
    for (int i = 0; i < 3; ++i) {
        // The art may bring fewer than three colours or heroes: a missing colour becomes white and
        // a missing portrait the gem picture.
        const Color frame = i < int(a.heroColours.size()) ? a.heroColours[i] : Color::White();
        GameObject* card = Place(scene, view, "hero_card", {0.5f, 0.42f},
                                 {(i - 1) * 330.f, i == 1 ? -40.f : 20.f}, {300, 400});
        Image* back = Picture(card, a.card, frame, false);
        GameObject* portrait = scene.Create("portrait", card);
        portrait->rect().Stretch(18, 18, 18, 60);
        Picture(portrait, i < int(a.heroes.size()) ? a.heroes[i] : a.gem);
        GameObject* shine = Place(scene, card, "shine", {0.5f, 1}, {0, -30}, {220, 36});
        Picture(shine, "", frame.WithAlpha(0.9f), false);
        // The resting place is read here, before Animate moves the card; each frame's sway is
        // added to this stored value.
        self->cards_.push_back({card, back, card->rect().anchoredPosition});
    }

    // 10-12.5 s: a hero and a level bar that fills to the top.
    GameObject* bar = Place(scene, view, "level", {0.5f, 0.42f}, {0, 0}, {860, 620});
    // The group has no picture of its own, so it is switched and scaled as a whole but not faded.
    self->barGroup_ = {bar, nullptr, {0, 0}};
    GameObject* hero = Place(scene, bar, "hero", {0.5f, 0}, {0, 190}, {380, 380});
    Picture(hero, a.heroes.size() > 2 ? a.heroes[2] : a.gem);
    GameObject* back = Place(scene, bar, "bar_back", {0.5f, 1}, {40, -70}, {700, 96});
    Picture(back, a.barBack, Color::White(), false);
    GameObject* fill = scene.Create("bar_fill", back);
    fill->rect().anchorMin = {0, 0};
    fill->rect().anchorMax = {0, 1};
    // The pivot and both anchors start at the left edge, so moving anchorMax.x from 0 to 1 grows
    // the bar to the right. The -24 in height leaves 12 units above and below.
    fill->rect().pivot = {0, 0.5f};
    fill->rect().sizeDelta = {0, -24};
    fill->rect().anchoredPosition = {12, 0};
    self->barFill_ = Picture(fill, a.barFill, Color::White(), false);
    GameObject* badge = Place(scene, bar, "level_badge", {0, 1}, {80, -70}, {150, 150});
    Picture(badge, a.ring, kGold);
    GameObject* levelText = scene.Create("level_text", badge);
    levelText->rect().Stretch(10, 10, 10, 10);
    self->levelText_ = Words(levelText, 72, Color::White(), 4);

    // 12.5-15 s: the end card.
    GameObject* endLogo = Place(scene, view, "end_logo", {0.5f, 0.3f}, {0, 0}, {960, 320});
    self->endLogo_ = {endLogo, Picture(endLogo, a.logo), {0, 0}};
    for (int i = 0; i < 3; ++i) {
        GameObject* star = Place(scene, view, "end_star", {0.5f, 0.3f},
                                 {(i - 1) * 380.f, i == 1 ? -230.f : -170.f}, {120, 120});
        self->stars_.push_back({star, Picture(star, a.sparkle, kGold), star->rect().anchoredPosition});
    }
    GameObject* cta = Place(scene, view, "ad_play", {0.5f, 0.54f}, {0, 0}, {640, 190});
    auto* ctaImage = cta->Add<Image>();
    ctaImage->sprite = a.button;
    auto* ctaButton = cta->Add<Button>();
    // The click listeners hold copies of this pointer, which is a second reason the service has to
    // outlive these buttons.
    LocalAdvertService* svc = &service;
    ctaButton->onClick.AddListener([svc] { svc->Click(); }, cta);
    GameObject* ctaText = scene.Create("caption", cta);
    ctaText->rect().Stretch(40, 20, 40, 30);
    self->ctaText_ = Words(ctaText, 64, Color::White(), 4);
    self->cta_ = {cta, ctaImage, {0, 0}};

    // The caption of each part of the story.
    GameObject* caption = Place(scene, view, "ad_caption", {0.5f, 0.75f}, {0, 0}, {980, 220});
    self->caption_ = Words(caption, 76, Color::White(), 5);

    // Header: countdown, the advert badge, the close button.
    GameObject* ring = Place(scene, view, "ad_timer", {0, 0}, {110, 110}, {124, 124});
    Picture(ring, a.ring, Color::White());
    GameObject* countdown = scene.Create("ad_countdown", ring);
    countdown->rect().Stretch(14, 14, 14, 14);
    self->countdown_ = Words(countdown, 52, Color::White(), 3);
    GameObject* label = Place(scene, view, "ad_label", {0, 0}, {300, 110}, {200, 70});
    Picture(label, a.badge, Color::White(), false);
    GameObject* labelText = scene.Create("text", label);
    labelText->rect().Stretch(12, 8, 12, 8);
    self->label_ = Words(labelText, 30, kInk);

    GameObject* close = Place(scene, view, "ad_close", {1, 0}, {-110, 110}, {124, 124});
    auto* closeImage = close->Add<Image>();
    closeImage->sprite = a.ring;
    closeImage->preserveAspect = true;
    self->close_ = close->Add<Button>();
    self->close_->onClick.AddListener([svc] { svc->Close(); }, close);
    GameObject* cross = scene.Create("icon", close);
    cross->rect().Stretch(34, 34, 34, 34);
    Picture(cross, a.close);
    GameObject* closeIn = Place(scene, view, "ad_close_in", {1, 0}, {-110, 210}, {160, 60});
    self->closeIn_ = Words(closeIn, 36, kSky, 3);

    // Footer: the hint and the progress of the advert.
    GameObject* hint = Place(scene, view, "ad_hint", {0.5f, 1}, {0, -150}, {1000, 90});
    self->hint_ = Words(hint, 36, {0.85f, 0.88f, 1, 1}, 3);
    GameObject* track = Place(scene, view, "ad_progress", {0.5f, 1}, {0, -70}, {1000, 24});
    Picture(track, "", {1, 1, 1, 0.18f}, false);
    GameObject* progress = scene.Create("fill", track);
    progress->rect().anchorMin = {0, 0};
    progress->rect().anchorMax = {0, 1};
    progress->rect().pivot = {0, 0.5f};
    // With no extra size the fill is exactly the anchored share of the track, so Animate sets
    // anchorMax.x and nothing else.
    progress->rect().sizeDelta = {0, 0};
    self->progress_ = Picture(progress, "", kGold, false);

    GameObject* sounds = scene.Create("AdvertSounds", view);
    sounds->rect().Stretch();
    self->sndBox_ = Sound(sounds, a.soundBox);
    self->sndCoins_ = Sound(sounds, a.soundCoins);
    self->sndGems_ = Sound(sounds, a.soundGems);
    self->sndHero_ = Sound(sounds, a.soundHero);
    self->sndLevel_ = Sound(sounds, a.soundLevel);
    self->sndTick_ = Sound(sounds, a.soundTick);
    return self;
}

std::string AdvertOverlay::Say(const std::string& key) const {
    return captions_.translate ? captions_.translate(key) : key;
}

void AdvertOverlay::Awake() {
    if (service_) {
        service_->AttachScreen(this);
        // Remembered so that OnDestroy detaches only what was attached here.
        attached_ = true;
    }
    // The back key closes the advert when its close button would; it acts at the next frame, so that
    // every other listener of this key still sees the advert covering the game.
    if (Engine* engine = Engine::Current()) {
        engine->events().onKey.AddListener(
            [this](const std::string& key) {
                if (key == "Escape" && service_ && service_->IsShowing()) backPressed_ = true;
            },
            gameObject());
    }
}

void AdvertOverlay::OnDestroy() {
    if (service_ && attached_) service_->DetachScreen(this);
    attached_ = false;
}

void AdvertOverlay::BeginAdvert(AdvertType type) {
    if (!view_) return;
    gameObject()->SetAsLastSibling();
    // The words are translated at each start and kept, so a language changed while an advert plays
    // shows from the next one on.
    captionTexts_[0] = Say(captions_.tagline);
    captionTexts_[1] = Say(captions_.loot);
    captionTexts_[2] = Say(captions_.heroes);
    captionTexts_[3] = Say(captions_.level);
    captionTexts_[4] = Say(captions_.play);
    label_->text = Say(captions_.label);
    ctaText_->text = captionTexts_[4];
    hint_->text = type == AdvertType::RewardedVideo ? Say(captions_.rewardHint) : Say(captions_.closeSoon);
    // Before time 0, so even a sound marked at exactly 0 would count as passed by the first
    // Animate call.
    lastT_ = -1;
    view_->SetActive(true);
    // Poses every part at time 0 as soon as the view turns on; otherwise the pose left by the
    // previous advert could be seen first. Animate reads the countdown and the type from the
    // service, so the service must already describe this advert.
    Animate(0, 0);
}

void AdvertOverlay::EndAdvert() {
    if (view_) view_->SetActive(false);
}

// The order matters: a pending back press is handled first and its flag cleared, then time
// advances. Either step may end the advert, so its state is asked again before anything is drawn.
void AdvertOverlay::FrameUpdate(float dt) {
    if (!service_) return;
    if (backPressed_) service_->Close();
    backPressed_ = false;
    service_->Advance(dt);
    if (service_->IsShowing() && view_ && view_->activeSelf()) Animate(service_->elapsed(), dt);
}

// A mark counts as passed when from < mark <= to. Each call's `to` is the next call's `from`, so a
// mark is not hit twice: with 4.3, a step from 4.28 to 4.31 plays and the next one does not. A
// long frame from 4.2 to 5.0 passes 4.3, 4.4 and 4.9 and starts all three sounds together.
void AdvertOverlay::PlayBetween(float from, float to, float mark, AudioSource* sound) {
    if (!sound || from >= mark || to < mark) return;
    sound->SetVolume(art_.effectsLevel ? art_.effectsLevel() : 1.f);
    sound->Play();
}

// Every pose is computed from t alone, with nothing added up from frame to frame, so slow or
// skipped frames cause no drift. lastT_ is carried over for the sounds only.
void AdvertOverlay::Animate(float t, float /*dt*/) {
    const float from = lastT_;
    lastT_ = t;

    // Header and footer.
    countdown_->text = std::to_string(service_->SecondsLeft());
    const float closeIn = service_->CloseAvailableIn();
    close_->interactable = service_->CloseAvailable();
    closeIn_->gameObject()->SetActive(closeIn > 0);
    // Rounded up, so the last fraction of a second reads 1; the text is hidden once nothing is
    // left to wait.
    closeIn_->text = std::to_string(static_cast<int>(std::ceil(closeIn)));
    const bool rewarded = service_->showingType() == AdvertType::RewardedVideo;
    // The reward hint stays to the end, while the closing hint of other adverts goes once the
    // close button works.
    hint_->gameObject()->SetActive(rewarded || closeIn > 0);
    progress_->gameObject()->rect().anchorMax.x = Clamp01(t / LocalAdvertService::kAdvertSeconds);

    // The rays turn and breathe in their glow, at one size: a picture drawn turned is made for its
    // size, and a size that changed every frame would be a new full-screen picture every frame.
    rays_.obj->rect().localEuler.z = t * 14;
    SetAlpha(rays_.image, kRaysGlow * (1 + 0.25f * std::sin(t * 1.7f)));

    // The caption of the part now playing slides up and fades in.
    const float starts[5] = {0, kLootAt, kHeroesAt, kLevelAt, kEndAt};
    // Finds the last part that has begun: at t = 7 the starts 3.0 and 6.5 have passed and 10.0 has
    // not, giving part 2. Stopping at 4 keeps the index inside the arrays.
    int part = 0;
    while (part < 4 && t >= starts[part + 1]) ++part;
    const float ends[5] = {kLootAt, kHeroesAt, kLevelAt, kEndAt, LocalAdvertService::kAdvertSeconds + 1};
    // At t = 6.4 the loot caption has 0.1 s of its 0.25 s fade left, so shown is 0.4 and the text
    // sits 30 * 0.6 = 18 units low. It therefore sinks while fading out, mirroring its entry.
    const float shown = Window(t, starts[part] + 0.2f, ends[part], 0.3f, part == 4 ? 0 : 0.25f);
    // The last part's words are on the call-to-action button, so the caption is hidden there.
    caption_->gameObject()->SetActive(part < 4);
    caption_->text = captionTexts_[part];
    caption_->color.a = shown;
    // The outline has a colour of its own and would stay visible if only the text faded.
    caption_->outlineColor.a = shown;
    caption_->gameObject()->rect().anchoredPosition.y = 30 * (1 - shown);

    // 0-3 s: the logo pops in, sways, and goes.
    {
        const float w = Window(t, 0, kLootAt, 0.01f, 0.3f);
        logo_.obj->SetActive(w > 0);
        const float pop = Evaluate(Ease::OutBack, Phase(t, 0.15f, 0.65f));
        // OutBack overshoots 1 before settling, which makes the pop. The middle factor follows the
        // fade, so the logo shrinks to 85% as it leaves.
        SetScale(logo_.obj, pop * (0.85f + 0.15f * w) * (1 + 0.03f * std::sin(t * 3)));
        logo_.obj->rect().localEuler.z = 3 * std::sin(t * 2.2f);
        SetAlpha(logo_.image, w);
    }

    // 3-6.5 s: the box drops in, shakes, bursts into coins and gems.
    {
        // The box drops in while the logo goes, so no frame of the story is empty.
        const float w = Window(t, kLootAt - 0.25f, kHeroesAt, 0.05f, 0.3f);
        box_.obj->SetActive(w > 0);
        const float drop = Evaluate(Ease::OutBounce, Phase(t, kLootAt - 0.25f, kLootAt + 0.2f));
        box_.obj->rect().anchoredPosition.y = -500 * (1 - drop);
        // Grows from 0 at 3.5 s, after the drop has ended at 3.2 s, to 1 at the burst; halfway, at
        // 3.9 s, the box swings up to 5 degrees each way.
        const float shake = Phase(t, kLootAt + 0.5f, kBurstAt);
        box_.obj->rect().localEuler.z = t < kBurstAt ? std::sin(t * 45) * 10 * shake : 0;
        const float punch =
            t >= kBurstAt ? 1 + 0.25f * (1 - Phase(t, kBurstAt, kBurstAt + 0.35f)) : 1 + 0.08f * shake;
        // Just before the burst the scale is 1.08. At the burst it is 1.25 * 0.82 = 1.025, and it
        // settles to 0.82 within 0.35 s, leaving a smaller, fainter box behind the loot.
        SetScale(box_.obj, punch * (t >= kBurstAt ? 0.82f : 1));
        SetAlpha(box_.image, w * (t >= kBurstAt ? 0.75f : 1));

        const float f = Phase(t, kBurstAt, kBurstAt + 0.5f);
        flash_.obj->SetActive(t >= kBurstAt && f < 1);
        SetScale(flash_.obj, 0.5f + 3.5f * f);
        SetAlpha(flash_.image, 1 - f);

        const float out = Evaluate(Ease::OutCubic, Phase(t, kBurstAt, kBurstAt + 0.7f));
        for (size_t i = 0; i < loot_.size(); ++i) {
            Piece& p = loot_[i];
            p.obj->SetActive(t >= kBurstAt && w > 0);
            const float bob = 14 * std::sin(t * 3 + float(i));
            // The bob is multiplied by `out` as well, so all pieces leave from the same centre
            // point and sway fully only once spread.
            p.obj->rect().anchoredPosition = {p.home.x * out, p.home.y * out + bob * out};
            p.obj->rect().localEuler.z = (1 - out) * 360 * (i % 2 ? 1 : -1) + 8 * std::sin(t * 2 + float(i));
            SetScale(p.obj, 0.3f + 0.7f * out);
            SetAlpha(p.image, w);
        }
    }

    // 6.5-10 s: three heroes pop in one after another.
    for (size_t i = 0; i < cards_.size(); ++i) {
        Piece& c = cards_[i];
        // The cards start at 6.75, 7.3 and 7.85 s. The hero sound and the two ticks after it are
        // marked at these same times, so a changed step has to be changed there too.
        const float at = kHeroesAt + 0.25f + 0.55f * float(i);
        const float w = Window(t, at, kLevelAt, 0.01f, 0.3f);
        c.obj->SetActive(w > 0);
        const float pop = Evaluate(Ease::OutBack, Phase(t, at, at + 0.35f));
        SetScale(c.obj, pop);
        c.obj->rect().anchoredPosition = {c.home.x, c.home.y + 12 * std::sin(t * 2.5f + float(i))};
        c.obj->rect().localEuler.z = (float(i) - 1) * 6 * pop;
        SetAlpha(c.image, w);
    }

    // 10-12.5 s: a level bar fills from 1 to 9.
    {
        const float w = Window(t, kLevelAt, kEndAt, 0.01f, 0.25f);
        barGroup_.obj->SetActive(w > 0);
        SetScale(barGroup_.obj, Evaluate(Ease::OutBack, Phase(t, kLevelAt, kLevelAt + 0.3f)));
        const float fill = Evaluate(Ease::OutQuad, Phase(t, kLevelAt + 0.4f, kLevelAt + 1.9f));
        barFill_->gameObject()->rect().anchorMax.x = fill;
        // Takes away the margin in step with the fill: the width is 700 * fill - 24 * fill, so a
        // full bar is 676 wide with 12 units free at each end, and an empty one is 0 instead of
        // negative.
        barFill_->gameObject()->rect().sizeDelta.x = -24 * fill;
        // Eight steps lead from level 1 to 9: a fill of 0.5 gives 1 + 4 = 5. The small addition
        // keeps a product that rounds just under a whole number from showing one level too few.
        levelText_->text = std::to_string(1 + static_cast<int>(std::floor(fill * 8 + 1e-3f)));
        SetScale(levelText_->gameObject(), fill >= 1 ? 1 + 0.15f * std::sin(t * 10) : 1);
    }

    // 12.5-15 s: the end card with its call to action.
    {
        const bool on = t >= kEndAt;
        endLogo_.obj->SetActive(on);
        SetScale(endLogo_.obj, Evaluate(Ease::OutBack, Phase(t, kEndAt, kEndAt + 0.4f)));
        cta_.obj->SetActive(on);
        const float pop = Evaluate(Ease::OutBack, Phase(t, kEndAt + 0.3f, kEndAt + 0.7f));
        SetScale(cta_.obj, pop * (1 + 0.05f * std::sin(t * 6)));
        for (size_t i = 0; i < stars_.size(); ++i) {
            Piece& s = stars_[i];
            s.obj->SetActive(on);
            const float twinkle = 0.5f + 0.5f * std::sin(t * 5 + float(i) * 2);
            // The stars pop in 0.2 s apart, then pulse between 0.7 and 1.1 of their size, each out
            // of step with the others.
            SetScale(s.obj, Evaluate(Ease::OutBack,
                                     Phase(t, kEndAt + 0.2f * float(i), kEndAt + 0.4f + 0.2f * float(i))) *
                                (0.7f + 0.4f * twinkle));
            s.obj->rect().localEuler.z = t * 40;
        }
    }

    // The story's sounds, each once as its moment passes.
    PlayBetween(from, t, kLootAt + 0.3f, sndBox_);
    PlayBetween(from, t, kBurstAt, sndBox_);
    PlayBetween(from, t, kBurstAt + 0.1f, sndCoins_);
    PlayBetween(from, t, kBurstAt + 0.6f, sndGems_);
    PlayBetween(from, t, kHeroesAt + 0.25f, sndHero_);
    PlayBetween(from, t, kHeroesAt + 0.8f, sndTick_);
    PlayBetween(from, t, kHeroesAt + 1.35f, sndTick_);
    // The moment the level bar is full; it has to match the end of the fill's Phase above.
    PlayBetween(from, t, kLevelAt + 1.9f, sndLevel_);
    PlayBetween(from, t, kEndAt + 0.3f, sndTick_);
}

}  // namespace vx
