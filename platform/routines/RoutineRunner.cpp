/*
 * Keeps the unfinished routines of scene objects and resumes them as their waits end. Start runs a
 * routine to its first wait and stores it; Update then tests the stored waits once per call,
 * resumes the ready ones and arms the next wait. While Update walks entries_, new routines collect
 * in incoming_ and stopped ones are only marked dead, so the list keeps its size and order until
 * the walk is over.
 */
#include "platform/routines/RoutineRunner.h"

#include "platform/scene/Scene.h"

namespace vx {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // absorbs float steps: 300 frames of 1/60 s are 5 seconds
}

// Turns a relative wait into a deadline counted from the moment of resuming, so lateness carries
// over: a 1 s wait due at 2.0 but resumed at 2.01 is followed by a 1 s wait due at 3.01.
void RoutineRunner::Arm(Entry& e, double now) {
    auto& p = e.routine.promise();
    if (p.wait == WaitKind::Seconds) e.resumeAt = now + static_cast<double>(p.seconds);
}

void RoutineRunner::Start(ObjectId owner, Routine&& routine) {
    if (!routine.valid()) return;
    Entry e{owner, std::move(routine), 0, updateCount_, false};
    e.routine.promise().wait = WaitKind::None;
    e.routine.Resume();  // runs at once up to the first wait
    if (e.routine.done()) return;
    GameObject* obj = scene_.Resolve(owner);
    if (!obj || !obj->activeInHierarchy()) return;  // the routine switched off its own object
    Arm(e, scene_.time());
    (updating_ ? incoming_ : entries_).push_back(std::move(e));
}

void RoutineRunner::Update(double now) {
    updating_ = true;
    ++updateCount_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead) continue;
        GameObject* obj = scene_.Resolve(e.owner);
        if (!obj || !obj->activeInHierarchy()) {
            e.dead = true;
            continue;
        }
        auto& p = e.routine.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = now + kTimeEpsilon >= e.resumeAt;
                break;
            case WaitKind::Until:
                ready = !p.condition || p.condition();
                break;
        }
        // The test above may have run game code; look the entry up again by index.
        if (!ready || entries_[i].dead) continue;
        Entry& cur = entries_[i];
        cur.routine.promise().wait = WaitKind::None;
        cur.routine.Resume();
        Entry& after = entries_[i];
        if (after.routine.done())
            after.dead = true;
        else
            Arm(after, now);
    }
    updating_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    for (auto& e : incoming_) entries_.push_back(std::move(e));
    incoming_.clear();
}

// A routine may stop its own object from inside Resume. Erasing then would destroy the running
// routine and shift the indexes Update is using, so entries_ is only marked; incoming_ is not
// being walked and can shrink at once.
void RoutineRunner::KillOwner(ObjectId owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.dead = true;
    for (auto& e : incoming_)
        if (e.owner == owner) e.dead = true;
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    std::erase_if(incoming_, [](const Entry& e) { return e.dead; });
}

void RoutineRunner::Clear() {
    if (updating_) {
        for (auto& e : entries_) e.dead = true;
    } else {
        entries_.clear();
    }
    incoming_.clear();
}

size_t RoutineRunner::Count() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.dead) ++n;
    // KillOwner erases from incoming_ immediately, so what is left there needs no dead test.
    return n + incoming_.size();
}

size_t RoutineRunner::CountFor(ObjectId owner) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.dead && e.owner == owner) ++n;
    for (auto& e : incoming_)
        if (e.owner == owner) ++n;
    return n;
}

}  // namespace vx
