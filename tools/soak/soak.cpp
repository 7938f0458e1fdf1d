// The soak: 10,000 box openings played through the real game headless (a debug gift of coins, the coin
// chest bought, every reveal tapped through to the summary and closed), with the game's memory sampled
// all along. After a warm-up of the first tenth of the openings, the resident memory may not grow by
// more than 1 MB; the log must have rotated into at most three files of about 1 MB. Run on request
// (about half an hour for the 10,000):
//   cmake --build build/NAME --target soak && build/NAME/tools/soak/soak --game build/NAME/vexabox
//   [--openings N]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// In kB, the unit ResidentKb reads.
constexpr long kAllowedGrowthKb = 1024;
// Written once at the head of the script, before the first opening.
constexpr const char* kLogin = "tap inputField\ntype Soak\ntap agreement_box\ntap btn_done\nwait 1\n";
// One opening, repeated back to back in the script, so it has to leave the game on the screen
// where it began: the next round starts by tapping btn_debug again. Nine presses of Space follow
// the tap on the chest.
constexpr const char* kOpening =
    "tap btn_debug\nwait 0.4\ntap debug_coins\ntap btn_close\nwait 0.5\ntap box_coin_chest\nwait 0.6\n"
    "key Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 0.3\n"
    "key Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 1\n";

// Reads a line such as "VmRSS:   5120 kB": strtol starts after the 6 characters of the label,
// skips the blanks and stops before the unit. The result is -1 when the file cannot be opened or
// has no such line, as for a process that has ended but has not been waited for.
long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// argv holds pointers into args, so the strings must stay unchanged until the spawn call has
// returned. The first argument is the program's path; posix_spawn does not search PATH for it.
pid_t Spawn(std::vector<std::string> args, const fs::path& out) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the open: the actions run in the order they were added, and the other way
    // round stderr would be a copy of the parent's stdout.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

// Counts lines, not occurrences; a file that cannot be opened gives 0.
long CountLines(const fs::path& file, const std::string& containing) {
    std::ifstream in(file);
    std::string line;
    long n = 0;
    while (std::getline(in, line)) n += line.find(containing) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game;
    long openings = 10000;
    fs::path work;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--game" && i + 1 < argc) {
            game = argv[++i];
        } else if (a == "--openings" && i + 1 < argc) {
            openings = std::atol(argv[++i]);
        } else if (a == "--work" && i + 1 < argc) {
            work = argv[++i];
        } else {
            std::fprintf(stderr, "usage: soak --game PATH [--openings N] [--work DIR]\n");
            return 2;
        }
    }
    // atol gives 0 for text that is no number, so such a value is refused here as well. Ten is the
    // smallest count whose tenth is a whole opening.
    if (game.empty() || openings < 10) {
        std::fprintf(stderr, "usage: soak --game PATH [--openings N >= 10] [--work DIR]\n");
        return 2;
    }
    const bool ownWork = work.empty();
    if (ownWork) {
        // mkdtemp replaces the X characters in place, so the string must be writable, and
        // afterwards it holds the new folder's name.
        std::string pattern = (fs::temp_directory_path() / "vexabox-soak-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return 2;
        work = pattern;
    }
    const fs::path data = work / "data";
    fs::create_directories(data);
    {
        // The enclosing block closes the stream, so the whole script is on disk before the game
        // starts.
        std::ofstream script(work / "script.txt");
        script << kLogin;
        for (long i = 0; i < openings; ++i) script << kOpening;
    }

    const pid_t pid = Spawn({game, "--headless", "--debug", "--network", "offline", "--lang", "en", "--seed",
                             "1", "--data-dir", data.string(), "--script", (work / "script.txt").string()},
                            work / "game-output.txt");
    if (pid < 0) {
        std::fprintf(stderr, "soak: cannot start %s\n", game.c_str());
        return 2;
    }
    struct Sample {
        double seconds;
        long kb;
    };
    std::vector<Sample> samples;
    const auto start = Clock::now();
    int status = 0;
    for (;;) {
        // Sampled before waitpid: until the child has been waited for its pid cannot pass to
        // another process, so the reading belongs to the game.
        const long kb = ResidentKb(pid);
        if (kb > 0) samples.push_back({std::chrono::duration<double>(Clock::now() - start).count(), kb});
        // With WNOHANG the call returns 0 while the game runs and its pid once it has ended.
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    // A death by signal becomes 128 plus its number, as shells show it: signal 11 gives 139, which
    // the test for 0 below rejects.
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    // Openings run at a steady pace, so a tenth of the time is about a tenth of the openings.
    const double warmUpEnd = total / 10;
    long atWarmUp = -1, peakAfter = -1, last = -1;
    // The samples are in time order, so atWarmUp ends as the last one inside the first tenth,
    // while peakAfter keeps the highest of the rest. In a run of 1800 s the split is at 180 s.
    for (const Sample& s : samples) {
        if (s.seconds <= warmUpEnd)
            atWarmUp = s.kb;
        else
            peakAfter = std::max(peakAfter, s.kb);
        last = s.kb;
    }
    // The game's own record of purchases shows whether the script's taps took effect; memory that
    // stays flat while nothing is bought would prove nothing.
    const long bought = CountLines(data / "analytics.jsonl", "\"event\":\"coin_chest\"");
    std::printf("soak: %ld openings asked, %ld bought (analytics), %.1f s, game exit %d\n", openings, bought,
                total, exitCode);
    std::printf(
        "soak: resident memory %ld kB after the warm-up, %ld kB at most afterwards, %ld kB at the end: "
        "growth %ld kB (allowed %ld kB)\n",
        atWarmUp, peakAfter, last, peakAfter - atWarmUp, kAllowedGrowthKb);
    // Growth is measured to the peak and not to the end, so a rise that is later given back counts
    // too. From 210000 kB to a peak of 210900 kB is 900 kB and passes. atWarmUp is -1 when no
    // sample fell into the warm-up, and that fails the run.
    bool ok = exitCode == 0 && bought == openings && atWarmUp > 0 && peakAfter - atWarmUp <= kAllowedGrowthKb;
    int logs = 0;
    // One name more than the three files allowed, so that a fourth is noticed by the count below.
    // A missing file sets ec and is passed over.
    for (const char* name : {"vexabox.log", "vexabox.log.1", "vexabox.log.2", "vexabox.log.3"}) {
        std::error_code ec;
        const auto size = fs::file_size(data / name, ec);
        if (ec) continue;
        ++logs;
        std::printf("soak: %s %ju bytes\n", name, static_cast<std::uintmax_t>(size));
        // The limit is 1048576 + 4096 = 1052672 bytes for each file.
        ok = ok && size <= (1u << 20) + 4096;
    }
    ok = ok && logs <= 3;
    if (exitCode != 0) std::printf("soak: the game's output is in %s\n", (work / "game-output.txt").c_str());
    std::printf("soak: %s\n", ok ? "flat" : "FAILED");
    // Only a folder made by this run is removed, and only after a pass; a failed run keeps its
    // script, data and output, and a folder given with --work stays in either case.
    if (ok && ownWork) fs::remove_all(work);
    return ok ? 0 : 1;
}
