/*
 * Turns one command line into one simulation and prints its report. Run parses the words, opens
 * the content, checks the catalogues and the box name, and lets GameStart produce the starting
 * state before it builds a Simulator. The simulation works on another thread while the calling
 * thread prints progress; the two share a Simulator::Control, whose stop flag the Ctrl-C handler
 * reaches through g_stop. The result then goes through SimReport to `out`, and through SimPlot to
 * a file when a plot was asked for. Each step that fails prints its reason to `err` and ends Run
 * with an exit code.
 */
#include "app/designer/Simulate.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "app/designer/SimPlot.h"
#include "app/designer/SimReport.h"
#include "app/designer/Simulator.h"
#include "app/host/GameStart.h"
#include "app/host/StoredSave.h"
#include "boxes/BoxCatalogue.h"
#include "characters/SkirmerCatalogue.h"
#include "core/SaveRecordJson.h"
#include "platform/services/Resources.h"

namespace {

using Clock = std::chrono::steady_clock;

// The usage text and the range messages in Parse spell these values out as plain digits, so a
// change here has to be made there too.
constexpr uint64_t kDefaultOpenings = 100'000;
constexpr int kDefaultRuns = 1000;
constexpr uint64_t kDefaultMaxOpenings = 1'000'000;
constexpr uint64_t kMaxOpeningsAsked = 1'000'000'000'000ull;
constexpr int kMaxRuns = 10'000'000;
constexpr int kMaxJobs = 256;

const char kUsage[] =
    "Usage: vexabox simulate BOX [options]\n"
    "Simulates openings of the box named BOX with the game's own roll, reveal and level-up code.\n"
    "One question a run (--openings when none is given):\n"
    "  --openings N           N independent openings, each from the starting state (default 100000)\n"
    "  --budget AMOUNT        keep buying the box with AMOUNT of its currency until it runs out\n"
    "  --until GOAL           openings until GOAL: all (the whole collection), rarity=NAME (a first\n"
    "                         skirmer of that rarity) or level=N (a skirmer at level N, levelling up)\n"
    "Options:\n"
    "  --upgrade              level up whenever an upgrade can be paid (highest level first)\n"
    "  --runs R               runs of --budget or --until (default 1000)\n"
    "  --max-openings M       a run gives up after M openings (default 1000000)\n"
    "  --from-store FILE      start from the save record in a store file (default: a first run)\n"
    "  --content-dir DIR      the content to simulate, a folder or a .zip (default: the game's own)\n"
    "  --seed S               the random seed (default 1): the same seed gives the same figures\n"
    "  --jobs J               threads to use (default: every core); the figures do not depend on it\n"
    "  --format F             text, json or csv (default text)\n"
    "  --plot FILE            also draw the distribution into FILE.svg or FILE.png\n";

// The whole string must be the number: from_chars stops at the first foreign character, so "12x"
// parses 12 but leaves p short of the end and fails. Spaces and a leading "+" are refused, as are
// values too large for T and, for an unsigned T, a minus sign. `out` may already have been written
// when this returns false, so callers give up on failure.
template <class T>
bool Number(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// An empty optional or path means the option was not given, and jobs 0 means one thread per core.
// runsGiven exists because `runs` has a default: "--runs 1000" could not otherwise be told from no
// --runs.
struct SimOptions {
    std::string box;
    std::filesystem::path contentDir;
    std::filesystem::path fromStore;
    std::optional<uint64_t> openings;
    std::optional<int> budget;
    std::optional<std::string> until;
    bool upgrade = false;
    int runs = kDefaultRuns;
    bool runsGiven = false;
    uint64_t maxOpenings = kDefaultMaxOpenings;
    uint64_t seed = 1;
    int jobs = 0;
    SimReport::Format format = SimReport::Format::Text;
    std::filesystem::path plot;
    bool help = false;
};

// Checks each word as it comes, then the combination of options once all are known. An option
// given twice keeps its last value, except the box name, which may be given only once. On false,
// `error` holds the message and `o` is half filled.
bool Parse(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--upgrade") {
            o.upgrade = true;
            continue;
        }
        if (a.rfind("--", 0) != 0) {
            if (!o.box.empty()) {
                error = "one box at a time: \"" + o.box + "\" and \"" + a + "\" were both given";
                return false;
            }
            o.box = a;
            continue;
        }
        // Every option from here on takes a value. The next word is consumed whatever it looks
        // like, so "--until --seed" makes "--seed" the goal, which ParseGoal then refuses.
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--openings") {
            uint64_t n = 0;
            if (!Number(v, n) || n < 1 || n > kMaxOpeningsAsked) {
                error = "--openings takes a whole number from 1 to 1000000000000";
                return false;
            }
            o.openings = n;
        } else if (a == "--budget") {
            int n = 0;
            // 0 is accepted: with a priced box such a run ends after 0 openings.
            if (!Number(v, n) || n < 0) {
                error = "--budget takes an amount from 0 to 2147483647";
                return false;
            }
            o.budget = n;
        } else if (a == "--until") {
            o.until = v;
        } else if (a == "--runs") {
            if (!Number(v, o.runs) || o.runs < 1 || o.runs > kMaxRuns) {
                error = "--runs takes a whole number from 1 to 10000000";
                return false;
            }
            o.runsGiven = true;
        } else if (a == "--max-openings") {
            if (!Number(v, o.maxOpenings) || o.maxOpenings < 1 || o.maxOpenings > kMaxOpeningsAsked) {
                error = "--max-openings takes a whole number from 1 to 1000000000000";
                return false;
            }
        } else if (a == "--seed") {
            if (!Number(v, o.seed)) {
                error = "--seed takes a whole number from 0 to 18446744073709551615";
                return false;
            }
        } else if (a == "--jobs") {
            if (!Number(v, o.jobs) || o.jobs < 1 || o.jobs > kMaxJobs) {
                error = "--jobs takes a whole number from 1 to 256";
                return false;
            }
        } else if (a == "--format") {
            if (!SimReport::FormatFromName(v, o.format)) {
                error = "--format takes text, json or csv";
                return false;
            }
        } else if (a == "--content-dir" || a == "--from-store" || a == "--plot") {
            // An empty path stands for "not given" in SimOptions, so without this check `--plot
            // ""` would silently draw nothing.
            if (v.empty()) {
                error = a + " needs a path, not an empty argument";
                return false;
            }
            (a == "--content-dir" ? o.contentDir : a == "--from-store" ? o.fromStore : o.plot) = v;
        } else {
            error = "unknown option " + a + " (see vexabox simulate --help)";
            return false;
        }
    }
    // Help wins over a missing box or clashing questions, but a bad value met in the loop has
    // already returned its error.
    if (o.help) return true;
    if (o.box.empty()) {
        error = "which box? (vexabox simulate BOX ...; see --help)";
        return false;
    }
    // Counts which options are present, not their values, so "--budget 0 --until all" gives 2 and
    // is refused. A count of 0 is fine and means the default number of openings.
    const int questions = (o.openings ? 1 : 0) + (o.budget ? 1 : 0) + (o.until ? 1 : 0);
    if (questions > 1) {
        error = "--openings, --budget and --until are separate questions: give one of them";
        return false;
    }
    // Independent openings start from the same state each time: nothing levels up, there are no runs.
    if (!o.budget && !o.until && (o.upgrade || o.runsGiven)) {
        error = std::string(o.upgrade ? "--upgrade" : "--runs") + " goes with --budget or --until";
        return false;
    }
    return true;
}

