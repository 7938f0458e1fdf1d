/*
 * These tests drive SystemReachability with a PostBox as its main-thread queue and loopback
 * sockets as the hosts it tries, so no outside network is needed. Check either calls back before
 * it returns, when the mode or a missing network settles the answer, or leaves the answer to come
 * through the PostBox. In the second case no callback runs until the test drains the box, which
 * lets a test look at the state before delivery. Box, log and listener are declared ahead of the
 * checker, so they outlive it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/Reachability.h"

namespace vx {
namespace {

// Tasks posted from any thread, run when the test drains them (the test's "main thread").
struct PostBox {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
    MainThreadPoster Poster() {
        // The returned function holds a pointer to this box, so the box must outlive every copy of
        // the function and every thread that may still call it.
        return [this](std::function<void()> fn) {
            std::lock_guard<std::mutex> lock(mutex);
            tasks.push_back(std::move(fn));
        };
    }
    size_t Drain() {
        // The queue is swapped out under the lock and run without it. A task that posts again can
        // then take the mutex without deadlock, and what it posts waits for the next Drain and
        // isn't counted in this one.
        std::vector<std::function<void()>> now;
        {
            std::lock_guard<std::mutex> lock(mutex);
            now.swap(tasks);
        }
        for (auto& t : now) t();
        return now.size();
    }
    // Drains until `done` holds or a few seconds pass.
    bool DrainUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The condition is evaluated once more, so an answer delivered by the very last Drain
        // still counts as success.
        return done();
    }
};

// A listening socket on 127.0.0.1 with a port of the system's choosing.
struct Listener {
    int fd = -1;
    int port = 0;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // The port stays zero from the initialisation above, which makes bind choose a free one;
        // getsockname then reads back which.
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // The steps are chained, so if one of them fails the port keeps its 0, the value a caller
        // can test for.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 && ::listen(fd, 4) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd); }
};

// A port on 127.0.0.1 that nothing listens on (bound and closed again).
int ClosedPort() {
    // The listener closes its socket when this function returns, after the number has been copied
    // out. Nothing reserves the port afterwards, so the tests use it straight away.
    Listener l;
    int port = l.port;
    return port;
}

TEST(ReachabilityTest, ForcedModesAndAMachineWithoutNetworkAnswerBeforeCheckReturns) {
    struct Case {
        NetworkMode mode;
        bool network;
        ConnectionResult expected;
    } cases[] = {
        {NetworkMode::Online, false, ConnectionResult::Working},
        {NetworkMode::Offline, true, ConnectionResult::NetworkCardDisabled},
        {NetworkMode::Auto, false, ConnectionResult::NetworkCardDisabled},
    };
    for (auto& c : cases) {
        CaptureLog log;
        PostBox box;
        SystemReachability::Settings s;
        s.hasNetwork = [&] { return c.network; };
        SystemReachability checker(c.mode, box.Poster(), log, s);
        std::optional<ConnectionResult> got;
        checker.Check([&](ConnectionResult r) { got = r; });
        // Nothing has been drained yet, so a value here proves that the callback ran inside Check
        // itself. The empty Drain below shows that no second answer was queued.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
        EXPECT_EQ(box.Drain(), 0u);
    }
}

TEST(ReachabilityTest, WithANetworkTheResultArrivesLaterThroughTheMainThread) {
    Listener open;
    ASSERT_NE(open.port, 0);
    // The cases cover one reachable host, a reachable host after a refused one, and a list with no
    // usable entry. In the last, two of the three entries are malformed and must count as
    // unreachable rather than break the check.
    struct Case {
        std::vector<std::string> hosts;
        ConnectionResult expected;
    } cases[] = {
        {{"127.0.0.1:" + std::to_string(open.port)}, ConnectionResult::Working},
        {{"127.0.0.1:" + std::to_string(ClosedPort()), "127.0.0.1:" + std::to_string(open.port)},
         ConnectionResult::Working},
        {{"127.0.0.1:" + std::to_string(ClosedPort()), "no-port-given", "[::1"},
         ConnectionResult::CannotReachWebsite},
    };
    for (auto& c : cases) {
        CaptureLog log;
        PostBox box;
        SystemReachability::Settings s;
        s.hosts = c.hosts;
        s.timeoutMs = 500;
        s.hasNetwork = [] { return true; };
        SystemReachability checker(NetworkMode::Auto, box.Poster(), log, s);
        std::vector<ConnectionResult> got;
        const std::thread::id main = std::this_thread::get_id();
        bool onMain = true;
        auto cb = [&](ConnectionResult r) {
            got.push_back(r);
            // The flag is combined with its old value, so a single call on a wrong thread keeps it
            // false whatever later calls do.
            onMain = onMain && std::this_thread::get_id() == main;
        };
        checker.Check(cb);
        checker.Check(cb);  // a second check while the first runs shares its answer
        // This holds however fast the worker is, because an answer can only be waiting in the box
        // until the first Drain.
        EXPECT_TRUE(got.empty());
        ASSERT_TRUE(box.DrainUntil([&] { return got.size() == 2; })) << c.hosts.front();
        EXPECT_EQ(got[0], c.expected);
        EXPECT_EQ(got[1], c.expected);
        EXPECT_TRUE(onMain);
        EXPECT_TRUE(log.Contains(ConnectionResultText(c.expected)));
        // Another check later starts afresh.
        checker.Check(cb);
        ASSERT_TRUE(box.DrainUntil([&] { return got.size() == 3; }));
    }
}

TEST(ReachabilityTest, ACheckerThatGoesDropsTheAnswerStillToCome) {
    Listener open;
    CaptureLog log;
    PostBox box;
    // It lives outside the inner block because the callback refers to it and may, if the checker
    // fails to drop the answer, run after that block ends.
    bool called = false;
    {
        SystemReachability::Settings s;
        s.hosts = {"127.0.0.1:" + std::to_string(open.port)};
        s.hasNetwork = [] { return true; };
        SystemReachability checker(NetworkMode::Auto, box.Poster(), log, s);
        checker.Check([&](ConnectionResult) { called = true; });
    }
    // Whatever the worker managed to post before the checker went does nothing now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    box.Drain();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace vx
