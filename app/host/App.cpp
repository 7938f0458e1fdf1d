#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/host/ContentCheck.h"
#include "app/host/Host.h"
#include "app/host/QuitSignals.h"
#include "app/host/SaveTrouble.h"
#include "app/host/StartProblemWindow.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameStats.h"
#include "platform/sdl/MessageWindow.h"
#include "platform/services/AdvertService.h"
#include "platform/services/Analytics.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/LocalAdvertService.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Reachability.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteStore.h"
#include "platform/services/UrlOpener.h"
#include "screens/GameScene.h"

namespace vxapp {

void Host::RestartFrameStats() {
    if (frameStats_) frameStats_->Clear();
}

namespace {

using Clock = std::chrono::steady_clock;

// How long the quit waits for a store file another program holds: a quit the player asked for, and
// one a signal asked for (the system may not give more before it kills the game).
constexpr int kQuitWaitMs = 10'000;
constexpr int kSignalQuitWaitMs = 1'000;
// The exit status of a quit that left changes to the progress unsaved.
constexpr int kExitUnsaved = 5;

class HeadlessHost : public Host {
public:
    HeadlessHost(vx::Engine& engine, const vx::Resources& content, vx::Log& log) : engine_(engine) {
        audio_ = StartHeadlessAudio(content, log, poll_);
    }
    vx::Engine& engine() override { return engine_; }
    void Step() override {
        const vx::FrameTimes::Mark start = vx::FrameTimes::Now();
        engine_.Frame(1.0f / 60.0f);
        poll_();
        if (frameStats_) frameStats_->AddSince(start);
    }
    bool Screenshot(const std::filesystem::path&, std::string& error) override {
        error = "screenshots need --offscreen or a window";
        return false;
    }
    void Present() override {}
    void PumpEvents() override { poll_(); }
    float NextFrameTime() override { return 1.0f / 60.0f; }
    bool interactive() const override { return false; }

private:
    vx::Engine& engine_;
    std::function<void()> poll_;
    std::shared_ptr<void> audio_;
};

std::filesystem::path ProgramFolder(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    return std::filesystem::absolute(argv0, ec).parent_path();
}

long PeakMemoryKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int RunApp(int argc, const char* const* argv) {
    auto startedAt = Clock::now();
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vexabox: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("VexaBox 0.1.0");
        return 0;
    }

    // Whoever reads the game's output may go (`vexabox 2>&1 | head -1`): a failed write is not the end.
    IgnoreBrokenPipes();
    // What the game creates is the player's alone: the store library's files too (see DataFolder.h).
    ::umask(077);

    std::filesystem::path content = options.contentDir.empty()
                                        ? ProgramFolder(argc > 0 ? argv[0] : "vexabox") / "content"
                                        : options.contentDir;
    std::filesystem::path data = options.dataDir.empty() ? vx::DefaultDataFolder() : options.dataDir;

    // One game a data folder: a second one says so and leaves before it touches anything in it.
    std::string folderError;
    vx::CreatePrivateFolder(data, folderError);  // EnsureFolder, below, logs what stands in the way
    vx::DataFolderLock folderLock(data);
    if (folderLock.status() == vx::DataFolderLock::Status::HeldElsewhere) {
        std::fprintf(stderr, "vexabox: %s\n", folderLock.message().c_str());
        return 4;
    }
    vx::FileLog log(data / "vexabox.log");
    // A folder that cannot be written does not stop the game: it plays without saving and says so.
    std::string unwritable;
    if (!vx::EnsureFolder(data, log) || !vx::FolderIsWritable(data, unwritable))
        log.Error("The data folder " + data.string() + " cannot be written" +
                  (unwritable.empty() ? "" : " (" + unwritable + ")") +
                  ": the game plays on, keeping the progress in memory until it can be saved");
    // What stops the game before it starts goes to the log and, for a player at a desktop, to a window.
    auto cannotStart = [&](const std::string& summary, const std::vector<std::string>& problems) {
        for (const std::string& problem : problems) log.Error(problem);
        log.Error(summary);
        if (!ShowsStartProblemWindow(options)) return;
        std::string why;
        if (!vx::ShowErrorWindow(kStartProblemTitle, StartProblemText(summary, problems), why))
            log.Error("cannot show the message window: " + why);
    };
    // The content: a folder, or one archive file holding what the folder would.
    std::string contentError;
    std::unique_ptr<vx::Resources> opened = vx::OpenContent(content, &log, contentError);
    if (!opened) {
        cannotStart("The game's content cannot be read: " + contentError + " (use --content-dir)", {});
        return 2;
    }
    vx::Resources& resources = *opened;

    // A script is read and checked whole before the game starts: a bad line runs nothing.
    const bool scripted = !options.script.empty();
    std::vector<ScriptCommand> script;
    if (scripted) {
        std::string text;
        if (!ReadScriptFile(options.script, text, error)) {
            log.Error(error);
            return 2;
        }
        if (!ParseScript(text, script, error)) {
            log.Error(error);
            return 1;
        }
    }

