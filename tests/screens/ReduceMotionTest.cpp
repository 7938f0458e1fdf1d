// The comfort switches on the authored scene with the real content: reduce motion and always skip are
// off at first, stored under keys of their own (not in the save record) and applied at the next start;
// with reduce motion on nothing anywhere moves, grows or turns between frames; always skip gives what
// tapping through gives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "boxes/BoxOpen.h"
#include "characters/InventoryManager.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/SaveGame.h"
#include "core/StoreKeys.h"
#include "platform/services/Services.h"
#include "platform/tween/Motion.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "shell/MotionSettings.h"
#include "shell/btnSettings.h"
#include "tests/screens/ScreensTestSupport.h"

namespace {

struct Game : screenstest::SceneGame {
    Game() : SceneGame("en", 2) {}
    std::string State(const std::string& toggle) {
        vx::GameObject* t = Find(toggle);
        if (!t) return "missing";
        return std::string(t->Get<btnSettings>()->on ? "on" : "off") + "/" + t->Get<vx::Image>()->sprite;
    }
    InventoryManager& inv() { return *InventoryManager::InventoryData; }
    Player& wallet() { return *GameManager::SGameManager->player; }
    BoxOpen& opening() { return *BoxOpen::SBoxOpen; }
    void OpenSettings() {
        Tap("menu_btn");
        Frames(20);
        Tap("btn_Settings");
        Frames(20);
    }
};

// Where every active object stands on the canvas: its transform there (position, scale and rotation of
// it and all above it). Objects keyed by their id, so one that came or went is simply not compared.
struct Pose {
    vx::ObjectId id;
    std::string path;
    vx::Affine at;
};

std::vector<Pose> Poses(vx::Scene& scene) {
    std::vector<Pose> out;
    for (vx::GameObject* o : scene.AllObjects())
        if (o->activeInHierarchy()) out.push_back({o->id(), "", o->rect().toCanvas});
    return out;
}

bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-3f * std::max(1.f, std::fabs(a));
}

bool Same(const vx::Affine& x, const vx::Affine& y) {
    return Near(x.a, y.a) && Near(x.b, y.b) && Near(x.c, y.c) && Near(x.d, y.d) && Near(x.tx, y.tx) &&
           Near(x.ty, y.ty);
}

// After a step (its frame and the next, in which layouts settle and the step's callbacks land), nothing
// may move for the following `frames` frames, and no particle may show.
void ExpectStill(Game& game, const std::string& step, int frames = 40) {
    game.Frames(2);
    vx::Scene& scene = game.engine->scene();
    std::vector<Pose> before = Poses(scene);
    for (int f = 0; f < frames; ++f) {
        game.Frames(1);
        std::vector<Pose> now = Poses(scene);
        size_t j = 0;
        for (const Pose& p : now) {
            while (j < before.size() && before[j].id != p.id) ++j;
            if (j == before.size()) {
                j = 0;  // a newcomer (or a reordered tree): look again from the start next time
                continue;
            }
            if (!Same(before[j].at, p.at)) {
                vx::GameObject* o = scene.Resolve(p.id);
                ADD_FAILURE() << step << ": " << (o ? o->Path() : std::string("?")) << " moved in frame "
                              << f + 1;
                return;
            }
        }
        before = std::move(now);
    }
    for (vx::GameObject* o : scene.AllObjects()) {
        auto* particles = o->Get<vx::ParticleSystem>();
        if (particles && o->activeInHierarchy()) {
            EXPECT_TRUE(particles->particles().empty()) << step << ": particles on " << o->Path();
        }
    }
}

TEST(ReduceMotion, BothSwitchesAreOffAtFirstStoredApartAndAppliedAtTheNextStart) {
    Game game;
    EXPECT_FALSE(vx::MotionReduced());
    EXPECT_FALSE(MotionSettings::alwaysSkip());
    game.OpenSettings();
    EXPECT_EQ(game.State("Btn_reduceMotion"), "off/btn_off");
    EXPECT_EQ(game.State("Btn_alwaysSkip"), "off/btn_off");

    vx::KeyValueStore& store = *vx::Svc().store;
    game.Frames(5);
    const std::string record = store.GetString(SaveGame::kKey);
    game.Tap("Btn_reduceMotion");
    game.Tap("Btn_alwaysSkip");
    EXPECT_TRUE(vx::MotionReduced());
    EXPECT_TRUE(MotionSettings::alwaysSkip());
    EXPECT_EQ(game.State("Btn_reduceMotion"), "on/btn_on");
    EXPECT_EQ(store.GetString(storekeys::kReduceMotion), "1");
    EXPECT_EQ(store.GetString(storekeys::kAlwaysSkip), "1");
    game.Frames(5);
    EXPECT_EQ(store.GetString(SaveGame::kKey), record) << "the switches are not in the save record";

    // Switched off by hand for this run only: the next start reads what the store holds.
    vx::SetMotionReduced(false);
    game.Restart();
    EXPECT_TRUE(vx::MotionReduced());
    EXPECT_TRUE(MotionSettings::alwaysSkip());
    game.OpenSettings();
    EXPECT_EQ(game.State("Btn_reduceMotion"), "on/btn_on");
    EXPECT_EQ(game.State("Btn_alwaysSkip"), "on/btn_on");

    game.Tap("Btn_alwaysSkip");
    game.Restart();
    EXPECT_TRUE(vx::MotionReduced());
    EXPECT_FALSE(MotionSettings::alwaysSkip());
}