// Sets the goal's type before its value is checked, so on false the goal is half written and must
// not be used. The substr offsets are the prefix lengths: "level=5" leaves "5" after 6 characters.
// "level=10" parses as a number but fails the range check.
bool ParseGoal(const std::string& text, Simulator::Goal& goal, std::string& error) {
    if (text == "all") {
        goal.type = Simulator::Goal::Type::All;
        return true;
    }
    if (text.rfind("rarity=", 0) == 0) {
        goal.type = Simulator::Goal::Type::Rarity;
        if (SkirmersScriptableObjects::RarityFromName(text.substr(7), goal.rarity)) return true;
        error = "--until rarity=NAME takes Common, Rare, SuperRare, Epic, Mythic, Legendary or Chromatic";
        return false;
    }
    if (text.rfind("level=", 0) == 0) {
        goal.type = Simulator::Goal::Type::Level;
        if (Number(text.substr(6), goal.level) && goal.level >= 1 && goal.level <= 9) return true;
        error = "--until level=N takes a level from 1 to 9";
        return false;
    }
    error = "--until takes all, rarity=NAME or level=N, not \"" + text + "\"";
    return false;
}

// Ctrl-C: the first one asks the simulation to stop and print what it has; a second one ends the
// program at once (the default action is back in place).
std::atomic<bool>* g_stop = nullptr;

