// The odds card's numbers against a brute-force walk over every draw the game's own roll and reveal
// code can make, on small definitions and collections.
#include <gtest/gtest.h>

#include <numeric>

#include "boxes/BoxOdds.h"
#include "boxes/BoxReveal.h"
#include "boxes/BoxRoll.h"
#include "tests/boxes/DrawSources.h"

namespace {

using boxtest::DrawTree;
using Drop = BoxRoll::Drop;

// Sums over all paths, each path counted with its probability, so that at the end they are
// expected values. The two "at least one" members are plain probabilities.
struct Totals {
    double coinCount = 0, coinAmount = 0, gemCount = 0, gemAmount = 0, ppCount = 0, ppAmount = 0, nsCount = 0,
           atLeastOneNs = 0, atLeastOneGem = 0;
};

// Every path of one opening (roll, then each entry's reveal) with the collection given as lists.
Totals Enumerate(const BoxScriptableObjects& def, int eligible, int locked) {
    Totals t;
    const bool vexa = def.PriceType == BoxScriptableObjects::PriceTypes::VexaBox;
    // The first draw of a paid roll is the "Box" entry's attempt, which always succeeds (a VexaBox draws
    // it second, after its pick, and the enumeration walks it: its 101 branches weigh the same).
    DrawTree tree(vexa ? 0 : 1);
    // Each pass plays one complete opening on the draws the tree hands out, and Next moves on to
    // another path until none is left. The lists are built inside the loop, so each path starts
    // with the full collection.
    do {
        std::vector<int> el(static_cast<size_t>(eligible)), lk(static_cast<size_t>(locked));
        // Eligible skirmers are numbered from 0 and locked ones from 100, so the two groups share
        // no number at the small counts used here.
        std::iota(el.begin(), el.end(), 0);
        std::iota(lk.begin(), lk.end(), 100);
        std::vector<std::string> list;
        if (vexa) {
            list = {"Box", BoxRoll::DropName(BoxRoll::Vexa(tree))};
        } else {
            list = BoxRoll::PaidList(BoxRoll::Paid(def, eligible, locked, tree));
        }
        int ns = 0, gems = 0;
        double coinCount = 0, coinAmount = 0, gemAmount = 0, ppCount = 0, ppAmount = 0;
        // Starts at 1 because entry 0 is "Box", which gives nothing to count.
        for (size_t i = 1; i < list.size(); ++i) {
            BoxReveal::Reveal r = BoxReveal::Next(BoxRoll::DropFromName(list[i]), def, el, lk, tree);
            // Counts what was shown, not what the list named: a reveal can give coins in place of
            // a drop that has nobody to go to, and the odds have to include that.
            switch (r.shown) {
                case Drop::Coin:
                    coinCount += 1;
                    coinAmount += r.amount;
                    break;
                case Drop::Gem:
                    gems += 1;
                    gemAmount += r.amount;
                    break;
                case Drop::PowerPoints:
                    ppCount += 1;
                    ppAmount += r.amount;
                    break;
                case Drop::NewSkirmer:
                    ns += 1;
                    break;
                default:
                    break;
            }
        }
        // Read after the last reveal, because the reveals draw from the tree too and their draws
        // are part of the path's probability.
        const double w = tree.weight();
        t.coinCount += w * coinCount;
        t.coinAmount += w * coinAmount;
        t.gemCount += w * gems;
        t.gemAmount += w * gemAmount;
        t.ppCount += w * ppCount;
        t.ppAmount += w * ppAmount;
        t.nsCount += w * ns;
        // A path adds its weight once, however many skirmers it gave. With two of them it adds 2w
        // to nsCount but only w here.
        t.atLeastOneNs += ns > 0 ? w : 0;
        t.atLeastOneGem += gems > 0 ? w : 0;
    } while (tree.Next());
    return t;
}

// Note the order of the arguments: new skirmers come before gems. The amount ranges are fixed and
// hold two or three values each, because every value is another branch to walk. Attempts cost far
// more: two of them already make 101 x 101 = 10201 combinations, and the cases below stay within
// two.
BoxScriptableObjects Def(BoxScriptableObjects::PriceTypes type, int coin, int coinMax, int pp, int ppMax,
                         int ns, int nsMax, int gem, int gemMax) {
    BoxScriptableObjects d;
    d.name = "small";
    d.PriceType = type;
    d.coinChance = coin;
    d.CoinMax_num = coinMax;
    d.CoinChance_values = {1, 3};
    d.PowerPointChance = pp;
    d.PowerPointMax_num = ppMax;
    d.PowerPointChance_values = {2, 4};
    d.NewSkirmerChance = ns;
    d.NewSkirmerMax_num = nsMax;
    d.GemChance = gem;
    d.GemMax_num = gemMax;
    d.GemChance_values = {5, 6};
    return d;
}

TEST(BoxOdds, MatchEveryPathOfTheRollAndTheReveals) {
    using P = BoxScriptableObjects::PriceTypes;
    // `eligible` and `locked` go both to the walk and to Compute, so the caps are tested on the
    // same collection. The cases cover no skirmer, fewer skirmers than attempts and more than
    // enough, as well as negative counts and chances, which must act as none.
    struct Case {
        const char* what;
        BoxScriptableObjects def;
        int eligible, locked;
    } cases[] = {
        {"two coin attempts, one of them at chance 0", Def(P::Coin, 0, 2, 0, 0, 0, 0, 0, 0), 1, 1},
        {"a coin and a gem attempt", Def(P::Gem, 40, 1, 0, 0, 0, 0, 70, 1), 0, 0},
        {"power points capped by one eligible skirmer", Def(P::Coin, 0, 0, 50, 2, 0, 0, 0, 0), 1, 0},
        {"power points with no eligible skirmer", Def(P::Coin, 0, 0, 100, 2, 0, 0, 0, 0), 0, 2},
        {"new skirmers, two attempts, two locked", Def(P::Coin, 0, 0, 0, 0, 30, 2, 0, 0), 0, 2},
        {"new skirmers capped by one locked", Def(P::Coin, 0, 0, 0, 0, 100, 2, 0, 0), 0, 1},
        {"a coin, then power points", Def(P::Coin, 20, 1, 60, 1, 0, 0, 0, 0), 2, 3},
        {"power points, then a new skirmer", Def(P::Coin, 0, 0, 60, 1, 10, 1, 0, 0), 2, 3},
        {"negative counts and chances", Def(P::Coin, -4, 2, 100, -2, 100, 0, 0, 0), 3, 3},
        {"a VexaBox with every target", Def(P::VexaBox, 0, 0, 0, 0, 0, 0, 0, 0), 2, 2},
        {"a VexaBox with no eligible skirmer", Def(P::VexaBox, 0, 0, 0, 0, 0, 0, 0, 0), 0, 2},
        {"a VexaBox with nothing to win or level", Def(P::VexaBox, 0, 0, 0, 0, 0, 0, 0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        const Totals brute = Enumerate(c.def, c.eligible, c.locked);
        const BoxOdds odds = BoxOdds::Compute(c.def, c.eligible, c.locked);
        // Leaves room for the rounding that builds up when the walk adds many small weights, so
        // the sums are not compared for exact equality.
        const double eps = 1e-9;
        EXPECT_NEAR(odds.coin.expected, brute.coinCount, eps) << c.what;
        EXPECT_NEAR(odds.coin.expectedAmount, brute.coinAmount, eps) << c.what;
        EXPECT_NEAR(odds.gem.expected, brute.gemCount, eps) << c.what;
        EXPECT_NEAR(odds.gem.expectedAmount, brute.gemAmount, eps) << c.what;
        EXPECT_NEAR(odds.gem.atLeastOne, brute.atLeastOneGem, eps) << c.what;
        EXPECT_NEAR(odds.powerPoints.expected, brute.ppCount, eps) << c.what;
        EXPECT_NEAR(odds.powerPoints.expectedAmount, brute.ppAmount, eps) << c.what;
        EXPECT_NEAR(odds.newSkirmer.expected, brute.nsCount, eps) << c.what;
        EXPECT_NEAR(odds.newSkirmer.atLeastOne, brute.atLeastOneNs, eps) << c.what;
    }
}

TEST(BoxOdds, EachAttemptIsCPlusOneIn101AndTheCapsAreCounted) {
    // A chance c succeeds on c + 1 of 101 equally likely values: 0 still wins once in 101, 100
    // always wins, and -1 never does.
    EXPECT_DOUBLE_EQ(BoxOdds::AttemptChance(0), 1.0 / 101);
    EXPECT_DOUBLE_EQ(BoxOdds::AttemptChance(50), 51.0 / 101);
    EXPECT_DOUBLE_EQ(BoxOdds::AttemptChance(100), 1.0);
    EXPECT_DOUBLE_EQ(BoxOdds::AttemptChance(-1), 0.0);

    using P = BoxScriptableObjects::PriceTypes;
    // The caps apply per kind: 3 coin attempts all count, 5 power point attempts are cut to the 2
    // eligible skirmers, and 4 skirmer attempts to the 1 locked.
    const BoxOdds odds = BoxOdds::Compute(Def(P::Coin, 0, 3, 100, 5, 100, 4, 0, 0), 2, 1);
    EXPECT_EQ(odds.coin.attempts, 3);
    EXPECT_EQ(odds.coin.counted, 3);
    EXPECT_EQ(odds.powerPoints.attempts, 5);
    EXPECT_EQ(odds.powerPoints.counted, 2);
    // At chance 100 each counted attempt succeeds, so the expected number equals the cap of 2, not
    // the 5 attempts.
    EXPECT_DOUBLE_EQ(odds.powerPoints.expected, 2.0);
    EXPECT_EQ(odds.newSkirmer.counted, 1);
    EXPECT_DOUBLE_EQ(odds.newSkirmer.atLeastOne, 1.0);
}

}  // namespace
