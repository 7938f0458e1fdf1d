// Two things the player meets on the real scene: the window that asks before a shop trade (its switch
// stored and read at start), and the history of openings (recorded once an opening, bounded, kept aside
// when unreadable, forgotten by a reset).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxes/OpeningHistory.h"
#include "core/GameMultiLang.h"
#include "core/Player.h"
#include "economy/TradeConfirm.h"
#include "platform/services/Services.h"
#include "tests/screens/ScreensTestSupport.h"

namespace {

// The authored game with reads of the wallet and the opening history added. wallet() and history()
// look their object up at each call, because Restart destroys the engine and builds a new scene: a
// reference kept across it would point into the old one.
struct Game : screenstest::SceneGame {
    Player& wallet() { return *engine->scene().Find("Player")->Get<Player>(); }
    const std::vector<OpeningHistory::Entry>& history() { return OpeningHistory::SOpeningHistory->entries(); }
    // Reads the history back from the store instead of from memory. A missing key gives an empty
    // list. A text that FromJson refuses fails the test, but the caller still gets a list to
    // compare.
    std::vector<OpeningHistory::Entry> storedHistory() {
        std::vector<OpeningHistory::Entry> out;
        if (!vx::Svc().store->HasKey(OpeningHistory::kKey)) return out;
        std::string error;
        EXPECT_TRUE(OpeningHistory::FromJson(vx::Svc().store->GetString(OpeningHistory::kKey), out, error))
            << error;
        return out;
    }
    void OpenShop() {
        Tap("btn_Shop");
        Frames(30);
    }
    // Opens a box, skips to its summary and closes it.
    void OpenBox(const std::string& box) {
        // Each Tap plays one frame of its own and fails the test when a finger could not reach the
        // object, so the frames between the taps give every stage time to appear. The longest
        // wait, 70 frames or about 1.2 s, comes before the summary is tapped shut.
        Tap(box);
        Frames(5);
        Tap("btn_skip");
        Frames(70);
        Tap("final_obj");
        Frames(30);
    }
};

// offer_coins_small takes 30 gems and pays 300 coins (content/Shop/offers.json).
TEST(TradeConfirm, CancelAndTheBackKeyTradeNothingAndConfirmTradesOnce) {
    Game game;
    game.OpenShop();
    // Both balances are read once, before the loop, so anything traded in the first round would
    // still show in the second.
    const int coins = game.wallet().coins, gems = game.wallet().gems;
    struct Case {
        const char* what;
        bool viaKey;
    } cases[] = {{"Cancel", false}, {"the back key", true}};
    for (const Case& c : cases) {
        game.Tap("offer_coins_small");
        game.Frames(20);
        ASSERT_TRUE(game.Active("confirm_window")) << c.what;
        // The amount given carries no sign, the amount received has a plus: 30 gems against +300
        // coins.
        EXPECT_EQ(game.Find("confirm_window")->FindChild("window/gives/amount")->Get<vx::Text>()->text, "30");
        EXPECT_EQ(game.Find("confirm_window")->FindChild("window/gets/amount")->Get<vx::Text>()->text,
                  "+300");
        if (c.viaKey)
            game.Key("Escape");
        else
            game.Tap("btn_cancel");
        game.Frames(20);
        EXPECT_FALSE(game.Active("confirm_window")) << c.what;
        EXPECT_TRUE(game.Active("Shop")) << c.what << " closes the window, not the shop";
        EXPECT_EQ(game.wallet().coins, coins) << c.what;
        EXPECT_EQ(game.wallet().gems, gems) << c.what;
    }
    // After two refusals the same offer still has to open its window and trade.
    game.Tap("offer_coins_small");
    game.Frames(20);
    game.Tap("btn_confirm");
    // A second tap while the window closes trades nothing more.
    TradeConfirm* confirm = game.Find("Overlay")->Get<TradeConfirm>();
    ASSERT_NE(confirm, nullptr);
    // Called directly and not through Tap, which would fail the test if the closing window no
    // longer let a finger reach the button. Only one frame has passed since the first
    // confirmation.
    confirm->Confirm();
    game.Frames(20);
    EXPECT_FALSE(game.Active("confirm_window"));
    // One trade only: 300 coins more and 30 gems fewer, where a doubled one would show 600 and 60.
    EXPECT_EQ(game.wallet().coins, coins + 300);
    EXPECT_EQ(game.wallet().gems, gems - 30);
}

TEST(TradeConfirm, ATradeTheWalletCannotMakeAsksNothing) {
    Game game;
    // 10 gems against the offer's price of 30, so the tap must neither open the window nor take
    // anything.
    game.wallet().gems = 10;
    game.OpenShop();
    game.Tap("offer_coins_small");
    game.Frames(20);
    EXPECT_FALSE(game.Active("confirm_window"));
    EXPECT_EQ(game.wallet().gems, 10);
}

TEST(TradeConfirm, TheSwitchIsStoredReadAtStartAndOffTradesAtOneTap) {
    Game game;
    EXPECT_FALSE(vx::Svc().store->HasKey(TradeConfirm::kKey)) << "on by default, nothing stored";
    game.Tap("menu_btn");
    game.Frames(40);
    game.Tap("btn_Settings");
    game.Frames(30);
    game.Tap("Btn_confirmTrades");
    // The fallback of -1 tells a stored 0 (off) from a key that was never written.
    EXPECT_EQ(vx::Svc().store->GetInt(TradeConfirm::kKey, -1), 0);
    EXPECT_EQ(game.Find("Btn_confirmTrades")->Get<vx::Image>()->sprite, "btn_off");

    game.Restart();
    EXPECT_EQ(vx::Svc().store->GetString("Save").find("confirm"), std::string::npos)
        << "the switch is not in the save record";
    ASSERT_TRUE(game.Active("Main_menu"));
    // Read without opening the settings after the restart, so the start itself must have put the
    // stored value on the button.
    EXPECT_EQ(game.Find("Btn_confirmTrades")->Get<vx::Image>()->sprite, "btn_off");
    // Taken again after the restart, from the new scene's Player.
    const int coins = game.wallet().coins;
    game.OpenShop();
    game.Tap("offer_coins_small");
    game.Frames(20);
    EXPECT_FALSE(game.Active("confirm_window"));
    EXPECT_EQ(game.wallet().coins, coins + 300) << "one tap trades";

    // This time the switch is turned on in the store, not by its button, and the restart has to
    // pick it up.
    vx::Svc().store->SetInt(TradeConfirm::kKey, 1);
    game.Restart();
    game.OpenShop();
    game.Tap("offer_coins_small");
    game.Frames(20);
    EXPECT_TRUE(game.Active("confirm_window"));
}

// An entry whose box, time and amount all follow from n, so that no two are equal: Opening(7) is
// "box7" at 1700000007 with 7 coins. The last field of a drop names a skirmer and is -1 for coins.
OpeningHistory::Entry Opening(int n) {
    return {"box" + std::to_string(n), 1700000000LL + n, {{DropKind::Coin, n, -1}}};
}

TEST(OpeningHistoryList, NewestFirstBoundedAndReadBack) {
    std::vector<OpeningHistory::Entry> list;
    // Entries 1 to 105 go in, oldest first. With 105 at the front and 6 at the back, 100 remain
    // and the five oldest have fallen off the end.
    for (int i = 1; i <= 105; ++i) OpeningHistory::Add(list, Opening(i));
    ASSERT_EQ(list.size(), OpeningHistory::kLimit);
    EXPECT_EQ(list.front(), Opening(105));
    EXPECT_EQ(list.back(), Opening(6));
    std::vector<OpeningHistory::Entry> read;
    std::string error;
    ASSERT_TRUE(OpeningHistory::FromJson(OpeningHistory::ToJson(list), read, error)) << error;
    EXPECT_EQ(read, list);

    // The two openings of "a" fold into one row: 10 + 5 = 15 coins, 20 points, and one skirmer,
    // counted by the drop itself since its amount is 0. "b" keeps a row of its own with 4 gems.
    const auto totals =
        OpeningHistory::Totals({{"a", 1, {{DropKind::Coin, 10, -1}, {DropKind::NewSkirmer, 0, 3}}},
                                {"b", 2, {{DropKind::Gem, 4, -1}}},
                                {"a", 3, {{DropKind::Coin, 5, -1}, {DropKind::PowerPoints, 20, 0}}}});
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].box, "a");
    EXPECT_EQ(totals[0].openings, 2);
    EXPECT_EQ(totals[0].coins, 15);
    EXPECT_EQ(totals[0].points, 20);
    EXPECT_EQ(totals[0].skirmers, 1);
    EXPECT_EQ(totals[1].gems, 4);

    // Among the refused texts are an object in place of the list, a number in place of an entry,
    // an entry without drops, an unknown kind and a negative amount.
    for (const char* bad : {"", "{}", "[1]", R"([{"box":"a","when":1}])",
                            R"([{"box":"a","when":1,"drops":[{"kind":"Nope","amount":1,"skirmer":-1}]}])",
                            R"([{"box":"a","when":1,"drops":[{"kind":"Coin","amount":-5,"skirmer":-1}]}])"}) {
        // Starts as a full list, so that a parser which cleared or partly filled its output before
        // refusing would be caught.
        std::vector<OpeningHistory::Entry> out = list;
        EXPECT_FALSE(OpeningHistory::FromJson(bad, out, error)) << bad;
        EXPECT_EQ(out, list) << "a refused text leaves the list as it was";
    }
}

