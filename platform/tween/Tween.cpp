/*
 * Plays tweens in three steps: Add builds one, Update advances it until its time is up, and Leave
 * frees it once it is marked dead. Tweens made inside callbacks wait in a second list and killing
 * only marks, so the list being walked keeps its size; depth_ counts the nested sections that rely
 * on this. While a tween plays or finishes, its raw target pointer is used only after Resolve has
 * matched it with the scene's object for the same id.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/tween/Motion.h"

namespace vx {

namespace {

// Frame steps are floats (1/60 s); their sum may fall a hair short of a duration that is a whole
// number of steps. Within this margin a tween counts as having reached its time.
constexpr double kTimeSlack = 1e-6;

// NaN, infinite and negative times become 0, so durations and delays are finite and never below 0.
float Sanitized(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// The angle from `from` to `to` the short way round, in (-180, 180]; a half turn goes forwards.
float ShortestDelta(float from, float to) {
    // fmod keeps the sign of the difference: 350 to 10 gives -340, which becomes 20; 180 to 0
    // gives -180, which becomes 180.
    float d = std::fmod(to - from, 360.0f);
    if (!std::isfinite(d)) return 0;
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

float Lerp(float a, float b, float p) {
    return a + (b - a) * p;
}

void Fire(std::function<void()>& slot) {
    // Moved out first: the callback may kill its own tween or clear the manager.
    std::function<void()> fn = std::move(slot);
    // A moved-from std::function may still hold something; clearing it makes a callback fire at
    // most once.
    slot = nullptr;
    if (fn) fn();
}

void LogError(const char* line) {
    if (Svc().log != nullptr) Svc().log->Error(line);
}

}  // namespace

// ----- Tween: the chaining setters -----

Tween& Tween::SetDelay(float seconds) {
    // A landed tween already shows its end value, so it takes no delay and finishes at the next
    // update.
    delay_ = landed_ ? 0 : Sanitized(seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    useCurve_ = false;
    return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
    curve_ = curve;
    useCurve_ = true;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

// ----- TweenManager -----

TweenManager::TweenManager(Scene& scene) : scene_(&scene) {}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Idle() {
    static TweenManager idle;
    return idle;
}

TweenManager& Tweens(Scene& scene) {
    if (TweenManager* installed = scene.runner<TweenManager>()) return *installed;
    return TweenManager::Idle();
}

Tween& TweenManager::Add(Tween::Property p, Tween::Target t, Vec3 to, float duration) {
    if (scene_ == nullptr) {
        // Nothing will ever play it: one spare tween, dead from the start, takes the chained calls.
        LogError("tween: this scene runs no tweens; the tween does nothing");
        // Reset on each request, so callbacks and settings chained onto the previous one are
        // dropped.
        idleTween_ = Tween();
        idleTween_.dead_ = true;
        return idleTween_;
    }
    if (t.object != nullptr && &t.object->scene() != scene_) {
        LogError("tween: the target object belongs to another scene; the tween does nothing");
        // Without an object Resolve can only return null, so the tween dies at its first update
        // with no callbacks.
        t = {};
    }
    auto tween = std::make_unique<Tween>();
    tween->id_ = nextId_++;
    tween->property_ = p;
    tween->target_ = t;
    tween->to_ = to;
    tween->duration_ = Sanitized(duration);
    if (MotionReduced()) {
        if (p == Tween::Property::Alpha) {
            tween->duration_ = std::min(tween->duration_, kReducedFadeSeconds);
        } else if (p != Tween::Property::Delay) {
            // Nothing moves: the end value shows from this frame on; the tween only fires its callbacks.
            tween->landed_ = true;
            tween->duration_ = 0;
            if (Resolve(*tween) != nullptr) ApplyFinal(*tween);
        }
    }
    // The list owns the tween through a pointer, so this reference survives the list growing; it
    // ends when a sweep deletes the tween.
    Tween& ref = *tween;
    // While callbacks run, the live list is being walked: newcomers wait for the next update.
    (depth_ > 0 ? incoming_ : tweens_).push_back(std::move(tween));
    return ref;
}

namespace {

Tween::Target TargetOf(GameObject* obj) {
    Tween::Target t;
    if (obj == nullptr) {
        LogError("tween: no target object given; the tween does nothing");
        return t;
    }
    t.owner = obj->id();
    t.object = obj;
    return t;
}

Tween::Target TargetOf(Fadable* f) {
    if (f == nullptr || f->fadedObject() == nullptr) {
        LogError("tween: no target component given; the tween does nothing");
        return {};
    }
    Tween::Target t = TargetOf(f->fadedObject());
    t.faded = f;
    return t;
}

}  // namespace

Tween& TweenManager::MoveX(GameObject* target, float to, float duration) {
    return Add(Tween::Property::MoveX, TargetOf(target), {to, 0, 0}, duration);
}

Tween& TweenManager::MoveY(GameObject* target, float to, float duration) {
    return Add(Tween::Property::MoveY, TargetOf(target), {to, 0, 0}, duration);
}

Tween& TweenManager::Scale(GameObject* target, Vec3 to, float duration) {
    return Add(Tween::Property::Scale, TargetOf(target), to, duration);
}

Tween& TweenManager::Rotate(GameObject* target, Vec3 euler, float duration) {
    return Add(Tween::Property::Rotate, TargetOf(target), euler, duration);
}

Tween& TweenManager::Fade(Fadable* target, float alpha, float duration) {
    return Add(Tween::Property::Alpha, TargetOf(target), {alpha, 0, 0}, duration);
}

Tween& TweenManager::Delay(GameObject* owner, float duration) {
    return Add(Tween::Property::Delay, TargetOf(owner), {}, duration);
}

// Null means the object is gone or the id now leads to a different one. Advance and Kill ask again
// after OnStart, which may have destroyed the target.
GameObject* TweenManager::Resolve(const Tween& t) const {
    if (scene_ == nullptr || !t.target_.owner.valid()) return nullptr;
    GameObject* obj = scene_->Resolve(t.target_.owner);
    return obj == t.target_.object ? obj : nullptr;
}

void TweenManager::ReadStart(Tween& t) {
    RectTransform& r = t.target_.object->rect();
    switch (t.property_) {
        case Tween::Property::MoveX:
            t.from_ = {r.anchoredPosition.x, 0, 0};
            break;
        case Tween::Property::MoveY:
            t.from_ = {r.anchoredPosition.y, 0, 0};
            break;
        case Tween::Property::Scale:
            t.from_ = r.localScale;
            break;
        case Tween::Property::Rotate:
            t.from_ = r.localEuler;
            break;
        case Tween::Property::Alpha:
            if (t.target_.faded != nullptr) t.from_ = {t.target_.faded->fadeAlpha(), 0, 0};
            break;
        case Tween::Property::Delay:
            break;
    }
}

void TweenManager::Apply(Tween& t, float p) {
    RectTransform& r = t.target_.object->rect();
    const Vec3& a = t.from_;
    const Vec3& b = t.to_;
    switch (t.property_) {
        case Tween::Property::MoveX:
            r.anchoredPosition.x = Lerp(a.x, b.x, p);
            break;
        case Tween::Property::MoveY:
            r.anchoredPosition.y = Lerp(a.x, b.x, p);
            break;
        case Tween::Property::Scale:
            r.localScale = {Lerp(a.x, b.x, p), Lerp(a.y, b.y, p), Lerp(a.z, b.z, p)};
            break;
        case Tween::Property::Rotate:
            // From 350 to 10, halfway gives 360: the angle climbs towards 370 instead of sweeping
            // back through 180.
            r.localEuler = {a.x + ShortestDelta(a.x, b.x) * p, a.y + ShortestDelta(a.y, b.y) * p,
                            a.z + ShortestDelta(a.z, b.z) * p};
            break;
        case Tween::Property::Alpha:
            if (t.target_.faded != nullptr) t.target_.faded->SetFadeAlpha(Lerp(a.x, b.x, p));
            break;
        case Tween::Property::Delay:
            break;
    }
}

// Writes to_ itself instead of calling Apply with 1: a curve need not end at 1, and a rotation
// from 350 to 10 would stop at 370.
void TweenManager::ApplyFinal(Tween& t) {
    RectTransform& r = t.target_.object->rect();
    switch (t.property_) {
        case Tween::Property::MoveX:
            r.anchoredPosition.x = t.to_.x;
            break;
        case Tween::Property::MoveY:
            r.anchoredPosition.y = t.to_.x;
            break;
        case Tween::Property::Scale:
            r.localScale = t.to_;
            break;
        case Tween::Property::Rotate:
            r.localEuler = t.to_;
            break;
        case Tween::Property::Alpha:
            if (t.target_.faded != nullptr) t.target_.faded->SetFadeAlpha(t.to_.x);
            break;
        case Tween::Property::Delay:
            break;
    }
}

void TweenManager::Advance(Tween& t, float dt) {
    if (Resolve(t) == nullptr) {
        t.dead_ = true;  // the target is gone: no value, no callback
        return;
    }
    t.elapsed_ += dt;
    if (t.elapsed_ + kTimeSlack < t.delay_) return;
    if (!t.started_) {
        t.started_ = true;
        // Read before OnStart runs, so a change the callback makes to this same property is
        // overwritten below, unless it kills the tween.
        ReadStart(t);
        Fire(t.onStart_);
        if (t.dead_ || Resolve(t) == nullptr) {
            t.dead_ = true;
            return;
        }
    }
    // With delay 0.5, duration 2 and elapsed 1, played is 0.5 and the fraction 0.25. The max
    // covers a delay passed through kTimeSlack, where the difference is just below 0.
    const double played = std::max(0.0, t.elapsed_ - t.delay_);
    // A zero duration ends here, before the division below.
    if (t.duration_ <= 0 || played + kTimeSlack >= t.duration_) {
        ApplyFinal(t);
        // Dead before the callback runs, so a Kill of this id inside OnComplete finds nothing and
        // can't finish it twice.
        t.dead_ = true;
        Fire(t.onComplete_);
        return;
    }
    const float fraction = static_cast<float>(played / t.duration_);
    Apply(t, t.useCurve_ ? t.curve_.Evaluate(fraction) : vx::Evaluate(t.ease_, fraction));
}

void TweenManager::Update(float dt) {
    if (updating_) return;  // a callback asking for an update inside the update: ignored
    // A bad step counts as 0: time stands still, yet tweens without a delay still start and
    // zero-length ones still finish.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    updating_ = true;
    ++depth_;
    // Nothing is added to or removed from tweens_ while depth_ > 0, so indices stay valid.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (!t.dead_) Advance(t, dt);
    }
    updating_ = false;
    Leave();
}

// Pairs with each ++depth_. Only the outermost call frees tweens, so the one Advance or Kill is
// working on outlives its callbacks. Survivors keep their order and newcomers join behind them; a
// newcomer killed meanwhile goes with the clear.
void TweenManager::Leave() {
    if (--depth_ > 0) return;
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead_; });
    for (auto& t : incoming_)
        if (!t->dead_) tweens_.push_back(std::move(t));
    incoming_.clear();
}

// Searches both lists, since a tween made in a callback can be killed before it ever plays. Dead
// ones are skipped, so a finished id matches nothing.
Tween* TweenManager::Find(TweenId id) {
    for (auto* list : {&tweens_, &incoming_})
        for (auto& t : *list)
            if (t->id_ == id && !t->dead_) return t.get();
    return nullptr;
}

void TweenManager::Kill(TweenId id, bool complete) {
    Tween* t = Find(id);
    if (t == nullptr) return;
    ++depth_;
    // Marked first, so a callback that kills the same id returns at once instead of recursing.
    t->dead_ = true;
    if (complete && Resolve(*t) != nullptr) {
        if (!t->started_) {
            t->started_ = true;
            ReadStart(*t);
            Fire(t->onStart_);
        }
        // The tween object lives until the sweep in Leave(), whatever the callback did.
        if (Resolve(*t) != nullptr) {
            ApplyFinal(*t);
            Fire(t->onComplete_);
        }
    }
    Leave();
}

// Marks instead of erasing, since a callback may destroy an object while Update walks the list.
// With nothing running, Leave sweeps at once.
void TweenManager::KillOwner(ObjectId owner) {
    ++depth_;
    for (auto* list : {&tweens_, &incoming_})
        for (auto& t : *list)
            if (t->target_.owner == owner) t->dead_ = true;
    Leave();
}

// nextId_ carries on, so an id kept from before can't match a tween made later.
void TweenManager::Clear() {
    ++depth_;
    for (auto* list : {&tweens_, &incoming_})
        for (auto& t : *list) t->dead_ = true;
    Leave();
}

// Dead tweens stay in the lists until the sweep, so during callbacks the list sizes would count
// too many.
size_t TweenManager::Count() const {
    size_t n = 0;
    for (auto* list : {&tweens_, &incoming_})
        for (auto& t : *list)
            if (!t->dead_) ++n;
    return n;
}

size_t TweenManager::CountFor(ObjectId owner) const {
    size_t n = 0;
    for (auto* list : {&tweens_, &incoming_})
        for (auto& t : *list)
            if (!t->dead_ && t->target_.owner == owner) ++n;
    return n;
}

}  // namespace vx
