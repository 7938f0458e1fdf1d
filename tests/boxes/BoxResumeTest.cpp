// An opening interrupted by a kill: what was paid and revealed is in the store with the opening's own
// record, and the next start resumes it where it stopped; a stored opening that cannot be resumed is
// set aside and the game starts as usual.
#include <gtest/gtest.h>

#include "boxes/BoxOpeningRecord.h"
#include "tests/boxes/BoxWorld.h"

namespace {

using boxtest::BoxServices;
using boxtest::BoxWorld;
using boxtest::MakeBox;
using Price = BoxScriptableObjects::PriceTypes;
using Rarity = SkirmersScriptableObjects::rarity;

struct ResumeTest : ::testing::Test {
    BoxServices services;
    std::unique_ptr<BoxWorld> world;

    void Start() {
        world = std::make_unique<BoxWorld>();
        world->definitions = {
            MakeBox("sure", Price::Gem, 50, 100, 2, 100, 2, 100, 1, 100, 2, {1, 1000}, {1, 50}, {1, 30})};
        world->skirmers =
            boxtest::MakeSkirmers({Rarity::Common, Rarity::Rare, Rarity::Epic, Rarity::Legendary});
        world->withSaveGame = true;
        world->gems = 500;
        world->Load();
    }
    // The game is killed: nothing of its quit steps reaches the store.
    void Kill() {
        const std::string save = services.services.store.GetString(SaveGame::kKey);
        const std::string opening = services.services.store.GetString(BoxOpeningRecord::kKey);
        world.reset();
        services.services.store.SetMany({{SaveGame::kKey, save}, {BoxOpeningRecord::kKey, opening}});
    }
    int TotalPoints() {
        int sum = 0;
        for (const Skirmer& s : world->inv->SkirmersList) sum += s.Points;
        return sum;
    }
};

TEST_F(ResumeTest, AKilledOpeningResumesWhereItStoppedAndPaysOnlyOnce) {
    Start();
    world->Own({1});
    world->BoxNamed("sure")->BuyBox();
    ASSERT_EQ(world->open->summaryDropCount, 8);  // Box, 2 coins, 2 power points, 1 new skirmer, 2 gems
    for (int i = 0; i < 2; ++i) {                 // the box, then a coin
        ASSERT_TRUE(world->TapOverlay());
        world->Frames(1);
    }
    // Power points, and a kill at once: the credit and the step reached the store in one write, before
    // the frame could end.
    ASSERT_TRUE(world->TapOverlay());
    const int coins = world->player->coins, gems = world->player->gems, points = TotalPoints();
    const std::vector<BoxReveal::Reveal> before = world->open->reveals();
    ASSERT_EQ(before.size(), 3u);
    Kill();

    Start();
    BoxOpen* o = world->open;
    ASSERT_TRUE(o->boxOpeningBool) << "resumed";
    EXPECT_EQ(o->num, 3);
    EXPECT_TRUE(o->box_obj->activeSelf());
    EXPECT_TRUE(o->resumed_obj->activeSelf());
    EXPECT_TRUE(o->chanceNum_obj->activeSelf());
    EXPECT_EQ(o->chanceNum_Text->text, "2");
    EXPECT_EQ(o->reveals(), before);
    EXPECT_EQ(o->you_GotParent->childCount(), 3u) << "the revealed entries are in the summary";
    EXPECT_EQ(world->player->coins, coins) << "what was revealed was credited and saved";
    EXPECT_EQ(world->player->gems, gems) << "the price was paid once";
    EXPECT_EQ(TotalPoints(), points);
    EXPECT_FLOAT_EQ(world->sfx->BackgroundMusic->volume(), 0.3f);

    // The rest is revealed as usual: the other power-point drop goes to the other skirmer.
    ASSERT_TRUE(world->TapToClose());
    EXPECT_GT(world->player->gems, gems) << "the bonus gems came after the resume";
    EXPECT_EQ(services.services.store.GetString(BoxOpeningRecord::kKey), "") << "cleared at the close";
    EXPECT_TRUE(world->BoxNamed("sure")->click_string.empty());
    EXPECT_EQ(world->inv->LockedPrefab.size(), 1u) << "the new skirmer was won";
    EXPECT_GT(world->inv->SkirmersList[0].Points, 0);
    EXPECT_GT(world->inv->SkirmersList[1].Points, 0);

    // And the next start is an ordinary one.
    Kill();
    Start();
    EXPECT_FALSE(world->open->boxOpeningBool);
    EXPECT_FALSE(world->open->box_obj->activeSelf());
}

// The test store, counting what each transaction writes.
struct CountingStore : vx::MemoryStore {
    int transactions = 0;
    std::map<std::string, int> writes;  // by key
    bool SetMany(const std::vector<Entry>& entries) override {
        ++transactions;
        for (const Entry& e : entries) ++writes[e.key];
        return MemoryStore::SetMany(entries);
    }
    void SetString(const std::string& key, const std::string& value) override {
        ++transactions;
        ++writes[key];
        MemoryStore::SetString(key, value);
    }
    void Reset() {
        transactions = 0;
        writes.clear();
    }
};

TEST_F(ResumeTest, EachStepWritesTheStoreOnceWithTheRecordAtMostOnce) {
    CountingStore store;
    vx::Services counted = vx::Svc();
    counted.store = &store;
    vx::ScopedServices installed(counted);
    Start();
    world->Own({1});
    store.Reset();
    world->BoxNamed("sure")->BuyBox();  // the price paid and the closed box shown
    world->Frames(1);
    EXPECT_EQ(store.transactions, 1);
    EXPECT_EQ(store.writes["Save"], 1);
    EXPECT_EQ(store.writes[BoxOpeningRecord::kKey], 1);
    const int S = world->open->summaryDropCount;
    for (int step = 1; step <= S + 1; ++step) {
        if (step == S + 1) world->Frames(60);  // the summary's tiles pop in: the tap closes
        store.Reset();
        ASSERT_TRUE(world->TapOverlay());
        world->Frames(1);
        EXPECT_EQ(store.transactions, 1) << "step " << step;
        EXPECT_EQ(store.writes[BoxOpeningRecord::kKey], 1) << "step " << step;
        // A reveal credits something, so the record goes with it; the summary and the close change
        // nothing of it.
        EXPECT_EQ(store.writes["Save"], step < S ? 1 : 0) << "step " << step;
        EXPECT_EQ(store.GetString("Save"), SaveGame::SSaveGame->RecordText()) << "step " << step;
    }
    EXPECT_FALSE(world->open->boxOpeningBool);
    world.reset();
}

TEST_F(ResumeTest, AKillOnTheSummaryResumesOnTheSummary) {
    Start();
    world->BoxNamed("sure")->BuyBox();
    world->open->Skip();
    world->Frames(1);
    const int coins = world->player->coins;
    Kill();
    Start();
    ASSERT_TRUE(world->open->boxOpeningBool);
    EXPECT_TRUE(world->open->final_obj->activeSelf());
    EXPECT_FALSE(world->open->skip_obj->activeSelf());
    EXPECT_EQ(world->open->you_GotParent->childCount(), 4u);  // 2 coins, power points (1 owned), 1 skirmer
    EXPECT_EQ(world->open->bonus_itemsParent->childCount(), 2u);
    ASSERT_TRUE(world->TapToClose());
    EXPECT_EQ(world->player->coins, coins);
}

// Each refused opening is kept under the next free key, and the toast says which.
TEST_F(ResumeTest, AStoredOpeningThatCannotBeResumedIsSetAsideAndThePlayerIsToldWhere) {
    GameMultiLang::Fields["opening_unreadable"] = "kept as {0}";
    auto opening = [](const std::string& box, const std::string& list, const std::string& eligible,
                      const std::string& reveals) {
        return R"({"box":")" + box + R"(","list":)" + list + R"(,"itemsCount":2,"bonusCount":0,"num":2,)" +
               R"("drop_count":0,"eligible":)" + eligible + R"(,"reveals":)" + reveals + "}";
    };
    const std::string coin = R"([{"kind":"Coin","amount":5,"skirmer":-1}])";
    const std::string fits = opening("sure", R"(["Box","Coin"])", "[0]", coin);
    {
        SCOPED_TRACE("the baseline resumes");
        services.services.store.SetString(BoxOpeningRecord::kKey, fits);
        Start();
        EXPECT_TRUE(world->open->boxOpeningBool);
        world.reset();
        services.services.store.SetString(BoxOpeningRecord::kKey, "");
    }
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"not JSON", "{not json"},
        {"a box the game does not have", opening("gone", R"(["Box","Coin"])", "[0]", coin)},
        {"a drop the game does not have", opening("sure", R"(["Box","Crown"])", "[0]", coin)},
        {"a second box in the list", opening("sure", R"(["Box","Box"])", "[0]", coin)},
        {"a receiver past the catalogue", opening("sure", R"(["Box","Coin"])", "[0,7]", coin)},
        {"a receiver not owned", opening("sure", R"(["Box","Coin"])", "[2]", coin)},
        {"a receiver listed twice", opening("sure", R"(["Box","Coin"])", "[0,0]", coin)},
        {"points revealed for a skirmer not owned",
         opening("sure", R"(["Box","PowerPoints"])", "[]",
                 R"([{"kind":"PowerPoints","amount":5,"skirmer":3}])")},
        {"a won skirmer past the catalogue", opening("sure", R"(["Box","NewSkirmer"])", "[0]",
                                                     R"([{"kind":"NewSkirmer","amount":0,"skirmer":40}])")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.services.store.SetString(BoxOpeningRecord::kKey, c.text);
        Start();
        const std::string key =
            std::string(BoxOpeningRecord::kUnreadableKey) + (n ? "." + std::to_string(n + 1) : "");
        ++n;
        EXPECT_FALSE(world->open->boxOpeningBool);
        EXPECT_EQ(services.services.store.GetString(key), c.text);
        EXPECT_EQ(services.services.store.GetString(BoxOpeningRecord::kKey), "");
        EXPECT_EQ(world->toastText->text, "kept as " + key);
        EXPECT_EQ(TotalPoints(), 0) << "nothing was credited";
        world->BoxNamed("sure")->BuyBox();
        EXPECT_TRUE(world->open->boxOpeningBool) << "the game plays on";
        world.reset();
        services.services.store.SetString(BoxOpeningRecord::kKey, "");
    }

