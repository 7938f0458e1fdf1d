// The player hears of saving trouble from the real scene: a disk that starts refusing the record brings
// one toast however many changes follow, the game plays on reading back what it chose, and the first
// change after the disk recovers saves it all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
#include "tests/support/SimulatedDisk.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveTrouble, ARefusingDiskIsToldOnceAndTheFirstChangeAfterItRecoversSavesEverything) {
    vx::test::SimulatedDisk disk;
    vx::test::SimulatedDisk::AsDefault use(disk);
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
    ASSERT_TRUE(store->GetString("Save").find("\"Tester\"") != std::string::npos);
    const int toastsBefore = audio.PlayCount("ToastSound");

    auto earn = [&](int coins) {
        Player& wallet = *GameManager::SGameManager->player;
        wallet.coins += coins;
        SaveGame::MarkDirty();
        frames(3);
        return wallet.coins;
    };
    disk.FailOperations(disk.operations() + 1, 1'000'000'000, SQLITE_FULL);
    earn(5);
    earn(7);
    const int chosen = earn(11);
    EXPECT_EQ(audio.PlayCount("ToastSound"), toastsBefore + 1) << "told once, not at every change";
    vx::GameObject* message = engine.scene().Find("/Canvas/Overlay/toast/content/message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Get<vx::Text>()->text, GameMultiLang::GetTraduction("save_failed"));
    EXPECT_NE(store->GetString("Save").find("\"coins_Data\":" + std::to_string(chosen)), std::string::npos)
        << "the game reads back what it chose";
    EXPECT_TRUE(store->WritesFailing());

    disk.FailOperations(0, 0, SQLITE_OK);
    const int saved = earn(1);
    EXPECT_FALSE(store->WritesFailing());
    EXPECT_EQ(store->WaitingWrites(), 0u);
    engine.Shutdown();
    store.reset();
    EXPECT_NE(vx::SqliteStore::Open(file, storeLog)
                  ->GetString("Save")
                  .find("\"coins_Data\":" + std::to_string(saved)),
              std::string::npos);
    std::error_code ec;
    fs::remove_all(file.parent_path(), ec);
}

}  // namespace
