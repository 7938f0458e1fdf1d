// The exchange shop: the trade table with its sounds in order and its toasts, and the video offers'
// requests to the advert manager (online, offline, and with the last completed check still not working).
#include <gtest/gtest.h>

#include "economy/shop.h"
#include "tests/boxes/BoxWorld.h"

namespace {

using boxtest::BoxServices;
using boxtest::BoxWorld;
using Rarity = SkirmersScriptableObjects::rarity;

// The type is the currency the player receives; the price in give is taken from the other one. An
// offer of type coin with give 30 and get 300 costs 30 gems and pays 300 coins.
shopElement_Scriptableobj Offer(cost_Type type, int give, int get, bool advert = false) {
    shopElement_Scriptableobj o;
    o.name = "test";
    o.costType = type;
    o.give = give;
    o.get = get;
    o.advert = advert;
    return o;
}

struct ShopTest : ::testing::Test {
    BoxServices services;
    BoxWorld world;
    shop* exchange = nullptr;

    // Builds a fresh world with the given balances, which must be set before world.Load. Tests
    // call it once per table row, so nothing carries over from the trade before.
    void Load(int coins, int gems) {
        world.skirmers = boxtest::MakeSkirmers({Rarity::Common});
        GameMultiLang::Fields["insufficient_coins"] = "Not enough coins";
        GameMultiLang::Fields["wallet_full"] = "Your wallet is full!";
        world.coins = coins;
        world.gems = gems;
        world.Load();
        exchange = world.scene().Create("Shop")->Add<shop>();
        world.Frames(1);  // its first frame takes the wallet
        // Drops what was recorded while loading, so Played returns only the sounds of the action
        // under test.
        services.audio.Clear();
    }
    // Source names in the order they were started; stops, pauses and volume changes are left out.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& e : services.audio.entries())
            if (e.action == "play") out.push_back(e.source);
        return out;
    }
};

TEST_F(ShopTest, TradesPayInTheOtherCurrencyWithTheirSoundsInOrder) {
    using S = std::vector<std::string>;
    // The balances come before and after the trade. In "coins for gems", 1500 - 1000 leaves 500
    // coins and 5 + 10 makes 15 gems. In the full-wallet row 2147483640 + 10 would pass
    // 2147483647, so the trade is refused and the one gem is not taken either.
    struct Case {
        const char* what;
        cost_Type type;
        int give, get, coins, gems;
        int coinsAfter, gemsAfter;
        S sounds;
        const char* toast;
    } cases[] = {
        // clang-format off
        {"gems for coins", cost_Type::coin, 30, 300, 100, 50, 400, 20,
         {"ButtonSound", "CoinsSound"}, ""},
        {"coins for gems", cost_Type::gem, 1000, 10, 1500, 5, 500, 15,
         {"ButtonSound", "ButtonSound", "GemsSound"}, ""},
        {"a balance equal to the price", cost_Type::coin, 30, 300, 0, 30, 300, 0,
         {"ButtonSound", "CoinsSound"}, ""},
        {"a price of nothing", cost_Type::gem, 0, 5, 0, 0, 0, 5,
         {"ButtonSound", "ButtonSound", "GemsSound"}, ""},
        {"too few gems", cost_Type::coin, 30, 300, 100, 29, 100, 29,
         {"ButtonSound", "ToastSound"}, "Not enough gems"},
        {"too few coins", cost_Type::gem, 1000, 10, 999, 5, 999, 5,
         {"ButtonSound", "ToastSound"}, "Not enough coins"},
        {"a payment the wallet cannot hold", cost_Type::coin, 1, 10, 2147483640, 5, 2147483640, 5,
         {"ButtonSound", "ToastSound"}, "Your wallet is full!"},
        // clang-format on
    };
    for (const Case& c : cases) {
        Load(c.coins, c.gems);
        // Emptied first, so an empty text afterwards means that this trade showed no toast.
        world.toastText->text.clear();
        // A value no trade could produce: it shows that the counter is redrawn, also when the
        // trade is refused and the balance stays as it was.
        world.gm->coinValue->text = "stale";
        exchange->Exchanger(Offer(c.type, c.give, c.get));
        EXPECT_EQ(world.player->coins, c.coinsAfter) << c.what;
        EXPECT_EQ(world.player->gems, c.gemsAfter) << c.what;
        EXPECT_EQ(Played(), c.sounds) << c.what;
        EXPECT_EQ(world.toastText->text, c.toast) << c.what;
        EXPECT_EQ(world.gm->coinValue->text, GameManager::FormatNumber(c.coinsAfter))
            << "redrawn: " << c.what;
        // The shop keeps the figures of the last offer even if that offer was refused.
        EXPECT_EQ(exchange->give(), c.give);
        EXPECT_EQ(exchange->get(), c.get);
    }
}

TEST_F(ShopTest, AVideoOfferAsksForARewardedVideoPayingItsCurrency) {
    // Set before Load, because the connection check starts in the first frame that Load runs.
    services.services.reachability.answer = vx::ConnectionResult::Working;
    Load(100, 10);
    // The price of 999 is more than either balance and still does not stop the offer: a video
    // offer ignores give and hands only get to the advert manager.
    exchange->ADSExchanger(Offer(cost_Type::gem, 999, 25, true));
    EXPECT_EQ(world.ads->RewardedName, "GemADS");
    EXPECT_EQ(world.ads->Value, 25);
    EXPECT_EQ(world.ads->box, nullptr);
    EXPECT_TRUE(world.ads->rewardedFlowRunning()) << "the rewarded flow started";
    EXPECT_EQ(Played(), std::vector<std::string>{"ButtonSound"});
    EXPECT_EQ(world.player->coins, 100) << "nothing is charged";
    EXPECT_EQ(world.player->gems, 10);

    // A second request made while the first flow is running replaces both the name and the value.
    exchange->ADSExchanger(Offer(cost_Type::coin, 0, 150, true));
    EXPECT_EQ(world.ads->RewardedName, "CoinADS");
    EXPECT_EQ(world.ads->Value, 150);
}

TEST_F(ShopTest, AVideoOfferTappedBeforeACheckSaysWorkingSaysTheInternetIsNotWorking) {
    // No answer is prepared here, so the check stays open and must be treated as not working.
    Load(100, 10);  // the first frame's check has not answered
    exchange->ADSExchanger(Offer(cost_Type::coin, 0, 150, true));
    // The expected text is the lookup key itself; Load fills in captions for two other keys only.
    EXPECT_EQ(world.toastText->text, "internet_not_working");
    EXPECT_EQ(world.ads->RewardedName, "") << "no advert is requested";
    EXPECT_FALSE(world.ads->rewardedFlowRunning());

    // Answers the check that was still open. The same offer then goes through without another
    // frame.
    services.services.reachability.Complete(vx::ConnectionResult::Working);
    exchange->ADSExchanger(Offer(cost_Type::coin, 0, 150, true));
    EXPECT_EQ(world.ads->RewardedName, "CoinADS");
    EXPECT_TRUE(world.ads->rewardedFlowRunning());
}

}  // namespace