// A signal handler may do very little, so this one only stores to an atomic and resets its own
// signal. The simulation threads notice the flag at their next check.
extern "C" void OnInterrupt(int) {
    if (g_stop) g_stop->store(true, std::memory_order_relaxed);
    std::signal(SIGINT, SIG_DFL);
}

// Holds the Ctrl-C handler for the length of a block and puts the previous one back on every way
// out, early returns included. g_stop is a single global, so only one scope may be alive at a
// time, and the flag must outlive it.
class InterruptScope {
public:
    explicit InterruptScope(std::atomic<bool>& stop) {
        // The pointer is set before the handler is installed, and the destructor goes the other
        // way round, so the handler does not run with a pointer that is still missing or already
        // cleared.
        g_stop = &stop;
        previous_ = std::signal(SIGINT, OnInterrupt);
    }
    ~InterruptScope() {
        // SIG_ERR is what std::signal returns on failure; it is not a handler and cannot be
        // installed, so the default action takes its place.
        std::signal(SIGINT, previous_ == SIG_ERR ? SIG_DFL : previous_);
        g_stop = nullptr;
    }

private:
    void (*previous_)(int) = SIG_DFL;
};

// Runs `work` on its own thread while this one writes a progress line to `err` once the run has
// taken longer than a second: in place on a terminal, a line every few seconds otherwise.
template <class Work>
void WithProgress(Work&& work, Simulator::Control& control, uint64_t total, const char* unit,
                  std::FILE* err) {
    // Set as the worker's last act, so once the loop below sees true, `work` has returned.
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work();
        finished.store(true);
    });
    const bool terminal = isatty(fileno(err)) == 1;
    const auto started = Clock::now();
    auto lastLine = started;
    bool shown = false;
    while (!finished.load()) {
        // The poll interval is also the delay a short run can pay: work that ends after 2 ms is
        // noticed only when this sleep is over.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - started).count();
        // `finished` is read again because the work may have ended during the sleep, and a
        // progress line would then be out of date.
        if (seconds < 1.0 || finished.load()) continue;
        // `shown` lets the first line out as soon as the first second has passed. Without it a log
        // file would wait five seconds, since lastLine begins at the start time; with it the lines
        // come at about 1 s, 6 s, 11 s.
        if (!terminal && now - lastLine < std::chrono::seconds(5) && shown) continue;
        if (terminal && now - lastLine < std::chrono::milliseconds(250) && shown) continue;
        lastLine = now;
        const uint64_t done = control.done.load();
        const double share = total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 0.0;
        // On a terminal "\r" goes back to the start of the line and "\033[K" clears what a longer
        // previous line left behind.
        std::fprintf(err, "%ssimulate: %5.1f%% (%s of %s %s, %.0f s)%s", terminal ? "\r" : "", share,
                     SimReport::Grouped(static_cast<long long>(done)).c_str(),
                     SimReport::Grouped(static_cast<long long>(total)).c_str(), unit, seconds,
                     terminal ? (control.stop.load() ? " stopping...\033[K" : "\033[K") : "\n");
        std::fflush(err);
        shown = true;
    }
    // The join has to come before returning: `work` refers to the caller's locals, and the caller
    // reads the result right afterwards.
    worker.join();
    // Ends the line that was being redrawn in place, so the next message starts on a line of its
    // own.
    if (shown && terminal) std::fputs("\n", err);
}

// The content whose fonts/ set a chart's captions: the simulated content's own when it has them, else
// the game's (opened into `program` only then).
const vx::Resources& ChartFonts(const vx::Resources& content, const std::filesystem::path& programContent,
                                std::unique_ptr<vx::Resources>& program) {
    std::string error;
    // Only the success of the read matters here; the bytes are dropped. The reference returned may
    // point into `program`, so the caller must keep that pointer alive as long as it uses the
    // fonts. If the program's content cannot be opened either, the simulated content is returned
    // all the same.
    if (content.Read("fonts/DejaVuSans.ttf", 64u << 20, error)) return content;
    program = vx::OpenContent(programContent, nullptr, error);
    return program ? *program : content;
}

}  // namespace

