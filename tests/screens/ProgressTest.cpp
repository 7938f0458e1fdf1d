// Progress the player can see, on the authored scene with the real content: the level-up badges follow
// the wallet and the points, a won skirmer's "new" mark lasts until the collection is opened (across a
// restart, not across a reset), and levelling up plays a moment that a press cuts short and that never
// holds the next upgrade back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "characters/InventoryManager.h"
#include "characters/LevelUpMoment.h"
#include "characters/UnseenSkirmers.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/StoreKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "shell/SfxManager.h"
#include "tests/screens/ScreensTestSupport.h"

namespace {

// The game on one store; Restart starts it again on the same store, as the next launch would.
struct Game : screenstest::SceneGame {
    Game() : SceneGame("en", 2) {}
    InventoryManager& inv() { return *InventoryManager::InventoryData; }
    Player& wallet() { return *GameManager::SGameManager->player; }
    void SetCoins(int coins) {
        wallet().coins = coins;
        GameManager::SGameManager->RefreshGameValue();
        Frames(1);
    }
    // The tile of the skirmer at a catalogue index.
    vx::GameObject* Tile(int index) { return inv().At(index)->prefab_inInventory.get(); }
    bool TileBadge(int index, const char* badge) {
        vx::GameObject* tile = Tile(index);
        vx::GameObject* b = tile ? tile->FindChild(badge) : nullptr;
        return b && b->activeSelf();
    }
    std::string MenuBadge() {
        vx::GameObject* badge = Find("/Canvas/Panels/Main_menu/btn_Inventory/upgrade_badge");
        if (!badge) return "missing";
        if (!badge->activeSelf()) return "hidden";
        return badge->FindChild("count")->Get<vx::Text>()->text;
    }
    void OpenCollection() {
        Tap("btn_Inventory");
        Frames(30);
    }
    void Home() {
        Tap("btn_home");
        Frames(30);
    }
};

TEST(Progress, TheLevelUpBadgesFollowTheWalletAndThePoints) {
    Game game;
    const int starter = 0, second = 1;
    ASSERT_TRUE(game.inv().At(starter)->Unlocked);
    EXPECT_EQ(game.MenuBadge(), "hidden") << "a first run has nothing to level up";
    EXPECT_EQ(game.Find("collection_count")->Get<vx::Text>()->text,
              "1/" + std::to_string(game.inv().SkirmersList.size()));

    game.inv().GivePowerPoints(starter, 500);
    game.Frames(1);
    EXPECT_EQ(game.MenuBadge(), "1");
    EXPECT_TRUE(game.TileBadge(starter, "upgrade_badge"));

    game.SetCoins(0);
    EXPECT_EQ(game.MenuBadge(), "hidden") << "points enough but no coins";
    EXPECT_FALSE(game.TileBadge(starter, "upgrade_badge"));

    game.SetCoins(100000);
    game.inv().Skirmer_Unlock(second);
    game.Frames(1);
    EXPECT_EQ(game.MenuBadge(), "1") << "a won skirmer without points cannot level up yet";
    EXPECT_EQ(game.Find("collection_count")->Get<vx::Text>()->text,
              "2/" + std::to_string(game.inv().SkirmersList.size()));
    game.inv().GivePowerPoints(second, 20);
    game.Frames(1);
    EXPECT_EQ(game.MenuBadge(), "2");
    EXPECT_TRUE(game.TileBadge(second, "upgrade_badge"));

    // The exact price is enough; a coin less is not.
    const int price = game.inv().upgradeCost_List.at(1).price;
    game.SetCoins(price);
    EXPECT_EQ(game.MenuBadge(), "2");
    game.SetCoins(price - 1);
    EXPECT_EQ(game.MenuBadge(), "hidden");

    // The Upgrade button looks ready only while the upgrade can be paid; tapped in the other look it
    // still says what is missing, and levelling up takes the skirmer off the count.
    game.SetCoins(100000);
    game.OpenCollection();
    game.Tap(game.Tile(second)->name());
    game.Frames(30);
    ASSERT_TRUE(game.Active("Skirmer_infoPanel"));
    auto upgradeSprite = [&] { return game.Find("Upgrade_button")->Get<vx::Image>()->sprite; };
    EXPECT_EQ(upgradeSprite(), "btn_green");
    game.SetCoins(price - 1);
    EXPECT_EQ(upgradeSprite(), "btn_grey");
    game.Tap("Upgrade_button");
    game.Frames(5);
    EXPECT_EQ(game.inv().At(second)->Power_lvl, 1);
    EXPECT_TRUE(game.Active("toast"));
    game.SetCoins(100000);
    EXPECT_EQ(upgradeSprite(), "btn_green");
    game.Tap("Upgrade_button");
    EXPECT_EQ(game.inv().At(second)->Power_lvl, 2);
    EXPECT_EQ(upgradeSprite(), "btn_grey") << "no points left for the next level";
    EXPECT_EQ(game.MenuBadge(), "1");
    EXPECT_FALSE(game.TileBadge(second, "upgrade_badge"));
}

TEST(Progress, ANewMarkIsSetByAWinLastsAcrossARestartAndGoesOnceTheCollectionIsOpened) {
    Game game;
    const int won = 3, other = 5;
    game.inv().Skirmer_Unlock(won);
    game.Frames(2);
    EXPECT_EQ(vx::Svc().store->GetString(storekeys::kUnseenSkirmers), std::to_string(won));

    game.Restart();
    ASSERT_TRUE(game.inv().At(won)->Unlocked);
    game.OpenCollection();
    EXPECT_TRUE(game.TileBadge(won, "new_badge"));
    EXPECT_FALSE(game.TileBadge(0, "new_badge")) << "the starter was never won";
    EXPECT_EQ(vx::Svc().store->GetString(storekeys::kUnseenSkirmers), "")
        << "seen now: forgotten in the store";

    // A look at a skirmer's panel and back is the same visit: the mark stays.
    game.Tap(game.Tile(won)->name());
    game.Frames(30);
    game.Tap("btn_back");
    game.Frames(30);
    ASSERT_TRUE(game.Active("Inventory"));
    EXPECT_TRUE(game.TileBadge(won, "new_badge"));

    // Opened again later, only what was won since is new.
    game.Home();
    game.inv().Skirmer_Unlock(other);
    game.OpenCollection();
    EXPECT_FALSE(game.TileBadge(won, "new_badge"));
    EXPECT_TRUE(game.TileBadge(other, "new_badge"));

    game.Restart();
    game.OpenCollection();
    EXPECT_FALSE(game.TileBadge(other, "new_badge")) << "seen before the restart";
}

// A reset forgets every key of progress (the "new" marks, the history, the record) and keeps every
// setting; a run that has touched them all writes no key outside the two lists.
TEST(Progress, AResetForgetsTheNewMarksWithTheRest) {
    Game game;
    vx::KeyValueStore& store = *vx::Svc().store;
    game.inv().Skirmer_Unlock(2);
    game.Frames(2);
    ASSERT_TRUE(store.HasKey(storekeys::kUnseenSkirmers));
    game.Tap("box_coin_chest");  // an opening to its close: the history and the opening's own key
    game.Frames(5);
    game.Tap("btn_skip");
    game.Frames(70);
    game.Tap("final_obj");
    game.Frames(30);
    game.Tap("menu_btn");
    game.Frames(40);
    game.Tap("btn_Settings");
    game.Frames(30);
    for (const char* toggle : {"Btn_reduceMotion", "Btn_alwaysSkip", "Btn_confirmTrades"}) game.Tap(toggle);
    game.Frames(2);

    std::set<std::string> listed;
    for (const char* key : storekeys::kClearedByReset) {
        listed.insert(key);
        EXPECT_TRUE(store.HasKey(key)) << key << " was not written by a run that touched everything";
    }
    std::vector<std::pair<std::string, std::optional<vx::KeyValueStore::StoredValue>>> kept;
    for (const char* key : storekeys::kKeptByReset) {
        listed.insert(key);
        EXPECT_TRUE(store.HasKey(key)) << key << " was not written by a run that touched everything";
        kept.emplace_back(key, store.GetStored(key));
    }
    for (const std::string& key : store.Keys())
        EXPECT_TRUE(listed.count(key)) << key << ": neither forgotten nor kept by a reset (core/StoreKeys.h)";

    game.Tap("btn_reset");
    game.Frames(20);
    game.Tap("btn_yes");
    for (const char* key : storekeys::kClearedByReset) EXPECT_FALSE(store.HasKey(key)) << key;
    for (const auto& [key, before] : kept) {
        const auto now = store.GetStored(key);
        ASSERT_TRUE(now.has_value()) << key;
        EXPECT_TRUE(now->value == before->value) << key;
    }
}

TEST(Progress, ADamagedSetOfNewMarksKeepsWhatItCanRead) {
    struct Case {
        const char* text;
        std::set<int> kept;
        bool problem;
    };
    const Case cases[] = {
        {"", {}, false},
        {"3", {3}, false},
        {"7,3,7", {3, 7}, false},
        {"3,", {3}, false},
        {"x,5", {5}, true},
        {"5,,6", {5, 6}, true},
        {"-1,2", {2}, true},
        {"25,26", {25}, true},  // 26 skirmers: index 26 is beyond the catalogue
        {"2147483648,1", {1}, true},
        {" 4", {}, true},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(UnseenSkirmers::Parse(c.text, 26, &problem), c.kept) << c.text;
        EXPECT_EQ(!problem.empty(), c.problem) << c.text << ": " << problem;
    }
    EXPECT_EQ(UnseenSkirmers::Format({12, 3, 7}), "3,7,12");

    // In the store, the damage is logged and the game reads on.
    Game game;
    vx::Svc().store->SetString(storekeys::kUnseenSkirmers, "4,junk");
    game.inv().Skirmer_Unlock(4);
    game.Frames(1);
    EXPECT_EQ(vx::Svc().store->GetString(storekeys::kUnseenSkirmers), "4");
    EXPECT_TRUE(game.services.log.Contains("junk"));
}

TEST(Progress, TheLevelUpMomentPopsTheLevelAndSettles) {
    float peak = 0;
    for (float t = 0; t <= LevelUpMoment::kSeconds; t += 0.005f)
        peak = std::max(peak, LevelUpMoment::LevelScaleAt(t));
    EXPECT_NEAR(peak, LevelUpMoment::kPeakScale, 0.01f);
    EXPECT_FLOAT_EQ(LevelUpMoment::LevelScaleAt(LevelUpMoment::kSeconds), 1);
    // The bar drains to empty, then fills into the new level's share.
    EXPECT_FLOAT_EQ(LevelUpMoment::BarShareAt(0, 1, 0.3f), 1);
    EXPECT_NEAR(LevelUpMoment::BarShareAt(0.2f, 1, 0.3f), 0, 1e-4f);
    EXPECT_FLOAT_EQ(LevelUpMoment::BarShareAt(LevelUpMoment::kSeconds, 1, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(LevelUpMoment::BarShareAt(0, 7, -2), 1) << "shares are held to 0..1";
}

TEST(Progress, LevellingUpPlaysAMomentThatAPressCutsShortAndThatNeverHoldsTheNextUpgrade) {
    Game game;
    game.inv().GivePowerPoints(0, 5000);
    game.SetCoins(1000000);
    game.OpenCollection();
    game.Tap(game.Tile(0)->name());
    game.Frames(30);
    auto* moment = game.Find("Skirmer_infoPanel")->Get<LevelUpMoment>();
    ASSERT_NE(moment, nullptr);
    vx::GameObject* level = game.Find("/Canvas/Panels/Skirmer_infoPanel/body/level");
    ASSERT_NE(level, nullptr);
    SfxManager* sfx = SfxManager::SSfxManager;
    const int chords = sfx->UpgradeSkirmerSound->playCount(), flourishes = sfx->LevelUpFlourish->playCount();

    game.Tap("Upgrade_button");
    EXPECT_EQ(game.inv().At(0)->Power_lvl, 2) << "paid and shown at once";
    EXPECT_EQ(sfx->UpgradeSkirmerSound->playCount(), chords + 1);
    EXPECT_EQ(sfx->LevelUpFlourish->playCount(), flourishes + 1);
    const vx::Vec2 levelMiddle = level->rect().canvasBounds.Center();
    game.Frames(5);
    EXPECT_TRUE(moment->playing());
    EXPECT_GT(level->rect().localScale.x, 1.1f);
    EXPECT_TRUE(game.Active("levelup_ring"));
    // The level pops and the ring spreads around the level's middle, not from a corner.
    vx::GameObject* ring = game.Find("/Canvas/Panels/Skirmer_infoPanel/body/levelup_ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_GT(ring->rect().localScale.x, 0.f);
    for (const vx::Rect& r : {level->rect().canvasBounds, ring->rect().canvasBounds}) {
        EXPECT_NEAR(r.Center().x, levelMiddle.x, 1.f);
        EXPECT_NEAR(r.Center().y, levelMiddle.y, 1.f);
    }

    // Two more taps as fast as the game takes them: each one upgrades.
    game.Tap("Upgrade_button");
    game.Tap("Upgrade_button");
    EXPECT_EQ(game.inv().At(0)->Power_lvl, 4);

    // A press anywhere (here on the description) ends the moment on its final picture.
    ASSERT_TRUE(moment->playing());
    game.engine->Post(vx::PointerEvent{vx::PointerEvent::Down, {540, 1450}});
    game.Frames(1);
    game.engine->Post(vx::PointerEvent{vx::PointerEvent::Up, {540, 1450}});
    game.Frames(1);
    EXPECT_EQ(game.inv().At(0)->Power_lvl, 4) << "the press took nothing";
    EXPECT_FALSE(moment->playing());
    EXPECT_FLOAT_EQ(level->rect().localScale.x, 1);
    EXPECT_FALSE(game.Active("levelup_ring"));
    const Skirmer& s = *game.inv().At(0);
    auto* bar = game.Find("/Canvas/Panels/Skirmer_infoPanel/body/Slider_powerpoint")->Get<vx::Slider>();
    EXPECT_FLOAT_EQ(bar->value(), static_cast<float>(std::min(s.Points, s.Need_points)));
    EXPECT_EQ(bar->interactable, s.Points < s.Need_points) << "full again: the ready colour";
    EXPECT_FLOAT_EQ(bar->maxValue, static_cast<float>(s.Need_points));

    // Left alone, it ends by itself within its half second.
    game.Tap("Upgrade_button");
    game.Frames(static_cast<int>(LevelUpMoment::kSeconds * 60) + 1);
    EXPECT_FALSE(moment->playing());

    // The effects switch silences the flourish with the other effects.
    sfx->pauseSoundsEffects();
    EXPECT_EQ(sfx->LevelUpFlourish->volume(), 0);
    sfx->playSoundsEffects();
    EXPECT_EQ(sfx->LevelUpFlourish->volume(), 1);
}

}  // namespace
