// The kill harness: plays the real game headless with a script that keeps changing progress (debug
// gifts, box openings, trades, upgrades, switches, a reset and a new name), kills it with SIGKILL at a
// random moment, and then checks the store the way the next start would find it:
//   - the file opens and passes SQLite's integrity check, and the save record reads (else: corrupt);
//   - every key holds what the game last committed, or what the transaction in flight at the kill was
//     writing (else: lost). The game traces each commit in its log ("store: saving #N: ..." before,
//     "store: saved #N" after), which is what the harness compares against.
// The data folder carries on from trial to trial, as a player's would.
//
// --jobs J splits the trials over J chains run side by side (default: one a core, at most 8), each
// with its own data folder; the figures printed are the sums.
//
//   crashtest --game build/NAME/vexabox [--trials N] [--jobs J] [--seed S] [--max-ms MS] [--work DIR]
//             [--keep]
// Prints "N trials, L lost, C corrupt" and exits 1 on any loss or corruption, on any run that stopped on
// an error of its own instead of playing, and when no trial saw a single commit.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/SaveRecordJson.h"
#include "platform/services/SqliteStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// What a key holds, as the trace writes it: a string's digest, "int N", or "deleted" (also absent).
using Held = std::string;
using State = std::map<std::string, Held>;

constexpr const char* kLogin = "tap inputField\ntype Crash\ntap agreement_box\ntap btn_done\nwait 1\n";
// Finishes an opening a kill left half done (the game resumes it at start); harmless otherwise.
constexpr const char* kFinishOpening =
    "key Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 0.3\n"
    "key Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 1\n";
constexpr const char* kRound =
    // Gifts from the debug panel.
    "tap btn_debug\nwait 0.4\ntap debug_coins\ntap debug_power_points\ntap btn_close\nwait 0.5\n"
    // A box, tapped through to its summary and closed.
    "tap box_coin_chest\nwait 0.6\n"
    "%FINISH%"
    // Trades in the shop.
    "tap btn_Shop\nwait 0.6\ntap offer_gems_small\nwait 0.3\ntap btn_confirm\nwait 0.3\ntap "
    "offer_coins_small\nwait 0.3\ntap btn_confirm\nwait 0.3\ntap btn_back\nwait 0.6\n"
    // Both sound switches.
    "tap menu_btn\nwait 0.6\ntap btn_Settings\nwait 0.6\ntap Btn_music\ntap Btn_soundEffects\ntap "
    "btn_back\nwait 0.6\n"
    // An upgrade of the starting skirmer.
    "tap btn_Inventory\nwait 0.6\ntap Tobbo\nwait 0.6\ntap Upgrade_button\nwait 0.8\ntap btn_home\nwait 0.8\n"
    // A reset, and the name entered again.
    "tap menu_btn\nwait 0.6\ntap btn_Settings\nwait 0.6\ntap btn_reset\nwait 0.5\ntap btn_yes\nwait 1\n"
    "%LOGIN%";

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The commits a run traced: what each transaction wrote, and which of them completed.
struct Trace {
    std::map<long, State> writes;
    std::vector<long> saved;  // in order
};

// Reads one quoted key ("..." with \" and \\ escapes) at `at`, moving past it.
std::optional<std::string> QuotedKey(const std::string& s, std::size_t& at) {
    if (at >= s.size() || s[at] != '"') return std::nullopt;
    std::string key;
    for (++at; at < s.size(); ++at) {
        if (s[at] == '\\' && at + 1 < s.size()) {
            key += s[++at];
        } else if (s[at] == '"') {
            ++at;
            return key;
        } else {
            key += s[at];
        }
    }
    return std::nullopt;
}

Trace ReadTrace(const fs::path& data) {
    Trace trace;
    std::string all;
    for (const char* name : {"vexabox.log.2", "vexabox.log.1", "vexabox.log"}) all += ReadFile(data / name);
    std::istringstream lines(all);
    std::string line;
    const std::string saving = "I store: saving #", saved = "I store: saved #";
    while (std::getline(lines, line)) {
        if (line.rfind(saved, 0) == 0) {
            trace.saved.push_back(std::atol(line.c_str() + saved.size()));
        } else if (line.rfind(saving, 0) == 0) {
            char* end = nullptr;
            const long number = std::strtol(line.c_str() + saving.size(), &end, 10);
            std::size_t at = static_cast<std::size_t>(end - line.c_str());
            if (line.compare(at, 2, ": ") != 0) continue;  // a line cut short by the kill
            at += 2;
            State entries;
            while (at < line.size()) {
                const std::optional<std::string> key = QuotedKey(line, at);
                if (!key || at >= line.size() || line[at] != ' ') break;
                const std::size_t valueEnd = line.find(", \"", at);
                entries[*key] =
                    line.substr(at + 1, (valueEnd == std::string::npos ? line.size() : valueEnd) - at - 1);
                at = valueEnd == std::string::npos ? line.size() : valueEnd + 2;
            }
            trace.writes[number] = entries;
        }
    }
    return trace;
}

