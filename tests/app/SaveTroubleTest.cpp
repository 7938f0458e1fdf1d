// The player hears of saving trouble from the real scene: a disk that starts refusing the record brings
// one toast however many changes follow, the game plays on reading back what it chose, and the first
// change after the disk recovers saves it all. A save file another program holds is read as it is,
// and one it keeps from being read at all starts nothing afresh: the game says so and waits for it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/host/SaveTrouble.h"
#include "app/script/Tap.h"
#include "core/GameManager.h"
#include "core/GameMultiLang.h"
#include "core/Player.h"
#include "core/SaveGame.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteStore.h"
#include "platform/ui/Text.h"
#include "screens/GameScene.h"
#include "tests/platform/services/RawDb.h"
#include "tests/platform/services/TempDir.h"
#include "tests/support/SimulatedDisk.h"

namespace {

namespace fs = std::filesystem;

// The real game scene on a given store, run a frame at a time.
class Game {
public:
    // Copies the services in force and replaces the resources and the store. Members are
    // initialised in the order they are declared, so services is ready before Svc() is read and
    // files_ exists before its address is taken.
    explicit Game(vx::SqliteStore& store)
        : installed_{[&] {
              vx::Services s = vx::Svc();
              s.resources = &files_;
              s.store = &store;
              return s;
          }()} {
        vx::Application::ClearRequests();
        // Connected before Load, so trouble the store already has when the scene starts can be
        // told as well.
        vxapp::WarnWhenSavingFails(store, engine);
        engine.Load();
        Frames(2);
    }
    // Each frame advances the game by a sixtieth of a second without sleeping: 30 frames are half
    // a second of game time but take only as long as they need to run.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60.f);
    }
    // Runs frames in real time until `done` holds (the store's own thread works meanwhile).
    bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The condition is tested before each frame, so one that already holds returns true with
        // no frame run. After 30 real seconds the wait gives up with false, and a stuck store
        // fails the test instead of hanging it.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // An object that does not exist and one hidden by an inactive parent both count as not shown.
    bool Shows(const char* path) {
        vx::GameObject* o = engine.scene().Find(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // Gives the message's text whether or not the toast is on screen, so tests that ask how often
    // the player was told count the toast's sound instead.
    std::string Toast() {
        vx::GameObject* message = engine.scene().Find("/Canvas/Overlay/toast/content/message");
        return message != nullptr ? message->Get<vx::Text>()->text : "";
    }
    // The coins are changed directly on the player, so the save must be marked dirty by hand. The
    // frames that follow give the game time to pass the record to the store.
    void Earn(int coins) {
        GameManager::SGameManager->player->coins += coins;
        SaveGame::MarkDirty();
        Frames(3);
    }

    vx::TestServices services;
    vx::RecordingAudio audio;

private:
    vx::FileResources files_{fs::path(VX_SOURCE_DIR) / "content"};
    vx::ScopedServices installed_;

public:
    // Declared after installed_, so the engine is built with the test's services in place and
    // destroyed before they are removed.
    vx::Engine engine{BuildGameScene};
};

class SaveTroubleStore : public testing::Test {
protected:
    // A store file holding the progress of a player who chose the name "Keeper".
    void StoreProgress() {
        vx::CaptureLog log;
        // The store is declared before the game and so outlives it. Both are gone when the
        // function returns, leaving the file free for the test to lock or reopen.
        auto store = vx::SqliteStore::Open(file, log);
        Game game(*store);
        // The name is typed and given a frame before the box and the button are tapped, because it
        // has to be in the field when btn_done takes it.
        game.engine.Post(vx::TextEvent{"Keeper"});
        game.Frames(1);
        for (const char* name : {"agreement_box", "btn_done"}) {
            std::string why;
            ASSERT_TRUE(vxapp::Tap(game.engine, name, why)) << why;
            game.Frames(1);
        }
        game.Frames(30);
        game.engine.Shutdown();
        // The quotes are part of the search, so a longer name containing Keeper would not pass.
        ASSERT_NE(store->GetString("Save").find("\"Keeper\""), std::string::npos);
    }
    // Reads through a separate connection, so it shows what has reached the file and not what the
    // store holds in memory.
    std::string StoredRecord() {
        return vx::test::RawDb(file).Text("SELECT value FROM kv WHERE key = 'Save'");
    }

    vx::test::TempDir dir;
    fs::path file = dir / "store.sqlite";
    vx::CaptureLog log;
};

TEST_F(SaveTroubleStore, AStoreThatCannotBeReadStartsNothingAfreshAndTheGameGoesOnOnceItCanBeRead) {
    StoreProgress();
    const std::string stored = StoredRecord();
    // Held by pointer so that the lock can be dropped in the middle of the test by destroying the
    // connection.
    auto other = std::make_unique<vx::test::RawDb>(file);
    other->Exec("PRAGMA locking_mode=EXCLUSIVE");
    other->Exec("SELECT count(*) FROM kv");
    // The short timeout makes the open give up on the locked file after about 50 ms.
    auto store = vx::SqliteStore::Open(file, log, /*busyTimeoutMs=*/50);
    ASSERT_TRUE(store->Unreadable());

    Game game(*store);
    EXPECT_TRUE(game.Shows("/Canvas/Overlay/unreadable_window"));
    EXPECT_FALSE(game.Shows("/Canvas/Panels/Login")) << "no name screen over a store that may hold progress";
    EXPECT_FALSE(game.Shows("/Canvas/Panels/Main_menu"));
    game.Frames(30);

    other.reset();  // the other program lets go
    // The same running game must leave the waiting window and load the progress; nothing is
    // restarted here.
    ASSERT_TRUE(game.FramesUntil([&] { return game.Shows("/Canvas/Panels/Main_menu"); }));
    EXPECT_FALSE(game.Shows("/Canvas/Overlay/unreadable_window"));
    EXPECT_EQ(GameManager::SGameManager->player->PlayerName, "Keeper") << "the stored progress, loaded";
    game.engine.Shutdown();
    EXPECT_EQ(store->Close(0), 0u);
    // The whole record is compared with the copy taken before the lock, so even a fresh default
    // save written during the wait would show.
    EXPECT_EQ(StoredRecord(), stored) << "nothing was written over it";
}

TEST_F(SaveTroubleStore, AStoreHeldAtStartShowsTheProgressSaysWhyAndSavesOnceItIsFree) {
    StoreProgress();
    vx::test::RawDb other(file);
    other.Exec("PRAGMA journal_mode=DELETE");  // a writer then shuts out other writers, not readers
    // Takes the write lock at once although nothing is written, and keeps it until the ROLLBACK
    // below.
    other.Exec("BEGIN IMMEDIATE");
    auto store = vx::SqliteStore::Open(file, log, /*busyTimeoutMs=*/50);
    ASSERT_TRUE(store->InMemory());
    // The record could be read, which separates this case from the locked store above: the game
    // starts with the progress and only its saving is held up.
    ASSERT_FALSE(store->Unreadable());

    Game game(*store);
    EXPECT_TRUE(game.Shows("/Canvas/Panels/Main_menu"));
    EXPECT_EQ(GameManager::SGameManager->player->PlayerName, "Keeper");
    EXPECT_EQ(game.Toast(), GameMultiLang::GetTraduction("save_in_use"));
    game.Earn(25);
    // Remembered while the file is still locked, so the later check proves that a change made
    // during the hold was kept and written once the lock went.
    const int chosen = GameManager::SGameManager->player->coins;

    other.Exec("ROLLBACK");
    ASSERT_TRUE(game.FramesUntil([&] { return store->WaitingWrites() == 0; }));
    EXPECT_NE(StoredRecord().find("\"coins_Data\":" + std::to_string(chosen)), std::string::npos);
    game.engine.Shutdown();
}

TEST_F(SaveTroubleStore, SavingHeldUpForAFewSecondsIsToldOnce) {
    StoreProgress();
    auto store = vx::SqliteStore::Open(file, log);
    Game game(*store);
    // Counts from here, since starting the game may already have played the sound.
    const int toastsBefore = game.audio.PlayCount("ToastSound");
    vx::test::RawDb other(file);
    // The lock is taken after the store has opened normally, so this is a hold that begins in the
    // middle of play.
    other.Exec("BEGIN IMMEDIATE");
    game.Earn(5);
    // Earn has run three frames without sleeping, so hardly any real time has passed since the
    // lock was taken.
    EXPECT_EQ(game.audio.PlayCount("ToastSound"), toastsBefore) << "a short hold says nothing";
    ASSERT_TRUE(game.FramesUntil([&] { return game.audio.PlayCount("ToastSound") > toastsBefore; }));
    EXPECT_EQ(game.Toast(), GameMultiLang::GetTraduction("save_in_use"));
    game.Earn(7);
    game.Frames(60);
    // A further change and a second of game time under the same hold must not add another toast.
    EXPECT_EQ(game.audio.PlayCount("ToastSound"), toastsBefore + 1);
    other.Exec("ROLLBACK");
    ASSERT_TRUE(game.FramesUntil([&] { return store->WaitingWrites() == 0; }));
    game.engine.Shutdown();
}

TEST(SaveTrouble, ARefusingDiskIsToldOnceAndTheFirstChangeAfterItRecoversSavesEverything) {
    vx::test::SimulatedDisk disk;
    // Put in place before the store is opened, so that the store's file operations go through the
    // simulated disk. The disk is declared first and outlives the store.
    vx::test::SimulatedDisk::AsDefault use(disk);
    // The process id in the path keeps test runs going on at the same time out of each other's
    // files.
    const fs::path file =
        fs::temp_directory_path() / ("vx-save-trouble-" + std::to_string(::getpid())) / "store";
    vx::CaptureLog storeLog;
    auto store = vx::SqliteStore::Open(file, storeLog);
    ASSERT_FALSE(store->InMemory());

    vx::TestServices services;
    vx::FileResources files{fs::path(VX_SOURCE_DIR) / "content"};
    vx::ScopedServices real{[&] {
        vx::Services s = vx::Svc();
        s.resources = &files;
        s.store = store.get();
        return s;
    }()};
    vx::RecordingAudio audio;
    vx::Application::ClearRequests();
    vx::Engine engine{BuildGameScene};
    vxapp::WarnWhenSavingFails(*store, engine);
    engine.Load();
    auto frames = [&engine](int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60.f);
    };
    auto tap = [&](const char* name) {
        std::string why;
        ASSERT_TRUE(vxapp::Tap(engine, name, why)) << why;
        frames(1);
    };
    frames(2);
    engine.Post(vx::TextEvent{"Tester"});
    frames(1);
    tap("agreement_box");
    tap("btn_done");
    frames(30);
    // The first save must be finished before the disk starts to fail, so the failures fall on the
    // later changes alone.
    ASSERT_TRUE(store->WaitSettled(10'000));
    ASSERT_TRUE(store->GetString("Save").find("\"Tester\"") != std::string::npos);
    const int toastsBefore = audio.PlayCount("ToastSound");

    // One frame hands the change over, the wait lets the writer thread try it, and two more frames
    // let the game hear the outcome. Returns the new balance for comparison with the record.
    auto earn = [&](int coins) {
        Player& wallet = *GameManager::SGameManager->player;
        wallet.coins += coins;
        SaveGame::MarkDirty();
        frames(1);
        EXPECT_TRUE(store->WaitSettled(10'000));  // the writer tried it; what it met is told next frame
        frames(2);
        return wallet.coins;
    };
    // Failure starts at the very next operation: after 40 operations, the 41st is the first
    // refused. The count is far beyond what the test performs, so the disk stays full until it is
    // reset below.
    disk.FailOperations(disk.operations() + 1, 1'000'000'000, SQLITE_FULL);
    earn(5);
    earn(7);
    const int chosen = earn(11);
    EXPECT_EQ(audio.PlayCount("ToastSound"), toastsBefore + 1) << "told once, not at every change";
    vx::GameObject* message = engine.scene().Find("/Canvas/Overlay/toast/content/message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Get<vx::Text>()->text, GameMultiLang::GetTraduction("save_disk_full"))
        << "and says why";
    // The balance includes all three refused changes, 5 + 7 + 11 = 23 coins more than before, so
    // the store must answer with the newest value although none of them reached the disk.
    EXPECT_NE(store->GetString("Save").find("\"coins_Data\":" + std::to_string(chosen)), std::string::npos)
        << "the game reads back what it chose";
    EXPECT_TRUE(store->WritesFailing());

    disk.FailOperations(0, 0, SQLITE_OK);
    // One more coin is enough: the balance saved is the refused one plus 1, so a single successful
    // write carries the earlier 23 coins too.
    const int saved = earn(1);
    EXPECT_FALSE(store->WritesFailing());
    EXPECT_EQ(store->WaitingWrites(), 0u);
    engine.Shutdown();
    // Closes the store first, so the check below reads the record from the file through a new one
    // and not from the old one's memory.
    store.reset();
    EXPECT_NE(vx::SqliteStore::Open(file, storeLog)
                  ->GetString("Save")
                  .find("\"coins_Data\":" + std::to_string(saved)),
              std::string::npos);
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup cannot fail the test.
    fs::remove_all(file.parent_path(), ec);
}

}  // namespace
