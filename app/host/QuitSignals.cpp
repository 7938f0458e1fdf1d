/*
 * Turns a termination signal into a quit request to the engine and remembers which signal came
 * first. The engine pointer is published before the handlers are installed and cleared before the
 * old ones return, so a handler that finds null only records the signal. This state is shared by
 * the whole process, so two overlapping QuitSignals would overwrite each other's engine and saved
 * actions.
 */
#include "app/host/QuitSignals.h"

#include <atomic>
#include <csignal>
#include <iterator>

#include "platform/engine/Engine.h"

namespace vxapp {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<vx::Engine*> gEngine{nullptr};
std::atomic<int> gReceived{0};
struct sigaction gPrevious[std::size(kSignals)];

static_assert(std::atomic<vx::Engine*>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the handler only touches lock-free atomics");

// Only async-signal-safe work: two atomic operations. SA_RESETHAND puts the default action back, so
// a second signal ends the program.
void OnSignal(int signal) {
    int none = 0;
    // Succeeds only while the value is 0: SIGINT followed by SIGTERM still reads as SIGINT.
    gReceived.compare_exchange_strong(none, signal);
    if (vx::Engine* engine = gEngine.load()) engine->RequestQuit();
}

}  // namespace

QuitSignals::QuitSignals(vx::Engine& engine) {
    gReceived.store(0);
    gEngine.store(&engine);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
}

QuitSignals::~QuitSignals() {
    gEngine.store(nullptr);
    // The recorded signal is not cleared, so received() still answers after destruction.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
}

int QuitSignals::received() {
    return gReceived.load();
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal";
    }
}

void IgnoreBrokenPipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace vxapp