TEST(OpeningHistoryOnScene, EachOpeningIsRecordedOnceNewestFirstAndShown) {
    Game game;
    game.OpenBox("box_coin_chest");
    game.OpenBox("box_royal_chest");
    ASSERT_EQ(game.history().size(), 2u);
    // The history names a box without the "box_" that its button carries, and the one opened last
    // stands first.
    EXPECT_EQ(game.history()[0].box, "royal_chest");
    EXPECT_EQ(game.history()[1].box, "coin_chest");
    EXPECT_FALSE(game.history()[0].drops.empty());
    EXPECT_EQ(game.storedHistory(), game.history());

    game.Tap("btn_history");
    game.Frames(20);
    ASSERT_TRUE(game.Active("history_panel"));
    vx::GameObject* rows = game.Find("history_openings");
    ASSERT_EQ(rows->childCount(), 2u);
    // rfind with position 0 matches only at the start, so this checks how the title begins and
    // leaves the rest of it open.
    EXPECT_EQ(rows->child(0)->FindChild("title")->Get<vx::Text>()->text.rfind("Royal chest · ", 0), 0u);
    EXPECT_EQ(game.Find("history_boxes")->childCount(), 2u);
    EXPECT_FALSE(game.Active("history_empty"));
    game.Key("Escape");
    game.Frames(20);
    EXPECT_FALSE(game.Active("history_panel"));
}

