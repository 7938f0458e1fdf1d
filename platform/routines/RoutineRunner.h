#pragma once
// Runs the timed routines of a scene. Each routine belongs to a scene object; it is dropped when the
// object is destroyed or deactivated, and nothing of it runs afterwards. The engine owns one for the
// scene it runs, installs it there (components start their routines through it) and updates it in
// the frame's routine step.
#include <cstdint>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/ObjectRunner.h"

namespace vx {

class Scene;

class RoutineRunner final : public RoutineHost {
public:
    explicit RoutineRunner(Scene& scene) : scene_(scene) {}
    // Runs the routine at once up to its first wait, then keeps it if it is not finished.
    void Start(ObjectId owner, Routine&& routine) override;
    // Resumes every routine whose wait is over; `now` is the scene time in seconds. Routines started
    // during this update wait for the next one.
    void Update(double now);
    void KillOwner(ObjectId owner) override;
    void Clear();
    size_t Count() const;
    size_t CountFor(ObjectId owner) const;

    // What the scene tells it: a switched-off or destroyed object's routines end with it.
    void OnOwnerStopped(ObjectId owner) override { KillOwner(owner); }
    void OnOwnerGone(ObjectId owner) override { KillOwner(owner); }
    void OnSceneCleared() override { Clear(); }

private:
    struct Entry {
        ObjectId owner;
        Routine routine;
        double resumeAt = 0;
        uint64_t startedFrame = 0;
        bool dead = false;
    };
    void Arm(Entry& e, double now);
    Scene& scene_;
    std::vector<Entry> entries_;
    std::vector<Entry> incoming_;
    bool updating_ = false;
    uint64_t updateCount_ = 0;
};

}  // namespace vx