    auto store = vx::SqliteStore::Open(data / "store.sqlite", log);
    store->TraceCommits(true);  // a line before and after each commit: what a kill may have cut short
    uint64_t seed = options.seedSet ? options.seed
                                    : static_cast<uint64_t>(Clock::now().time_since_epoch().count()) ^
                                          (static_cast<uint64_t>(getpid()) << 32);
    vx::Random random(seed);
    vx::SystemDeviceInfo device(options.lang);
    vx::FileAnalytics analytics(data / "analytics.jsonl", log);
    vx::SystemUrlOpener urls(log);
    // The content is checked through its loaders before anything starts (`vexabox validate` checks the
    // rest, the authored scene included): any problem ends the run with its lines. The box and skirmer
    // catalogues it read are the ones every scene load shares.
    {
        const ContentCheck::Result check = ContentCheck::Run(resources, ContentCheck::Scope::Loaders);
        if (!check.ok()) {
            cannotStart("The game's content has problems (vexabox validate lists them): it does not start",
                        check.problems);
            return 2;
        }
    }
    vx::Services services{&log, store.get(), &random, &resources, &device, &analytics, &urls, options.debug};
    services.dataFolder = data;
    vx::ScopedServices installed(services);

    vx::Engine engine(BuildGameScene);
    // The local advert network and the reachability checker (--ads, --network); the checker's answers reach
    // the main thread through the engine's task queue.
    vx::AdvertFill fill = vx::AdvertFill::Fill;
    vx::ParseAdvertFill(options.ads, fill);
    vx::NetworkMode network = vx::NetworkMode::Auto;
    vx::ParseNetworkMode(options.network, network);
    vx::LocalAdvertService adverts(fill, log);
    vx::SystemReachability reachability(network, engine.tasks().poster(), log);
    vx::Svc().adverts = &adverts;
    vx::Svc().reachability = &reachability;
    std::unique_ptr<Host> host;
    if (options.mode == Mode::Headless) {
        host = std::make_unique<HeadlessHost>(engine, resources, log);
    } else {
        host = MakeSdlHost(options, engine, resources, log, error);
        if (!host) {
            log.Error("Cannot start the display: " + error +
                      (options.mode == Mode::Window ? " (try --offscreen or --headless)" : ""));
            return 3;
        }
    }

    // SIGTERM, SIGINT and SIGHUP run the quit steps in every mode; the player hears of saving trouble.
    QuitSignals signals(engine);
    WarnWhenSavingFails(*store, engine);
    // The system ending the game (a phone's terminating event) leaves no time: the quit steps have run
    // by now, and the store is closed at once, waiting on no other program's hold.
    bool terminated = false;
    std::size_t lostAtTerminate = 0;
    host->onTerminate = [&] {
        terminated = true;
        lostAtTerminate = store->Close(0);
    };

    engine.Load();
    engine.Frame(1.0f / 60.0f);
    host->Present();
    auto firstFrameAt = Clock::now();
    int frames = 1;
    vx::FrameTimes frameStats;  // the frames after the first: what a player sees while playing
    if (options.stats) host->RecordFrames(&frameStats);

    int exitCode = 0;
    if (scripted) {
        ScriptResult r = RunScript(script, *host);
        if (!r.ok) {
            log.Error(r.message);
            exitCode = 1;
        }
    }
    // A scripted run ends with its script's last line, in every mode (an empty script at once).
    bool keepRunning = !engine.quit() && !scripted;
    while (keepRunning && !engine.quit()) {
        if (options.frames >= 0 && frames >= options.frames) break;
        host->PumpEvents();
        const vx::FrameTimes::Mark start = vx::FrameTimes::Now();
        const float dt = host->NextFrameTime();
        {
            auto frame = host->HoldFrame();
            engine.Frame(dt);
            if (!engine.quit()) host->Present();
        }
        frameStats.AddSince(start);
        ++frames;
    }
    // Leaving without a quit request (end of a script or of --frames) still runs the quit steps.
    engine.Shutdown();
    // Stopped by a signal rather than finished: a status a script's caller can tell from a pass.
    const int sig = QuitSignals::received();
    if (sig != 0) {
        log.Info(std::string("quit on signal ") + QuitSignals::Name(sig) + "; the quit steps ran");
        exitCode = 128 + sig;
    }
    if (options.stats) {
        const double startup = std::chrono::duration<double, std::milli>(firstFrameAt - startedAt).count();
        // Wall time: each frame's own span. CPU time: the whole process's, every thread counted.
        const vx::FrameStats::Summary w = frameStats.wall().Summarise();
        const vx::FrameStats::Summary c = frameStats.cpu().Summarise();
        std::printf(
            "startup_to_first_frame_ms=%.1f frames=%zu mean_frame_wall_ms=%.3f p50_frame_wall_ms=%.3f "
            "p95_frame_wall_ms=%.3f max_frame_wall_ms=%.3f mean_frame_cpu_ms=%.3f p95_frame_cpu_ms=%.3f "
            "max_frame_cpu_ms=%.3f peak_rss_kb=%ld\n",
            startup, w.frames + 1, w.meanMs, w.p50Ms, w.p95Ms, w.maxMs, c.meanMs, c.p95Ms, c.maxMs,
            PeakMemoryKb());
    }
    // The window goes first; then the changes still waiting get their time to reach the store: a quit
    // the player asked for waits for another program's hold, a quit the system asked for barely waits
    // (and a signal that comes during the wait ends it).
    host.reset();
    const std::size_t lost = terminated ? lostAtTerminate
                                        : store->Close(sig != 0 ? kSignalQuitWaitMs : kQuitWaitMs,
                                                       [] { return QuitSignals::received() != 0; });
    if (lost != 0) {
        log.Error("The game quit with " + std::to_string(lost) +
                  " change(s) to the progress that could not be saved" +
                  (sig != 0 ? "" : " (exit status " + std::to_string(kExitUnsaved) + ")"));
        if (sig == 0) exitCode = kExitUnsaved;
    }
    return exitCode;
}

}  // namespace vxapp