const char* Simulate::Usage() {
    return kUsage;
}

// Only the report and the help text go to `out`. Errors, notes and progress go to `err`, so JSON
// or CSV can be redirected without other lines mixed in.
int Simulate::Run(const std::vector<std::string>& args, const std::filesystem::path& programContent,
                  std::FILE* out, std::FILE* err) {
    SimOptions o;
    std::string error;
    if (!Parse(args, o, error)) {
        std::fprintf(err, "vexabox simulate: %s\n", error.c_str());
        return 2;
    }
    if (o.help) {
        std::fputs(kUsage, out);
        return 0;
    }
    Simulator::Goal goal;
    // Parsed before the content is opened, so a mistyped goal is reported without loading
    // anything. Without --until the goal keeps its defaults and is not read.
    if (o.until && !ParseGoal(*o.until, goal, error)) {
        std::fprintf(err, "vexabox simulate: %s\n", error.c_str());
        return 2;
    }
    const std::filesystem::path content = o.contentDir.empty() ? programContent : o.contentDir;
    std::unique_ptr<vx::Resources> opened = vx::OpenContent(content, nullptr, error);
    if (!opened) {
        std::fprintf(err, "vexabox simulate: the content cannot be read: %s (use --content-dir)\n",
                     error.c_str());
        return 2;
    }
    vx::Resources& resources = *opened;

    // The box and skirmer definitions must load as the game loads them.
    std::vector<std::string> problems;
    // These two catalogues serve the checks only; the simulation itself uses the shared ones after
    // GameStart. The problems of both are gathered before giving up, so one attempt shows them
    // all.
    BoxCatalogue boxes = BoxCatalogue::Load(resources);
    SkirmerCatalogue skirmers = SkirmerCatalogue::Load(resources, false);
    problems.insert(problems.end(), boxes.problems.begin(), boxes.problems.end());
    problems.insert(problems.end(), skirmers.problems.begin(), skirmers.problems.end());
    if (!problems.empty()) {
        for (const std::string& line : problems) std::fprintf(err, "%s\n", line.c_str());
        std::fprintf(err, "vexabox simulate: the content has problems (vexabox validate lists them all)\n");
        return 1;
    }
    // Tested against the same content the shared catalogue is later built from, which is why the
    // box found there is used without another check.
    if (!boxes.Find(o.box)) {
        std::string names;
        for (const BoxScriptableObjects& def : boxes.boxes) names += (names.empty() ? "" : ", ") + def.name;
        std::fprintf(err, "vexabox simulate: there is no box named \"%s\"; the boxes are: %s\n",
                     o.box.c_str(), names.c_str());
        return 2;
    }

    // Stays empty without --from-store, which makes GameStart begin from a first run.
    std::optional<std::string> saveText;
    std::string startedFrom = "the first-run state";
    if (!o.fromStore.empty()) {
        std::string text;
        if (!StoredSave::Read(o.fromStore, text, error)) {
            std::fprintf(err, "vexabox simulate: %s\n", error.c_str());
            return 2;
        }
        // Parsed here just to test it, so an unreadable record counts as a bad input file (exit
        // code 2) and not as content the game cannot start on (1).
        if (!SaveRecordJson::Read(text, save{}).readable) {
            std::fprintf(err, "vexabox simulate: %s: the save record is not readable (not a JSON record)\n",
                         o.fromStore.string().c_str());
            return 2;
        }
        saveText = text;
        // Names the file without its folder, so the report's text does not depend on where the
        // file lies.
        startedFrom = "the record in " + o.fromStore.filename().string();
    }
    GameStart::Result started = GameStart::Read(resources, saveText);
    if (!started.ok) {
        std::fprintf(err, "vexabox simulate: the game cannot start on this content: %s\n",
                     started.error.c_str());
        return 1;
    }
    for (const std::string& note : started.notes)
        std::fprintf(err, "note: the game logged: %s\n", note.c_str());

    // The catalogues the scene was built from (GameStart installed them).
    const BoxScriptableObjects* box = BoxCatalogue::Shared().Find(o.box);
    const SkirmerCatalogue& catalogue = SkirmerCatalogue::Shared();
    // The simulator and `about` below hold pointers into the shared catalogue, so it must stay in
    // place until the report and the chart are built.
    Simulator sim({.box = box, .skirmers = &catalogue.skirmers, .upgradeCosts = &catalogue.upgradeCosts},
                  started.start);
    // hardware_concurrency may return 0 when the number of cores is unknown; one thread is used
    // then.
    const int jobs = o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    // The start comes from the simulator and not from GameStart, because the Simulator constructor
    // fits the collection to the catalogue's length.
    SimReport::About about{.box = box,
                           .skirmers = &catalogue.skirmers,
                           .start = sim.start(),
                           .startedFrom = startedFrom,
                           .seed = o.seed};
    SimPlot::Picture picture;
    std::string report;
    // Declared outside the block so that the stop flag outlives the InterruptScope pointing at it.
    Simulator::Control control;
    {
        InterruptScope interrupts(control.stop);
        if (o.budget || o.until) {
            SimReport::Question q{.until = o.until.has_value(),
                                  .goal = o.until.value_or(""),
                                  .budget = o.budget.value_or(0),
                                  .upgrade = o.upgrade};
            // Has to be turned away here: Budget and Buy treat every price type but Gem as coins,
            // so an advert box would be bought with coins.
            if (o.budget && box->PriceType == BoxScriptableObjects::PriceTypes::VexaBox) {
                std::fprintf(
                    err,
                    "vexabox simulate: \"%s\" is paid by watching an advert, not with coins or gems: "
                    "--budget needs a box with a price (try --until or --openings)\n",
                    box->name.c_str());
                return 2;
            }
            if (o.until) {
                // An empty answer means nothing rules the goal out. Without this check each run
                // would go on to its limit: with the defaults, 1000 runs of 1,000,000 openings
                // make 1,000,000,000 openings for no result.
                const std::string why = sim.Unreachable(goal);
                if (!why.empty()) {
                    std::fprintf(err, "vexabox simulate: --until %s can never be reached: %s\n",
                                 o.until->c_str(), why.c_str());
                    return 1;
                }
                // Until levels up for a level goal even without --upgrade, so the report's
                // question is made to say so.
                if (goal.type == Simulator::Goal::Type::Level) q.upgrade = true;
            }
            // Written by the worker thread and read only after WithProgress has joined it.
            Simulator::RunsResult r;
            WithProgress(
                [&] {
                    r = o.until
                            ? sim.Until(goal, o.upgrade, o.runs, o.maxOpenings, o.seed, jobs, control)
                            : sim.Budget(*o.budget, o.upgrade, o.runs, o.maxOpenings, o.seed, jobs, control);
                },
                control, static_cast<uint64_t>(o.runs), "runs", err);
            // Must be set before the report and the chart are made, since both take `about`.
            about.stopped = control.stop.load();
            report = SimReport::Runs(o.format, about, q, r);
            if (!o.plot.empty()) picture = SimPlot::RunsChart(about, q, r);
        } else {
            const uint64_t n = o.openings.value_or(kDefaultOpenings);
            Simulator::OpeningsResult r;
            // control.done counts openings here but runs in the branch above, so the total and the
            // unit have to match the question.
            WithProgress([&] { r = sim.Openings(n, o.seed, jobs, control); }, control, n, "openings", err);
            about.stopped = control.stop.load();
            report = SimReport::Openings(o.format, about, r);
            if (!o.plot.empty()) picture = SimPlot::OpeningsChart(about, r);
        }
    }
    // The report is printed and flushed before the plot is saved, so a chart that cannot be
    // written still leaves the figures with the user.
    std::fputs(report.c_str(), out);
    std::fflush(out);
    if (about.stopped)
        std::fputs("vexabox simulate: stopped by Ctrl-C; the figures above cover the work done\n", err);
    // Declared here because ChartFonts may return a reference into it, which has to last through
    // Save.
    std::unique_ptr<vx::Resources> programFonts;
    if (!o.plot.empty() &&
        !SimPlot::Save(picture, o.plot, ChartFonts(resources, programContent, programFonts), error)) {
        std::fprintf(err, "vexabox simulate: %s\n", error.c_str());
        return 2;
    }
    // 130 is the shell's convention for a program ended by Ctrl-C: 128 plus signal number 2. A
    // plot that failed has already returned 2, even after a stop.
    return about.stopped ? 130 : 0;
}
