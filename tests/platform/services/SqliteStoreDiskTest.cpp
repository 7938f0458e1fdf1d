// The store on a disk that loses power or fails, at every I/O operation of a run of saves: after a
// power cut the store opens and holds, for the whole run's keys together, either what it held before
// the write in flight or what that write gave, never a mix and never less than what was confirmed;
// while the disk fails the game reads back what it chose, the file keeps its last good values, the
// fault is reported once, and the next change after the disk recovers saves everything.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "RawDb.h"
#include "TempDir.h"
#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"
#include "tests/support/SimulatedDisk.h"

namespace vx {
namespace {

using test::SimulatedDisk;
using Value = std::variant<std::string, int>;
// Every key of a run and its value (absent: nothing).
using State = std::map<std::string, std::optional<Value>>;

// One step of the run: a batch of values, a deletion, or closing and opening the store again.
struct Step {
    std::vector<KeyValueStore::Entry> set;
    std::string remove;
    bool reopen = false;
};

// A record of version `version` that differs from every other version all along its length, so a
// record put together from the pages of two versions cannot pass for either.
std::string Record(int version, std::size_t size) {
    std::string text = "{\"version\":" + std::to_string(version) + ",\"fill\":\"";
    for (std::size_t i = 0; text.size() + 2 < size; ++i) {
        text += static_cast<char>('a' + (version * 7 + i) % 26);
    }
    return text + "\"}";
}

// Saves of the sizes the game makes (one page, several pages, a long overflow chain), batches that
// must land whole, a reset (the record deleted), and closing and opening again (a checkpoint of the
// log into the file, and a fresh log afterwards).
std::vector<Step> SaveRun() {
    std::vector<Step> run;
    run.push_back({{{"Save", Record(1, 300)}}});
    run.push_back({{{"_language_index", 1}, {"_language", std::string("ru")}, {"Save", Record(2, 900)}}});
    run.push_back({{{"Save", Record(3, 6000)}}});
    run.push_back({{{"Save", Record(4, 120)}}});
    run.push_back({{}, "", true});
    run.push_back({{{"Save", Record(5, 30000)}}});
    run.push_back({{{"_language_index", 0}, {"_language", std::string("en")}}});
    run.push_back({{}, "Save"});
    run.push_back({{{"Save", Record(6, 2500)}}});
    run.push_back({{{"Save", Record(7, 9000)}, {"_language_index", 1}}});
    run.push_back({{}, "", true});
    // A stretch of play: a save at the end of every frame that changed something.
    constexpr std::size_t kSizes[] = {700, 4500, 1500, 12000, 800, 3000};
    for (int version = 8; version < 40; ++version) {
        run.push_back({{{"Save", Record(version, kSizes[version % 6])}}});
        if (version % 9 == 0) {
            run.push_back(
                {{{"_language", std::string(version % 2 ? "ru" : "en")}, {"Save", Record(-version, 600)}}});
        }
    }
    run.push_back({{}, "", true});
    run.push_back({{{"Save", Record(40, 400)}}});
    return run;
}

State Apply(State state, const Step& step) {
    for (const auto& e : step.set) {
        state[e.key] = e.value;
    }
    if (!step.remove.empty()) {
        state[step.remove] = std::nullopt;
    }
    return state;
}

// What the store holds for every key of the run.
State Read(const SqliteStore& store) {
    State state;
    for (const char* key : {"Save", "_language", "_language_index"}) {
        if (!store.HasKey(key)) {
            state[key] = std::nullopt;
        } else if (std::string text = store.GetString(key, "\x01"); text != "\x01") {
            state[key] = text;
        } else {
            state[key] = store.GetInt(key);
        }
    }
    return state;
}

// The same keys as another connection to the file sees them.
State ReadFile(const std::string& path, const SimulatedDisk& disk) {
    test::RawDb raw(path, disk.vfsName());
    State state;
    for (const char* key : {"Save", "_language", "_language_index"}) {
        const std::string where = "FROM kv WHERE key = '" + std::string(key) + "'";
        const std::string type = raw.Text("SELECT typeof(value) " + where);
        if (type.empty()) {
            state[key] = std::nullopt;
        } else if (type == "integer") {
            state[key] = std::stoi(raw.Text("SELECT value " + where));
        } else {
            state[key] = raw.Text("SELECT value " + where);
        }
    }
    return state;
}

// Every key of the run, absent ones included, so two states compare key by key.
State Complete(State state) {
    for (const char* key : {"Save", "_language", "_language_index"}) {
        state.try_emplace(key, std::nullopt);
    }
    return state;
}

std::string Show(const State& state) {
    std::string out;
    for (const auto& [key, value] : state) {
        out += key + "=";
        if (!value) {
            out += "(none) ";
        } else if (const auto* text = std::get_if<std::string>(&*value)) {
            out += text->substr(0, 16) + "...(" + std::to_string(text->size()) + ") ";
        } else {
            out += std::to_string(std::get<int>(*value)) + " ";
        }
    }
    return out;
}

testing::AssertionResult Same(const State& found, const State& expected) {
    if (found == expected) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "found " << Show(found) << "\nexpected " << Show(expected);
}

// Runs one step; true when the store says it reached the file.
bool Perform(std::unique_ptr<SqliteStore>& store, const Step& step, const std::string& path, Log& log) {
    if (step.reopen) {
        store.reset();
        store = SqliteStore::Open(path, log);
        return !store->InMemory();
    }
    if (!step.remove.empty()) {
        store->DeleteKey(step.remove);
        return store->WaitSettled(10'000) && store->WaitingWrites() == 0;
    }
    store->SetMany(step.set);
    return store->WaitSettled(10'000) && store->WaitingWrites() == 0;
}

class SqliteStoreDiskTest : public testing::Test {
protected:
    test::TempDir dir;
    std::string path = (dir / "store.sqlite").string();
    std::vector<Step> run = SaveRun();
};

// Power cuts at every I/O operation of the run, opening included, in both ways a cut can leave
// unsynced writes: about 1,100 cuts in all, each running the run from its start up to the cut.
TEST_F(SqliteStoreDiskTest, APowerCutAtAnyPointLeavesThePreviousOrTheNewValuesNeverAMix) {
    long operationsInRun = 0;
    {
        SimulatedDisk disk;
        SimulatedDisk::AsDefault use(disk);
        CaptureLog log;
        auto store = SqliteStore::Open(path, log);
        for (const Step& step : run) {
            ASSERT_TRUE(Perform(store, step, path, log));
        }
        store.reset();
        operationsInRun = disk.operations();
        ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
    ASSERT_GT(operationsInRun, 100);

    int endedPrevious = 0;
    int endedNew = 0;
    for (const SimulatedDisk::Loss loss :
         {SimulatedDisk::Loss::DropUnsynced, SimulatedDisk::Loss::TearLastWrite}) {
        for (long cut = 0; cut <= operationsInRun; ++cut) {
            SCOPED_TRACE("power cut after operation " + std::to_string(cut) +
                         (loss == SimulatedDisk::Loss::DropUnsynced ? ", unsynced writes dropped"
                                                                    : ", last write torn"));
            SimulatedDisk disk;
            SimulatedDisk::AsDefault use(disk);
            CaptureLog runLog;
            disk.CutPowerAfter(cut);
            State confirmed;
            State inFlight;
            {
                auto store = SqliteStore::Open(path, runLog);
                for (const Step& step : run) {
                    if (disk.powerIsOff()) {
                        break;
                    }
                    const State after = Apply(confirmed, step);
                    if (!Perform(store, step, path, runLog)) {
                        inFlight = after;
                        break;
                    }
                    confirmed = after;
                }
            }
            disk.PowerOn(loss);

            CaptureLog log;
            auto store = SqliteStore::Open(path, log);
            EXPECT_FALSE(store->InMemory());
            EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
            const State found = Read(*store);
            const bool previous = found == Complete(confirmed);
            const bool isNew = !inFlight.empty() && found == Complete(inFlight);
            EXPECT_TRUE(previous || isNew)
                << "found " << Show(found) << "\nconfirmed " << Show(Complete(confirmed)) << "\nin flight "
                << Show(Complete(inFlight));
            endedPrevious += previous && !inFlight.empty() ? 1 : 0;
            endedNew += isNew && !previous ? 1 : 0;
            if (testing::Test::HasFailure()) {
                return;
            }
        }
    }
    // Both endings occur, so the cuts really did land in the middle of writes.
    EXPECT_GT(endedPrevious, 0);
    EXPECT_GT(endedNew, 0);
}

struct FaultKind {
    const char* name;
    int code;
    StoreTrouble trouble;  // the reason the player is given
};

void PrintTo(const FaultKind& kind, std::ostream* os) {
    *os << kind.name;
}

class SqliteStoreFaultTest : public SqliteStoreDiskTest, public testing::WithParamInterface<FaultKind> {};

// The disk starts failing at operation n of the run and stays failing, for every n the run reaches.
TEST_P(SqliteStoreFaultTest, AFailingDiskKeepsTheChoiceInMemoryAndTheFileAtItsLastGoodValues) {
    for (long n = 1;; ++n) {
        SCOPED_TRACE("the disk fails from operation " + std::to_string(n) + " of the run");
        SimulatedDisk disk;
        SimulatedDisk::AsDefault use(disk);
        CaptureLog log;
        auto store = SqliteStore::Open(path, log);
        int told = 0;
        StoreTrouble toldWhy = StoreTrouble::None;
        store->SetFailureListener([&](StoreTrouble why, const std::string&) {
            ++told;
            toldWhy = why;
        });
        disk.FailOperations(disk.operations() + n, 1'000'000'000, GetParam().code);

        State chosen;
        State lastGood;
        for (const Step& step : run) {
            if (step.reopen) {
                continue;  // the game does not quit in the middle of this run
            }
            chosen = Apply(chosen, step);
            if (Perform(store, step, path, log)) {
                lastGood = chosen;
            }
            ASSERT_TRUE(Same(Read(*store), Complete(chosen))) << "the game reads back what it chose";
        }
        if (disk.failedOperations() == 0) {
            EXPECT_GT(n, 20) << "the run reached past the fault's start";
            break;  // n lies beyond the run: every point was covered
        }

        EXPECT_TRUE(store->WritesFailing());
        EXPECT_EQ(told, 1) << "the player is told once";
        EXPECT_EQ(toldWhy, GetParam().trouble);
        EXPECT_EQ(store->Trouble(), GetParam().trouble);
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u) << "logged once: " << testing::PrintToString(errors);
        EXPECT_NE(errors[0].find("cannot save"), std::string::npos) << errors[0];
        EXPECT_TRUE(Same(ReadFile(path, disk), Complete(lastGood))) << "the file keeps its last good values";

        // The disk recovers; the next change brings everything to the file.
        disk.FailOperations(0, 0, SQLITE_OK);
        chosen["Save"] = Record(99, 700);
        EXPECT_TRUE(store->SetMany({{"Save", std::get<std::string>(*chosen["Save"])}}));
        EXPECT_TRUE(store->WaitSettled(10'000));
        EXPECT_FALSE(store->WritesFailing());
        EXPECT_EQ(store->WaitingWrites(), 0u);
        EXPECT_TRUE(log.Contains("saving works again"));
        EXPECT_TRUE(Same(ReadFile(path, disk), Complete(chosen)));
        store.reset();
        EXPECT_TRUE(Same(Read(*SqliteStore::Open(path, log)), Complete(chosen)));
        EXPECT_EQ(log.Errors().size(), 1u);
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SqliteStoreFaultTest,
                         testing::Values(FaultKind{"IoError", SQLITE_IOERR_WRITE, StoreTrouble::Other},
                                         FaultKind{"DiskFull", SQLITE_FULL, StoreTrouble::DiskFull},
                                         FaultKind{"ReadOnly", SQLITE_READONLY, StoreTrouble::ReadOnly}),
                         [](const testing::TestParamInfo<FaultKind>& p) {
                             return std::string(p.param.name);
                         });

// A disk slow to sync (held here until the test lets it go) holds up the writer, never the game: the
// game's frames go on writing and reading, the step that waits for the disk sees its write unsettled,
// and once the sync ends the frames' writes reach the file in one transaction, the newest value of
// each key, the keys written together together, and survive a power cut.
TEST_F(SqliteStoreDiskTest, FramesGoOnWhileASyncIsHeldAndTheirWritesReachTheFileTogether) {
    SimulatedDisk disk;
    SimulatedDisk::AsDefault use(disk);
    CaptureLog log;
    auto store = SqliteStore::Open(path, log);
    store->TraceCommits(true);
    store->SetMany({{"Save", Record(1, 0)}, {"_language", std::string("ru")}});
    ASSERT_TRUE(store->WaitSettled(10'000));

    disk.HoldSyncs();
    store->SetMany({{"Save", Record(2, 10)}, {"OpeningInProgress", std::string("paid, step 0")}});
    const std::uint64_t paid = store->LastWrite();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (disk.syncsWaiting() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(disk.syncsWaiting(), 1) << "the writer is in its sync";

    // Should a frame wait for the sync, the watchdog lets the disk go and the test fails.
    std::atomic<bool> framesDone{false};
    std::atomic<bool> watchdogReleased{false};
    std::thread watchdog([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!framesDone && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!framesDone) {
            watchdogReleased = true;
            disk.ReleaseSyncs();
        }
    });
    int frames = 0;
    for (int coins = 11; coins <= 130; ++coins, ++frames) {
        store->SetMany({{"Save", Record(3, coins)}, {"OpeningInProgress", "step " + std::to_string(coins)}});
        ASSERT_EQ(store->GetString("Save"), Record(3, coins)) << "the game reads back what it wrote";
        ASSERT_EQ(store->GetString("_language"), "ru") << "a key it did not write reads from the file";
        ASSERT_FALSE(store->Settled(paid));
    }
    framesDone = true;
    watchdog.join();
    EXPECT_FALSE(watchdogReleased) << "a frame waited for the held sync";
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(disk.syncsWaiting(), 1) << "the sync was held while the frames ran";
    EXPECT_FALSE(store->Settled(paid));

    disk.ReleaseSyncs();
    ASSERT_TRUE(store->WaitSettled(10'000));
    EXPECT_TRUE(store->Settled(paid));
    EXPECT_EQ(store->WaitingWrites(), 0u);
    long transactions = 0;
    for (const std::string& line : log.Infos()) {
        transactions += line.find("store: saved #") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(transactions, 3) << "the first write, the paid one, and one for the 120 frames";

    store.reset();
    disk.PowerOn(SimulatedDisk::Loss::DropUnsynced);
    test::RawDb raw(path, disk.vfsName());
    EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'Save'"), Record(3, 130));
    EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'OpeningInProgress'"), "step 130");
    EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = '_language'"), "ru");
}

}  // namespace
}  // namespace vx
