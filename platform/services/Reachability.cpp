/*
 * Answers whether the internet can be reached, by a fixed mode or by a TCP connection tried on a
 * worker thread. Check answers at once when the mode or the lack of a network settles it;
 * otherwise it queues the callback and starts a worker unless one is running. The worker tries the
 * hosts without the mutex, then posts one task that answers the queued callbacks on the main
 * thread. The shared state is held by shared_ptr, so worker and task may outlive the checker, and
 * `alive` tells them to stop.
 */
#include "platform/services/Reachability.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/services/Log.h"

namespace vx {

Reachability::~Reachability() = default;

const char* ConnectionResultText(ConnectionResult result) {
    switch (result) {
        case ConnectionResult::Working:
            return "working";
        case ConnectionResult::NetworkCardDisabled:
            return "network card disabled";
        case ConnectionResult::CannotReachWebsite:
            return "cannot reach website";
    }
    return "unknown";
}

// `out` keeps its old value when the text is not a known mode; the match is exact, so "Auto"
// fails.
bool ParseNetworkMode(const std::string& text, NetworkMode& out) {
    if (text == "auto") {
        out = NetworkMode::Auto;
    } else if (text == "online") {
        out = NetworkMode::Online;
    } else if (text == "offline") {
        out = NetworkMode::Offline;
    } else {
        return false;
    }
    return true;
}

bool HasNetworkInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // getifaddrs lists interfaces without an address too, with a null pointer here.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = i->ifa_flags;
        found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

namespace {

// Splits "host:port" or "[v6]:port"; false when there is no port.
bool SplitHostPort(const std::string& text, std::string& host, std::string& port) {
    // "[::1]:80": the bracket closes at 4, so the host is the three characters from 1, "::1", and
    // the port starts at 6.
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') return false;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        const size_t colon = text.rfind(':');
        if (colon == std::string::npos) return false;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    return !host.empty() && !port.empty();
}

bool ConnectOne(const addrinfo& a, int timeoutMs) {
    // Non-blocking, so that connect returns at once and the poll below sets the time limit.
    const int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0) return false;
    bool ok = false;
    if (::connect(fd, a.ai_addr, a.ai_addrlen) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        int rc = 0;
        for (;;) {
            // A signal can interrupt poll; the time left is worked out anew so that retries share
            // one deadline.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) break;
            rc = ::poll(&p, 1, static_cast<int>(left));
            if (rc >= 0 || errno != EINTR) break;
        }
        if (rc > 0) {
            // A refused connection makes the socket ready too; SO_ERROR tells success (0) from
            // failure.
            int err = 0;
            socklen_t len = sizeof err;
            ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool CanConnect(const std::string& hostAndPort, int timeoutMs) {
    std::string host, port;
    if (!SplitHostPort(hostAndPort, host, port)) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
    bool ok = false;
    for (addrinfo* a = found; a && !ok; a = a->ai_next) ok = ConnectOne(*a, timeoutMs);
    ::freeaddrinfo(found);
    return ok;
}

// What the main thread and the worker share. `waiting` and `inFlight` are touched on the main thread
// only; `alive` is guarded by the mutex, which the worker holds while it posts.
struct SystemReachability::Shared {
    std::mutex mutex;
    bool alive = true;
    bool inFlight = false;
    std::vector<Callback> waiting;
    // The result logged last; empty at first, so the first answer differs from it and is logged.
    std::optional<ConnectionResult> last;
};

SystemReachability::SystemReachability(NetworkMode mode, MainThreadPoster post, Log& log)
    : SystemReachability(mode, std::move(post), log, Settings{}) {}

SystemReachability::SystemReachability(NetworkMode mode, MainThreadPoster post, Log& log, Settings settings)
    : mode_(mode),
      log_(log),
      settings_(std::move(settings)),
      post_(std::move(post)),
      shared_(std::make_shared<Shared>()) {}

SystemReachability::~SystemReachability() {
    // Waits for a worker that is posting right now; one that comes later sees `alive` false and
    // does not post.
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->alive = false;
}

void SystemReachability::Answer(ConnectionResult result, Callback& done) {
    if (shared_->last != result) {
        log_.Info(std::string("network: ") + ConnectionResultText(result));
        shared_->last = result;
    }
    if (done) done(result);
}

void SystemReachability::Check(Callback done) {
    if (mode_ == NetworkMode::Online) return Answer(ConnectionResult::Working, done);
    if (mode_ == NetworkMode::Offline) return Answer(ConnectionResult::NetworkCardDisabled, done);
    if (!settings_.hasNetwork || !settings_.hasNetwork())
        return Answer(ConnectionResult::NetworkCardDisabled, done);

    // Queued before the test, so a check that joins a running worker gets its answer as well.
    shared_->waiting.push_back(std::move(done));
    if (shared_->inFlight) return;
    shared_->inFlight = true;

    // Captures copies and the shared state but not `this`, as the checker may be gone while the
    // thread runs.
    std::thread([shared = shared_, post = post_, hosts = settings_.hosts, timeoutMs = settings_.timeoutMs,
                 log = &log_]() {
        ConnectionResult result = ConnectionResult::CannotReachWebsite;
        for (const std::string& host : hosts) {
            if (CanConnect(host, timeoutMs)) {
                result = ConnectionResult::Working;
                break;
            }
        }
        // Held while posting, so the destructor cannot finish in between. The poster must queue
        // the task and not run it here: the task locks the same mutex.
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (!shared->alive || !post) return;
        post([shared, result, log] {
            std::vector<Callback> waiting;
            {
                // Released before the callbacks run, as one of them may destroy the checker, whose
                // destructor takes this mutex.
                std::lock_guard<std::mutex> relock(shared->mutex);
                if (!shared->alive) return;
            }
            // Back on the main thread, with the checker alive: the log outlives it.
            waiting.swap(shared->waiting);
            // Cleared, and the queue emptied, before the callbacks: one that calls Check again
            // starts a new worker instead of waiting on this finished one.
            shared->inFlight = false;
            if (shared->last != result) {
                log->Info(std::string("network: ") + ConnectionResultText(result));
                shared->last = result;
            }
            for (auto& cb : waiting)
                if (cb) cb(result);
        });
    }).detach();
}

void ScriptedReachability::Check(Callback done) {
    ++checks_;
    if (answer) {
        if (done) done(*answer);
        return;
    }
    waiting_.push_back(std::move(done));
}

void ScriptedReachability::Complete(ConnectionResult result) {
    std::vector<Callback> waiting;
    // Taken out first, so a check started by a callback waits for the next Complete.
    waiting.swap(waiting_);
    for (auto& cb : waiting)
        if (cb) cb(result);
}

}  // namespace vx