TEST(OpeningHistoryOnScene, AResumedOpeningIsRecordedOnce) {
    // Stopped after its first reveal, and stopped on its summary: either way one entry once closed.
    for (const bool atSummary : {false, true}) {
        Game game;
        game.Tap("box_coin_chest");
        game.Frames(5);
        if (atSummary) {
            game.Tap("btn_skip");
        } else {
            game.Tap("box_obj");
        }
        game.Frames(10);
        // The entry is written when the summary is reached, not when it is closed: already 1 after
        // a skip, still 0 after a single reveal. An opening resumed on its summary must therefore
        // not be recorded a second time.
        EXPECT_EQ(game.storedHistory().size(), atSummary ? 1u : 0u);
        game.Restart();
        ASSERT_TRUE(game.Active(atSummary ? "final_obj" : "resumed")) << "the opening resumes";
        // An opening resumed midway still has to be brought to its summary; the other one already
        // stands there.
        if (!atSummary) game.Tap("btn_skip");
        game.Frames(70);  // the summary's tiles stand
        game.Tap("final_obj");
        game.Frames(30);
        ASSERT_TRUE(game.Active("Main_menu")) << "the opening closed";
        EXPECT_EQ(game.history().size(), 1u) << (atSummary ? "resumed on its summary" : "resumed midway");
        EXPECT_EQ(game.storedHistory().size(), 1u);
    }
}

TEST(OpeningHistoryOnScene, AnUnreadableHistoryIsKeptAsideAndAResetForgetsIt) {
    Game game;
    // The text is put in the store under the running game, and the restart is what tries to read
    // it. The list then starts empty and the text moves to a key of its own, so later recordings
    // cannot overwrite it.
    vx::Svc().store->SetString(OpeningHistory::kKey, "not a list");
    game.Restart();
    EXPECT_TRUE(game.history().empty());
    EXPECT_EQ(vx::Svc().store->GetString(OpeningHistory::kUnreadableKey), "not a list");
    game.OpenBox("box_coin_chest");
    EXPECT_EQ(game.storedHistory().size(), 1u) << "the game goes on recording";

    game.Tap("menu_btn");
    game.Frames(40);
    game.Tap("btn_Settings");
    game.Frames(30);
    game.Tap("btn_reset");
    game.Frames(20);
    game.Tap("btn_yes");
    game.Frames(3);
    // The reset has to clear both places: the stored key and the list the running game holds.
    EXPECT_FALSE(vx::Svc().store->HasKey(OpeningHistory::kKey));
    EXPECT_TRUE(game.history().empty());
}

}  // namespace
