#pragma once
// Work handed to the main thread. Any thread may post a task; the engine runs the tasks in the first
// step of its next frame, on the main thread, in the order they were posted (so the tasks of one thread
// keep their order). A task posted while the tasks run (by a task, say) runs at the next drain, never in
// the same one, so a task that posts itself again cannot hold a frame forever.
//
//   // a worker thread, once its answer is ready:
//   post([weak = vx::Weak<Banner>(banner), online] { if (Banner* b = weak.get()) b->Show(online); });
//
// Lifetime: a task may run after the object that asked for it is gone (a destruction, a scene reload),
// so a task that touches a scene object reaches it through a weak handle, never a raw pointer. The
// function from Poster() may be kept anywhere, even past the queue: once the queue is closed or
// destroyed, posting through it drops the task. Tasks still pending at Close() are dropped unrun; they
// are destroyed on the thread that closes the queue. A task must not throw.
//
// Needs nothing but the standard library, so services below the engine can take a Poster().
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vx {

class TaskQueue {
public:
    using Task = std::function<void()>;
    using Poster = std::function<void(Task)>;

    TaskQueue() : state_(std::make_shared<State>()) {}
    ~TaskQueue() { Close(); }
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // Any thread. False (and the task dropped) once the queue is closed, or for an empty task.
    bool Post(Task task) { return Push(*state_, std::move(task)); }

    // A posting function for services and worker threads; safe to call after the queue is gone.
    Poster poster() const {
        return [state = state_](Task task) { Push(*state, std::move(task)); };
    }

    // Main thread: runs the tasks posted before the call, oldest first, and returns how many ran.
    std::size_t Drain() {
        std::vector<Task> batch;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            batch.swap(state_->tasks);
        }
        for (Task& task : batch) task();
        return batch.size();
    }

    // Tasks waiting for the next drain.
    std::size_t pending() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->tasks.size();
    }

    // Drops the pending tasks and refuses every later post.
    void Close() {
        std::vector<Task> dropped;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->closed = true;
            dropped.swap(state_->tasks);
        }
        // `dropped` goes here, outside the lock: a task's captures may post as they are destroyed.
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<Task> tasks;
        bool closed = false;
    };

    static bool Push(State& state, Task task) {
        if (!task) return false;
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.closed) return false;
        state.tasks.push_back(std::move(task));
        return true;
    }

    std::shared_ptr<State> state_;
};

}  // namespace vx
