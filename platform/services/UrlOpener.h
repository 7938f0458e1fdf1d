#pragma once
// In this header: UrlOpener, SystemUrlOpener, RecordingUrlOpener.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class Log;

// Opens a web link outside the game.
class UrlOpener {
public:
    virtual ~UrlOpener();
    // Hands the link to the system; false when it was refused or could not be handed over.
    virtual bool Open(const std::string& url) = 0;
    // How many links handed over since the last call the system then failed to open; each failure is
    // counted once. Never blocks.
    virtual int TakeFailedOpens() { return 0; }
};

// True for http:// and https:// links (scheme in any case) with something after the scheme, no
// spaces, no control bytes, and at most 8 KiB long.
bool IsOpenableUrl(std::string_view url);

// Starts `xdg-open URL` (no shell: the link is one argument) and does not wait for it. Finished
// children are reaped without blocking at each Open, at each TakeFailedOpens and on destruction; one
// that ended with an error status or by a signal could not open its link (an error line, and a count
// for TakeFailedOpens).
class SystemUrlOpener : public UrlOpener {
public:
    // `program` is what is started with the link; tests name a harmless or a missing one.
    explicit SystemUrlOpener(Log& log, std::string program = "xdg-open");
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

    // False, with an error line, for a link IsOpenableUrl refuses or when the program cannot be started.
    bool Open(const std::string& url) override;
    int TakeFailedOpens() override;

    // Reaps the children that have finished; never blocks.
    void ReapFinished();
    // The children started and not reaped yet.
    std::size_t Running() const { return children_.size(); }

private:
    struct Child {
        pid_t pid;
        std::string url;
    };
    Log& log_;
    std::string program_;
    std::vector<Child> children_;
    int failed_ = 0;
};

// Keeps the links it is asked to open, for tests; succeeds unless told to refuse.
class RecordingUrlOpener : public UrlOpener {
public:
    bool refuse = false;  // Open answers false (the link is still kept)
    int failLater = 0;    // what the next TakeFailedOpens answers (then 0 again)
    bool Open(const std::string& url) override;
    int TakeFailedOpens() override;
    // Every link passed to Open, in order.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace vx