struct StoreView {
    bool opened = false;
    std::string integrity;
    State state;
    std::optional<std::string> record;  // the text under "Save"
};

bool HasTable(sqlite3* db, const char* name) {
    sqlite3_stmt* stmt = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC) == SQLITE_OK)
        found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

// The store file as the next start would open it (SQLite replays its log first).
StoreView OpenStore(const fs::path& file) {
    StoreView view;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        view.integrity = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return view;
    }
    sqlite3_busy_timeout(db, 5000);
    view.opened = true;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        view.integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
        view.integrity = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM kv", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string key(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                                  sqlite3_column_bytes(stmt, 0));
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            if (type == "integer") {
                view.state[key] = "int " + std::to_string(sqlite3_column_int64(stmt, 2));
            } else {
                const char* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
                const std::string text(bytes ? bytes : "",
                                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
                view.state[key] = type == "text" ? vx::SqliteStore::Digest(text) : "(" + type + ")";
                if (key == "Save") view.record = text;
            }
        }
    } else if (!HasTable(db, "kv")) {
        // Killed after SQLite made the file but before the game made its table (a slow start): the
        // next start makes it. Nothing is held; anything committed before shows up as lost keys.
    } else {
        view.integrity += std::string("; cannot read kv: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return view;
}

Held HeldIn(const State& state, const std::string& key) {
    const auto it = state.find(key);
    return it == state.end() ? "deleted" : it->second;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

// What one chain of trials found. Chains are independent: each has its own data folder, carried on
// from trial to trial, and its own random moments.
struct Tally {
    long lost = 0, corrupt = 0, killedMidWrite = 0, endedEarly = 0, commits = 0, brokenRuns = 0;
};

// Runs trials [first, last] of one chain in `work`; trial numbers also seed the game, so every trial of
// a run plays differently whatever the number of chains.
Tally RunChain(const std::string& game, long first, long last, unsigned long long seed, long maxMs,
               const fs::path& work) {
    const fs::path data = work / "data";
    fs::create_directories(data);
    std::mt19937_64 random(seed);

    std::string rounds;
    for (int i = 0; i < 400; ++i)
        rounds += Replace(Replace(kRound, "%FINISH%", kFinishOpening), "%LOGIN%", kLogin);

    State expected;  // what the store must hold, as of the last check
    Tally t;
    for (long trial = first; trial <= last; ++trial) {
        // The name screen comes first while the store holds no named player.
        const StoreView before = OpenStore(data / "store.sqlite");
        bool named = false;
        if (before.record) {
            const SaveRecordJson::ReadResult r = SaveRecordJson::Read(*before.record, save{});
            named = r.readable && !r.record.PlayerName_Data.empty();
        }
        std::ofstream(work / "script.txt") << (named ? "" : kLogin) << kFinishOpening << rounds;
        for (const char* name : {"vexabox.log", "vexabox.log.1", "vexabox.log.2"}) fs::remove(data / name);

        const pid_t pid =
            Spawn({game, "--headless", "--debug", "--lang", "en", "--seed", std::to_string(trial),
                   "--data-dir", data.string(), "--script", (work / "script.txt").string()});
        if (pid < 0) {
            std::fprintf(stderr, "crashtest: trial %ld: cannot start %s\n", trial, game.c_str());
            ++t.brokenRuns;
            continue;
        }
        const long killAt = std::uniform_int_distribution<long>(0, maxMs)(random);
        int status = 0;
        bool exited = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAt);
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        } else {
            ++t.endedEarly;
            // A game that finished its script is fine; one that stopped on an error (a content problem,
            // a refused data folder, a crash) did not play, so the trial proves nothing.
            const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            t.brokenRuns += clean ? 0 : 1;
            std::fprintf(stderr, "crashtest: trial %ld: the game ended by itself (%s %d) before the kill\n",
                         trial, WIFEXITED(status) ? "status" : "signal",
                         WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        }

        // What the trace says was committed, and what was in flight.
        const Trace trace = ReadTrace(data);
        std::map<std::string, std::vector<Held>> inFlight;
        long lastSaved = 0;
        for (const long n : trace.saved) {
            const auto it = trace.writes.find(n);
            if (it == trace.writes.end()) continue;
            for (const auto& [key, held] : it->second) expected[key] = held;
            lastSaved = n;
            ++t.commits;
        }
        for (const auto& [n, entries] : trace.writes) {
            if (n <= lastSaved) continue;
            for (const auto& [key, held] : entries) inFlight[key].push_back(held);
        }
        t.killedMidWrite += inFlight.empty() ? 0 : 1;

        // A game killed before it made its store has nothing to lose; a store that should be there and
        // is not shows up below as lost keys.
        const fs::path storeFile = data / "store.sqlite";
        std::error_code noStore;
        const bool neverMade =
            expected.empty() && (!fs::exists(storeFile, noStore) || fs::file_size(storeFile, noStore) == 0);
        const StoreView after = neverMade ? StoreView{} : OpenStore(storeFile);
        bool bad = false;
        if (!neverMade && (!after.opened || after.integrity != "ok")) {
            ++t.corrupt;
            bad = true;
            std::fprintf(stderr, "crashtest: trial %ld: the store does not open cleanly: %s\n", trial,
                         after.integrity.c_str());
        } else if (after.record && !SaveRecordJson::Read(*after.record, save{}).readable) {
            ++t.corrupt;
            bad = true;
            std::fprintf(stderr, "crashtest: trial %ld: the save record does not read\n", trial);
        }
        std::map<std::string, bool> keys;
        for (const auto& [key, held] : expected) keys[key] = true;
        for (const auto& [key, held] : inFlight) keys[key] = true;
        for (const auto& [key, unused] : keys) {
            const Held found = HeldIn(after.state, key);
            bool fine = found == HeldIn(expected, key);
            for (const Held& h : inFlight[key]) fine = fine || found == h;
            if (!fine) {
                ++t.lost;
                bad = true;
                std::fprintf(stderr, "crashtest: trial %ld: key \"%s\" holds %s, but %s was committed\n",
                             trial, key.c_str(), found.c_str(), HeldIn(expected, key).c_str());
            }
        }
        if (bad) {
            std::error_code copyError;
            fs::copy(data, work / ("failed-trial-" + std::to_string(trial)), fs::copy_options::recursive,
                     copyError);
        }
        expected = after.state;  // the next trial carries on from what is there
    }
    return t;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: crashtest --game PATH [--trials N] [--jobs J] [--seed S] [--max-ms MS] [--work DIR] "
                 "[--keep]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game;
    long trials = 200;
    unsigned long long seed =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    long maxMs = 2500;
    long jobs = std::clamp(static_cast<long>(std::thread::hardware_concurrency()), 1L, 8L);
    fs::path work;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--keep") {
            keep = true;
        } else if ((a == "--game" || a == "--trials" || a == "--seed" || a == "--max-ms" || a == "--work" ||
                    a == "--jobs") &&
                   (v = next()) != nullptr) {
            if (a == "--game") game = v;
            if (a == "--trials") trials = std::atol(v);
            if (a == "--seed") seed = std::strtoull(v, nullptr, 10);
            if (a == "--max-ms") maxMs = std::atol(v);
            if (a == "--work") work = v;
            if (a == "--jobs") jobs = std::atol(v);
        } else {
            return Usage();
        }
    }
    if (game.empty() || trials < 1 || maxMs < 1 || jobs < 1) return Usage();
    if (work.empty()) {
        std::string pattern = (fs::temp_directory_path() / "vexabox-crashtest-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            return 2;
        }
        work = pattern;
    }
    const long chains = std::clamp(jobs, 1L, trials);
    std::printf("crashtest: %ld trials in %ld chain(s), seed %llu, kills within %ld ms of the start, in %s\n",
                trials, chains, seed, maxMs, work.c_str());
    std::fflush(stdout);
    std::vector<Tally> tallies(static_cast<std::size_t>(chains));
    {
        std::vector<std::jthread> running;
        long first = 1;
        for (long c = 0; c < chains; ++c) {
            const long count = trials / chains + (c < trials % chains ? 1 : 0);
            const long last = first + count - 1;
            const fs::path folder = chains == 1 ? work : work / ("chain-" + std::to_string(c + 1));
            running.emplace_back([&, c, first, last, folder] {
                tallies[static_cast<std::size_t>(c)] =
                    RunChain(game, first, last, seed + static_cast<unsigned long long>(c), maxMs, folder);
            });
            first = last + 1;
        }
    }
    Tally all;
    for (const Tally& t : tallies) {
        all.lost += t.lost;
        all.corrupt += t.corrupt;
        all.killedMidWrite += t.killedMidWrite;
        all.endedEarly += t.endedEarly;
        all.commits += t.commits;
        all.brokenRuns += t.brokenRuns;
    }

    std::printf("%ld trials, %ld lost, %ld corrupt\n", trials, all.lost, all.corrupt);
    std::printf("(%ld commits checked; %ld kills with a write in flight; %ld runs ended before their kill)\n",
                all.commits, all.killedMidWrite, all.endedEarly);
    if (all.brokenRuns != 0)
        std::printf("%ld run(s) stopped on an error instead of playing (see above)\n", all.brokenRuns);
    if (all.commits == 0) std::printf("no commit was seen in any trial, so nothing was checked\n");
    const bool failed = all.lost != 0 || all.corrupt != 0 || all.brokenRuns != 0 || all.commits == 0;
    if (!keep && !failed) fs::remove_all(work);
    if (failed) std::printf("the failed trials' data folders are kept in %s\n", work.c_str());
    return failed ? 1 : 0;
}
