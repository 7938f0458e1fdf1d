#pragma once
// Is the internet reachable? One operation starts a check and names the callback for its result.
//
//   ConnectionResult       working, network card disabled, cannot reach website
//   Reachability           the contract
//   NetworkMode            --network auto|online|offline
//   SystemReachability     the real checker: network interfaces, then a TCP connect off the main thread
//   ScriptedReachability   the test double: answers at once, or holds the checks until told
//
// Contract: when the machine has no network at all, Check calls back at once, before it returns, with
// NetworkCardDisabled. Otherwise it calls back later, on the main thread, with Working or
// CannotReachWebsite. Every check started gets exactly one answer while the checker lives; a checker
// that goes away drops the answers still to come.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx {

class Log;

enum class ConnectionResult { Working, NetworkCardDisabled, CannotReachWebsite };

// "working", "network card disabled", "cannot reach website".
const char* ConnectionResultText(ConnectionResult result);

class Reachability {
public:
    using Callback = std::function<void(ConnectionResult)>;
    virtual ~Reachability();
    virtual void Check(Callback done) = 0;
};

enum class NetworkMode { Auto, Online, Offline };

// Parses "auto", "online" or "offline"; false for anything else.
bool ParseNetworkMode(const std::string& text, NetworkMode& out);

// True when some network interface other than loopback is up and running with an IPv4 or IPv6 address.
bool HasNetworkInterfaceUp();

// Hands a task to the main thread (in the game, the engine's task queue); callable from any thread.
using MainThreadPoster = std::function<void(std::function<void()>)>;

// The real checker.
// - Online: every check answers Working at once. Offline: every check answers NetworkCardDisabled at once.
// - Auto: no interface up but loopback: NetworkCardDisabled at once. Otherwise one worker thread tries a
//   TCP connection to each configured host in turn (at most `timeoutMs` each) and posts the result to
//   the main thread: Working at the first connection made, else CannotReachWebsite. Checks started while
//   one runs share its answer, so at most one worker runs at a time.
// The poster (and whatever it posts to) must outlive the checker; after the checker is destroyed the
// worker still finishes its connection attempt but posts nothing.
class SystemReachability : public Reachability {
public:
    struct Settings {
        // "host:port" pairs; a host may be a name or a numeric address ("[::1]:80" for IPv6).
        std::vector<std::string> hosts{"connectivitycheck.gstatic.com:80", "www.wikipedia.org:443",
                                       "one.one.one.one:443"};
        int timeoutMs = 1500;
        // Whether a network exists at all; tests replace it.
        std::function<bool()> hasNetwork = HasNetworkInterfaceUp;
    };

    SystemReachability(NetworkMode mode, MainThreadPoster post, Log& log);
    SystemReachability(NetworkMode mode, MainThreadPoster post, Log& log, Settings settings);
    ~SystemReachability() override;
    SystemReachability(const SystemReachability&) = delete;
    SystemReachability& operator=(const SystemReachability&) = delete;

    void Check(Callback done) override;
    NetworkMode mode() const { return mode_; }

private:
    struct Shared;
    void Answer(ConnectionResult result, Callback& done);

    NetworkMode mode_;
    Log& log_;
    Settings settings_;
    MainThreadPoster post_;
    std::shared_ptr<Shared> shared_;
};

// Tries "host:port" once: true when a TCP connection was made within `timeoutMs` (blocks meanwhile).
bool CanConnect(const std::string& hostAndPort, int timeoutMs);

// For tests. With `answer` set, every check answers it at once; otherwise checks wait until Complete.
class ScriptedReachability : public Reachability {
public:
    std::optional<ConnectionResult> answer;

    void Check(Callback done) override;
    // Answers every waiting check with `result`, in the order they were started.
    void Complete(ConnectionResult result);
    int checks() const { return checks_; }
    size_t waiting() const { return waiting_.size(); }

private:
    int checks_ = 0;
    std::vector<Callback> waiting_;
};

}  // namespace vx