    // A value that is not a text at all is kept as it is.
    services.services.store.SetInt(BoxOpeningRecord::kKey, 7);
    Start();
    const std::string key = std::string(BoxOpeningRecord::kUnreadableKey) + "." + std::to_string(n + 1);
    EXPECT_EQ(services.services.store.GetInt(key), 7);
    EXPECT_EQ(services.services.store.GetString(BoxOpeningRecord::kKey), "");
    EXPECT_EQ(world->toastText->text, "kept as " + key);
}

TEST(BoxOpeningRecord, RoundTripsAndRefusesRecordsThatBreakItsRules) {
    BoxOpeningRecord r;
    r.box = "coin_chest";
    r.list = {"Box", "Coin", "PowerPoints", "Gem"};
    r.itemsCount = 3;
    r.bonusCount = 1;
    r.num = 2;
    r.drop_count = 1;
    r.eligible = {0, 4};
    r.reveals = {{BoxRoll::Drop::Coin, 25, -1}, {BoxRoll::Drop::PowerPoints, 9, 3}};
    BoxOpeningRecord back;
    std::string error;
    ASSERT_TRUE(BoxOpeningRecord::FromJson(r.ToJson(), back, error)) << error;
    EXPECT_EQ(back.ToJson(), r.ToJson());

    auto with = [&](const std::string& field, const std::string& value) {
        std::string text = r.ToJson();
        const std::string key = "\"" + field + "\":";
        const size_t at = text.find(key) + key.size();
        size_t end = at;
        for (int depth = 0; end < text.size(); ++end) {
            const char c = text[end];
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') --depth;
            if ((c == ',' && depth == 0) || depth < 0) break;
        }
        return text.substr(0, at) + value + text.substr(end);
    };
    const std::pair<std::string, std::string> bad[] = {
        {"list", "[\"Coin\",\"Box\",\"Gem\",\"Gem\"]"},  // not starting with the box
        {"itemsCount", "2"},                             // counters that disagree with the list
        {"num", "5"},                                    // past the summary
        {"num", "-1"},
        {"num", "1"},  // fewer steps than reveals
        {"eligible", "[-3]"},
        {"reveals", "[{\"kind\":\"Crown\",\"amount\":1,\"skirmer\":-1}]"},
        {"drop_count", "\"x\""},
        {"drop_count", "5"},  // a counter further from 0 than the list is long
        {"reveals", "[{\"kind\":\"Box\",\"amount\":0,\"skirmer\":-1}]"},
        {"reveals", "[{\"kind\":\"Coin\",\"amount\":-25,\"skirmer\":-1}]"},
        {"bonusCount", "99999999999"},
    };
    for (const auto& [field, value] : bad) {
        const std::string text = with(field, value);
        EXPECT_FALSE(BoxOpeningRecord::FromJson(text, back, error)) << text;
    }
}

}  // namespace
