/*
 * Keeps one process-wide flag as a relaxed atomic: the flag orders no other memory between
 * threads.
 */
#include "platform/tween/Motion.h"

#include <atomic>

namespace vx {

namespace {

std::atomic<bool> gReduced{false};

}  // namespace

bool MotionReduced() {
    return gReduced.load(std::memory_order_relaxed);
}

void SetMotionReduced(bool reduced) {
    gReduced.store(reduced, std::memory_order_relaxed);
}

}  // namespace vx
