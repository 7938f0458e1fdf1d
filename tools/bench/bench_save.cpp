// What one save of the progress costs, as play makes it: the wallet changes (so every save really
// writes new bytes: SQLite writes nothing for a value that is byte for byte the one it holds), the
// record is marked dirty, and the save controller's frame writes it through the real SqliteStore on
// a WAL file with synchronous=FULL. Reported beside wall time: the CPU time of the thread that plays
// (the main thread) and of every other thread (a background writer's share; while the main thread
// commits and syncs itself, that figure is about zero), the store closed (everything in it on the
// disk) before the other threads' time is read. Against it: a bare SQLite upsert of the same text, changing,
// in a file set up the same way; the record's text alone; and reading the catalogue. Built on request:
//   cmake --build build/NAME --target bench_save
//   build/NAME/bench_save build/NAME/content [DIR for the store files, default the system's temp folder]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "characters/InventoryManager.h"
#include "characters/SkirmerCatalogue.h"
#include "core/Player.h"
#include "core/SaveGame.h"
#include "economy/btn_bonusShop.h"
#include "economy/shop.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteStore.h"
#include "shell/Settings.h"
#include "shell/SfxManager.h"
#include "shell/btnSettings.h"

namespace {

std::string g_content;
std::filesystem::path g_folder;

std::filesystem::path Fresh(const std::string& name) {
    const std::filesystem::path file = g_folder / (name + "-" + std::to_string(::getpid()) + ".sqlite");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    return file;
}

// The save controller over the shipped catalogue, with three toggles and three bonus buttons, in a
// scene of its own that writes to `store`.
struct SaveWorld {
    vx::CaptureLog log;
    std::unique_ptr<vx::SqliteStore> store;
    vx::Services services;
    std::unique_ptr<vx::ScopedServices> installed;
    std::unique_ptr<vx::Engine> engine;
    SaveGame* saver = nullptr;
    Player* wallet = nullptr;

    explicit SaveWorld(const std::filesystem::path& file) : store(vx::SqliteStore::Open(file, log)) {
        services = vx::Svc();
        services.log = &log;
        services.store = store.get();
        installed = std::make_unique<vx::ScopedServices>(services);
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) {
            const SkirmerCatalogue& catalogue = SkirmerCatalogue::Shared();
            vx::GameObject* game = s.Create("Game");
            auto* player = s.Create("Player", game)->Add<Player>();
            player->PlayerName = "Benchmark";
            auto* inv = s.Create("InventoryManager", game)->Add<InventoryManager>();
            inv->SetEnabled(false);  // no grids: only the catalogue's records
            for (const SkirmersScriptableObjects& d : catalogue.skirmers)
                inv->SkirmersList.push_back({.skirmer = &d});
            auto* settings = s.Create("Settings", game)->Add<Settings>();
            auto* bonuses = s.Create("Shop", game)->Add<shop>();
            for (int i = 0; i < 3; ++i) {
                vx::GameObject* t = s.Create("toggle", settings->gameObject());
                t->Add<btnSettings>();
                settings->settingsBtn.push_back(t);
                vx::GameObject* b = s.Create("bonus", bonuses->gameObject());
                b->Add<btn_bonusShop>();
                bonuses->btnBonus.push_back(b);
            }
            saver = s.Create("SaveGame", game)->Add<SaveGame>();
            saver->Player = player;
            wallet = player;
            saver->settings = settings;
            saver->shop = bonuses;
            s.Create("SfxManager", game)->Add<SfxManager>();
        });
        engine->Load();
        engine->Frame(1.0f / 60.0f);
    }
    ~SaveWorld() {
        engine.reset();
        installed.reset();
    }
};

bool CatalogueReady(benchmark::State& state) {
    if (!SkirmerCatalogue::Shared().ok()) {
        state.SkipWithError("the shipped skirmer catalogue cannot be read");
        return false;
    }
    return true;
}

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The stored record as a second connection reads it from the file.
std::string StoredRecord(const std::filesystem::path& file) {
    std::string text;
    sqlite3* db = nullptr;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'Save'", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW) {
        if (const unsigned char* v = sqlite3_column_text(read, 0))
            text.assign(reinterpret_cast<const char*>(v),
                        static_cast<std::size_t>(sqlite3_column_bytes(read, 0)));
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    return text;
}

