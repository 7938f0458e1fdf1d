#pragma once
// A list of listeners (click listeners, value-changed listeners). Invoking works on a snapshot, so a
// listener may add or remove listeners, or destroy its own object, while it runs. A listener added with
// an owner object is skipped and swept once that object is gone.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Weak.h"

namespace vx {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;
    uint64_t AddListener(Fn fn, GameObject* owner = nullptr) {
        uint64_t id = ++nextId_;
        listeners_.push_back({id, std::move(fn), Weak<GameObject>(owner), owner != nullptr});
        return id;
    }
    void RemoveListener(uint64_t id) {
        for (auto& l : listeners_)
            if (l.id == id) l.dead = true;
        Sweep();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.dead = true;
        Sweep();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_)
            if (Alive(l)) ++n;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        std::vector<uint64_t> ids;
        ids.reserve(listeners_.size());
        for (auto& l : listeners_) ids.push_back(l.id);
        for (uint64_t id : ids) {
            Fn fn;
            for (auto& l : listeners_)
                if (l.id == id && Alive(l)) fn = l.fn;  // copy: the listener may remove itself
            if (fn) fn(args...);
        }
        --depth_;
        Sweep();
    }

private:
    struct Listener {
        uint64_t id;
        Fn fn;
        Weak<GameObject> owner;
        bool owned;
        bool dead = false;
    };
    static bool Alive(const Listener& l) { return !l.dead && (!l.owned || l.owner.get()); }
    void Sweep() {
        if (depth_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) { return !Alive(l); });
    }
    std::vector<Listener> listeners_;
    uint64_t nextId_ = 0;
    int depth_ = 0;
};

}  // namespace vx
