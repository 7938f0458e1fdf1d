#pragma once
// SIGTERM, SIGINT and SIGHUP ask the game to quit, in every mode, headless included: the first one makes
// the engine quit at its next frame (paused or not), so the quit steps run and the record is written;
// a second one, while those steps run, ends the program at once as the signal would by default. The
// handlers are in place while a QuitSignals lives; make it after the front end (which may set up
// handlers of its own) and let it go before the engine does.
//
//   vxapp::QuitSignals signals(engine);
//   ... run ...
//   if (int sig = vxapp::QuitSignals::received()) exitCode = 128 + sig;  // stopped, not finished
namespace vx {
class Engine;
}

namespace vxapp {

class QuitSignals {
public:
    explicit QuitSignals(vx::Engine& engine);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that asked for the quit, or 0 when none came.
    static int received();
    // "SIGTERM", "SIGINT" or "SIGHUP" (else "signal").
    static const char* Name(int signal);
};

// A write to a pipe nobody reads any more (stderr into `head -1` that has ended) fails with EPIPE
// instead of ending the program with SIGPIPE: the log goes on to its file and the game plays on to its
// quit steps. For the whole run, in every mode.
void IgnoreBrokenPipes();

}  // namespace vxapp