// One save as play makes it: a coin more, the record marked dirty, and the frame in which the save
// controller writes it.
void SaveWhatPlayWrites(benchmark::State& state) {
    if (!CatalogueReady(state)) return;
    const std::filesystem::path file = Fresh("bench-save");
    std::string last;
    double mainFrom = 0, processFrom = 0;
    {
        SaveWorld world(file);
        world.wallet->coins = 1000000;
        mainFrom = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        processFrom = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        for (auto _ : state) {
            ++world.wallet->coins;
            SaveGame::MarkDirty();
            world.engine->Frame(1.0f / 60.0f);
        }
        last = world.saver->RecordText();
    }  // closing the store brings whatever a background writer still holds to the disk
    const double mainMs = CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainFrom;
    const double otherMs = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processFrom - mainMs;
    const double saves = static_cast<double>(state.iterations());
    state.counters["main_cpu_us"] = saves > 0 ? mainMs * 1e3 / saves : 0;
    state.counters["other_threads_cpu_us"] = saves > 0 ? std::max(0.0, otherMs) * 1e3 / saves : 0;
    state.counters["record_bytes"] = static_cast<double>(last.size());
    if (StoredRecord(file) != last)
        state.SkipWithError("the file does not hold the last record saved: the saves did not all reach it");
}
BENCHMARK(SaveWhatPlayWrites)->Unit(benchmark::kMicrosecond);

// The record's text alone: copying the live values and writing the JSON.
void RecordText(benchmark::State& state) {
    if (!CatalogueReady(state)) return;
    SaveWorld world(Fresh("bench-text"));
    for (auto _ : state) benchmark::DoNotOptimize(world.saver->RecordText());
}
BENCHMARK(RecordText)->Unit(benchmark::kMicrosecond);

// The same text written with nothing around it: one prepared upsert in its own transaction, two
// records of the same length taking turns, so that every commit writes.
void BareUpsert(benchmark::State& state) {
    if (!CatalogueReady(state)) return;
    std::string texts[2];
    {
        SaveWorld world(Fresh("bench-text"));
        for (int i = 0; i < 2; ++i) {
            world.wallet->coins = 1000000 + i;
            texts[i] = world.saver->RecordText();
        }
    }
    sqlite3* db = nullptr;
    const std::string file = Fresh("bench-bare").string();
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the benchmark's SQLite file");
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY, value) WITHOUT ROWID", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO kv (key, value) VALUES ('Save', ?1) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value",
        -1, &upsert, nullptr);
    std::size_t turn = 0;
    for (auto _ : state) {
        const std::string& text = texts[turn++ % 2];
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(upsert, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.counters["record_bytes"] = static_cast<double>(texts[0].size());
}
BENCHMARK(BareUpsert)->Unit(benchmark::kMicrosecond);

// Reading and checking the shipped catalogue and price table, every sprite and clip looked up: part of
// the game's start-up.
void LoadCatalogue(benchmark::State& state) {
    vx::FileResources resources(g_content);
    for (auto _ : state) benchmark::DoNotOptimize(SkirmerCatalogue::Load(resources).skirmers.size());
}
BENCHMARK(LoadCatalogue)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s CONTENT_DIR [STORE_DIR] [benchmark options]\n", argv[0]);
        return 2;
    }
    g_content = argv[1];
    int first = 2;
    g_folder = std::filesystem::temp_directory_path();
    if (argc > 2 && argv[2][0] != '-') {
        g_folder = argv[2];
        first = 3;
    }
    vx::FileResources resources(g_content);
    SkirmerCatalogue::Install(SkirmerCatalogue::Load(resources));
    int rest = argc - first + 1;
    std::vector<char*> args = {argv[0]};
    for (int i = first; i < argc; ++i) args.push_back(argv[i]);
    benchmark::Initialize(&rest, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