TEST(ReduceMotion, ADamagedStoredSwitchIsLoggedAndReadAsOff) {
    Game game;
    vx::Svc().store->SetString(storekeys::kReduceMotion, "yes please");
    vx::Svc().store->SetString(storekeys::kAlwaysSkip, "1");
    game.Restart();
    EXPECT_FALSE(vx::MotionReduced());
    EXPECT_TRUE(MotionSettings::alwaysSkip());
    bool named = false;
    for (const std::string& e : game.services.log.Errors())
        named = named || e.find(storekeys::kReduceMotion) != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(ReduceMotion, NothingMovesOnAnyScreen) {
    Game game;
    vx::Svc().store->SetString(storekeys::kReduceMotion, "1");
    game.Restart();
    ASSERT_TRUE(vx::MotionReduced());
    game.wallet().coins = 1000000;
    game.wallet().gems = 100000;
    GameManager::SGameManager->RefreshGameValue();
    ExpectStill(game, "main menu");

    game.Tap("menu_btn");
    ExpectStill(game, "side menu");
    game.Tap("btn_Settings");
    ExpectStill(game, "settings");
    game.Tap("tab_bonuses");
    ExpectStill(game, "bonuses");
    game.Tap("btn_home");
    ExpectStill(game, "back home");
    game.Tap("btn_Shop");
    ExpectStill(game, "shop");
    game.Tap("btn_home");
    game.Tap("odds_royal_chest");
    ExpectStill(game, "odds card");
    game.Tap("btn_close_odds");
    ExpectStill(game, "odds card closed");

    // An opening from its closed box through every step and the summary until it has closed.
    auto walkOpening = [&game](const std::string& box) {
        ExpectStill(game, box + ": the closed box");
        int taps = 0;
        while (game.opening().num < game.opening().summaryDropCount && taps++ < 40) {
            game.engine->Post(vx::KeyEvent{"Space"});
            game.Frames(1);
            ExpectStill(game, box + ": step " + std::to_string(game.opening().num), 12);
        }
        ASSERT_TRUE(game.Active("final_obj")) << box;
        ExpectStill(game, box + ": the summary");
        game.engine->Post(vx::KeyEvent{"Space"});
        game.Frames(1);
        ExpectStill(game, box + ": closed");
        ASSERT_FALSE(game.opening().boxOpeningBool) << box;
    };
    for (const char* box : {"box_coin_chest", "box_gem_chest", "box_royal_chest"}) {
        game.Tap(box);
        walkOpening(box);
    }
    // The VexaBox: the wait for its advert, then the opening the watched advert pays for.
    game.services.reachability.answer = vx::ConnectionResult::Working;
    game.services.adverts.rewardedReady = true;
    game.Tap("box_vexabox");
    ASSERT_TRUE(game.Active("AdsInitializePanel"));
    ExpectStill(game, "box_vexabox: the wait for its advert");
    for (int f = 0; f < 6 * 60 && game.services.adverts.Count("show rewarded") == 0; ++f) game.Frames(1);
    ASSERT_EQ(game.services.adverts.Count("show rewarded"), 1);
    game.services.adverts.FireRewardedWatchedToTheEnd();
    game.services.adverts.showing = false;
    game.Frames(1);
    ASSERT_TRUE(game.opening().boxOpeningBool) << "the watched advert opens the VexaBox";
    walkOpening("box_vexabox");

    const int starter = 0;
    game.inv().GivePowerPoints(starter, 500);
    game.Tap("btn_Inventory");
    ExpectStill(game, "inventory");
    game.Tap(game.inv().At(starter)->prefab_inInventory->name());
    ExpectStill(game, "info panel");
    const int level = game.inv().At(starter)->Power_lvl;
    game.Tap("Upgrade_button");
    ExpectStill(game, "level-up");
    EXPECT_EQ(game.inv().At(starter)->Power_lvl, level + 1);
}

// The same seed, the same box: one player taps through every step, the other has always skip on.
TEST(ReduceMotion, AlwaysSkipCreditsWhatTappingThroughWould) {
    auto open = [](bool skip) {
        Game game;
        if (skip) vx::Svc().store->SetString(storekeys::kAlwaysSkip, "1");
        game.Restart();
        game.wallet().coins = 100000;
        game.wallet().gems = 10000;
        GameManager::SGameManager->RefreshGameValue();
        game.Frames(1);
        game.Tap("box_royal_chest");
        game.Frames(3);
        for (int taps = 0; game.opening().num < game.opening().summaryDropCount && taps < 40; ++taps) {
            EXPECT_FALSE(skip) << "always skip left a step to tap";
            game.engine->Post(vx::KeyEvent{"Space"});
            game.Frames(3);
        }
        EXPECT_TRUE(game.Active("final_obj"));
        struct Outcome {
            std::vector<BoxReveal::Reveal> reveals;
            int coins, gems;
            std::vector<int> points, unlocked;
        } out{game.opening().reveals(), game.wallet().coins, game.wallet().gems, {}, {}};
        for (const Skirmer& s : game.inv().SkirmersList) {
            out.points.push_back(s.Points * 100 + s.Power_lvl);
            out.unlocked.push_back(s.Unlocked ? 1 : 0);
        }
        return std::make_tuple(out.reveals, out.coins, out.gems, out.points, out.unlocked);
    };
    const auto tapped = open(false);
    const auto skipped = open(true);
    EXPECT_FALSE(std::get<0>(tapped).empty());
    EXPECT_EQ(std::get<0>(skipped), std::get<0>(tapped));
    EXPECT_EQ(std::get<1>(skipped), std::get<1>(tapped));
    EXPECT_EQ(std::get<2>(skipped), std::get<2>(tapped));
    EXPECT_EQ(std::get<3>(skipped), std::get<3>(tapped));
    EXPECT_EQ(std::get<4>(skipped), std::get<4>(tapped));
}

}  // namespace
