/*
 * Loads both catalogues, builds the game scene headless and copies the wallet and the skirmers'
 * progress out of it. A faulty catalogue ends the read with its first problem as the error, before
 * anything is installed. Otherwise the catalogues are installed, the services are put in place
 * with the save text in their store, and loading the engine does the rest.
 */
#include "app/host/GameStart.h"

#include "boxes/BoxCatalogue.h"
#include "characters/InventoryManager.h"
#include "characters/SkirmerCatalogue.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/SaveGame.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/Log.h"
#include "platform/services/MemoryStore.h"
#include "platform/services/Random.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"
#include "platform/services/UrlOpener.h"
#include "screens/GameScene.h"

GameStart::Result GameStart::Read(vx::Resources& resources, const std::optional<std::string>& saveText) {
    Result out;
    SkirmerCatalogue skirmers = SkirmerCatalogue::Load(resources);
    if (!skirmers.ok()) {
        out.error = skirmers.problems.front();
        return out;
    }
    BoxCatalogue boxes = BoxCatalogue::Load(resources);
    if (!boxes.ok()) {
        out.error = boxes.problems.front();
        return out;
    }
    SkirmerCatalogue::Install(std::move(skirmers));
    BoxCatalogue::Install(std::move(boxes));

    // The game's own start on stand-in services: nothing reaches a disk, a speaker or a network.
    vx::CaptureLog log;
    vx::MemoryStore store(&log);
    // Must be in the store before engine.Load(), which reads it. Without a text the key stays
    // unset, which is how a first run looks.
    if (saveText) store.SetString(SaveGame::kKey, *saveText);
    vx::Random random(1);
    vx::FixedDeviceInfo device("en");
    vx::RecordingAnalytics analytics;
    vx::RecordingUrlOpener urls;
    vx::Services services{&log, &store, &random, &resources, &device, &analytics, &urls};
    vx::ScopedServices installed(services);
    vx::Application::ClearRequests();

    vx::Engine engine(BuildGameScene);
    engine.Load();  // the save controller loads the record (or applies the first-run defaults) here
    GameManager* gm = GameManager::SGameManager;
    InventoryManager* inventory = InventoryManager::InventoryData;
    if (!gm || !gm->player || !inventory) {
        out.error = "the game scene has no wallet or collection to read";
        return out;
    }
    out.start.coins = gm->player->coins;
    out.start.gems = gm->player->gems;
    // Values are copied, since the engine and its scene end with this call. The result keeps the
    // order of the inventory's list.
    for (const Skirmer& s : inventory->SkirmersList)
        out.start.skirmers.push_back(
            {.level = s.Power_lvl, .points = s.Points, .needPoints = s.Need_points, .unlocked = s.Unlocked});
    // Logged errors are only notes: the start still counts as good.
    out.notes = log.Errors();
    out.ok = true;
    return out;
}
