#pragma once
// Tweens: move (anchored x or y), scale, rotate, fade (image colour alpha, canvas group alpha) and a
// plain delay. Each has a duration, a delay, an easing or a curve, a start callback (fires once, when the
// tween begins to play after its delay; the start value is read then) and a completion callback (fires
// after the final value is set). A tween dies with its target's object, without callbacks.
//
//   vx::Tweens(scene()).MoveX(panel, -120, 0.4f).SetEase(curve).OnComplete([this]{ ... });
//
// The returned reference is for chaining at once; keep a TweenId to act on the tween later. While
// motion is reduced (platform/tween/Motion.h) a move, scale or rotation is set to its end value as it is
// made and ignores its delay (its callbacks fire at the next update), and a fade lasts at most
// kReducedFadeSeconds. The engine
// owns the tween runner of the scene it runs, installs it there and updates it in the frame's tween step.
//
// In this header: Tween, TweenManager.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/ObjectRunner.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Fadable.h"

namespace vx {

class Scene;
class GameObject;

using TweenId = uint64_t;

class Tween {
public:
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& SetEase(const Curve& curve);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    TweenId id() const { return id_; }

    // Engine-internal.
    enum class Property { MoveX, MoveY, Scale, Rotate, Alpha, Delay };
    struct Target {
        ObjectId owner;
        GameObject* object = nullptr;
        Fadable* faded = nullptr;
    };

private:
    friend class TweenManager;
    TweenId id_ = 0;
    Property property_ = Property::Delay;
    Target target_;
    Vec3 from_{}, to_{};
    float duration_ = 0, delay_ = 0;
    double elapsed_ = 0;  // summed in double so that many small frame steps land on the duration
    bool useCurve_ = false;
    Ease ease_ = Ease::OutQuad;
    Curve curve_;
    bool started_ = false, dead_ = false;
    bool landed_ = false;  // made while motion was reduced: at its end value from the start, no delay
    std::function<void()> onStart_, onComplete_;
};

class TweenManager final : public ObjectRunner {
public:
    explicit TweenManager(Scene& scene);
    ~TweenManager() override;

    Tween& MoveX(GameObject* target, float to, float duration);     // anchoredPosition.x
    Tween& MoveY(GameObject* target, float to, float duration);     // anchoredPosition.y
    Tween& Scale(GameObject* target, Vec3 to, float duration);      // localScale
    Tween& Rotate(GameObject* target, Vec3 euler, float duration);  // localEuler, the shortest way
    Tween& Fade(Fadable* target, float alpha, float duration);      // an image's or a group's alpha
    Tween& Delay(GameObject* owner, float duration);                // nothing moves; callbacks only

    // Advances every tween; tweens created during the update begin with the next one.
    void Update(float dt);
    // complete=true: the tween jumps to its end (OnStart first if it had not begun), then OnComplete
    // fires; complete=false: it stops where it is, without callbacks.
    void Kill(TweenId id, bool complete = false);
    void KillOwner(ObjectId owner);  // no callbacks
    void Clear();
    size_t Count() const;  // live tweens
    size_t CountFor(ObjectId owner) const;

    // What the scene tells it: a destroyed object's tweens die without callbacks; a switched-off
    // object's tweens play on.
    void OnOwnerStopped(ObjectId) override {}
    void OnOwnerGone(ObjectId owner) override { KillOwner(owner); }
    void OnSceneCleared() override { Clear(); }

    // A runner that belongs to no scene: every tween it is asked for does nothing (logged).
    static TweenManager& Idle();

private:
    TweenManager() = default;
    Tween& Add(Tween::Property p, Tween::Target t, Vec3 to, float duration);
    void Advance(Tween& t, float dt);
    void ReadStart(Tween& t);
    void Apply(Tween& t, float progress);
    void ApplyFinal(Tween& t);
    GameObject* Resolve(const Tween& t) const;
    Tween* Find(TweenId id);
    void Leave();             // ends a callback-running section; sweeps when the outermost one ends
    Scene* scene_ = nullptr;  // null for the idle runner
    Tween idleTween_;         // what the idle runner hands out: never played
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> incoming_;
    bool updating_ = false;
    int depth_ = 0;  // > 0 while an update or a completing Kill runs callbacks
    TweenId nextId_ = 1;
};

// The tween runner installed in the scene (the engine's), or the idle runner when the scene runs none.
TweenManager& Tweens(Scene& scene);

}  // namespace vx
