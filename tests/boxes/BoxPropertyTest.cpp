// Ten thousand seeded openings of the shipped boxes over the shipped collection, half tapped through
// and half skipped, in collections of every size and level: what the player is shown is what the
// player gets, and the plain roll and reveal functions the tools use draw exactly the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "boxes/BoxCatalogue.h"
#include "characters/SkirmerCatalogue.h"
#include "platform/services/Resources.h"
#include "tests/boxes/BoxWorld.h"

namespace {

using boxtest::BoxServices;
using boxtest::BoxWorld;
using Drop = BoxRoll::Drop;

TEST(BoxProperty, TenThousandOpeningsOfTheShippedBoxesKeepEveryPromise) {
    vx::FileResources content(std::string(VX_SOURCE_DIR) + "/content");
    const BoxCatalogue boxes = BoxCatalogue::Load(content, true);
    const SkirmerCatalogue skirmers = SkirmerCatalogue::Load(content);
    ASSERT_TRUE(boxes.ok()) << boxes.problems.front();
    ASSERT_TRUE(skirmers.ok()) << skirmers.problems.front();
    ASSERT_FALSE(boxes.boxes.empty());

    constexpr int kWorlds = 20, kOpeningsEach = 500;
    int openings = 0, newSkirmers = 0, pointDrops = 0, coinFallbacks = 0;
    for (int w = 0; w < kWorlds; ++w) {
        BoxServices services;
        services.services.random.Seed(1000 + static_cast<uint64_t>(w));
        BoxWorld world;
        world.definitions = boxes.boxes;
        world.skirmers = skirmers.skirmers;
        world.Load();
        // A collection of its own for each world: some owned, at levels from 1 to 9.
        vx::Random setup(77 + static_cast<uint64_t>(w));
        const int owned = setup.Range(0, static_cast<int>(skirmers.skirmers.size()) + 1);
        for (int i = 1; i < owned; ++i)
            world.Own({setup.Range(0, static_cast<int>(skirmers.skirmers.size()))});
        for (Skirmer& s : world.inv->SkirmersList) s.Power_lvl = setup.Range(1, 10);

        for (int n = 0; n < kOpeningsEach; ++n, ++openings) {
            world.player->coins = 1 << 20;
            world.player->gems = 1 << 20;
            Box* box = world.boxes[static_cast<size_t>(setup.Range(0, static_cast<int>(world.boxes.size())))];
            const bool vexa = box->scbox->PriceType == BoxScriptableObjects::PriceTypes::VexaBox;

            // What the plain functions will be given: the same random state and collection.
            vx::Random replay = services.services.random;
            std::vector<int> eligible, locked = world.inv->LockedPrefab;
            for (int i : world.inv->UnlockedPrefab)
                if (world.inv->SkirmersList[static_cast<size_t>(i)].Power_lvl <= 8) eligible.push_back(i);
            const int coins0 = world.player->coins, gems0 = world.player->gems;
            std::vector<int> points0;
            for (const Skirmer& s : world.inv->SkirmersList) points0.push_back(s.Points);

            if (vexa)
                box->VexaBoxGenerator();
            else
                box->BuyBox();
            ASSERT_TRUE(world.open->boxOpeningBool);
            const std::vector<std::string> list = box->click_string;
            const int S = world.open->summaryDropCount;
            ASSERT_EQ(static_cast<int>(list.size()), S);
            if (n % 2 == 0) {
                world.open->Skip();
            } else {
                while (world.open->num < S) {
                    if (world.open->num == S - 1 && S > 1) {
                        ASSERT_EQ(world.open->chanceNum_Text->text, "0") << "the counter ends at 0";
                    }
                    ASSERT_TRUE(world.TapOverlay());
                }
            }
            const std::vector<BoxReveal::Reveal> reveals = world.open->reveals();
            ASSERT_EQ(reveals.size(), list.size() - 1);

            // The plain roll and reveals, from the same state, give the same list and the same draws.
            std::vector<std::string> pureList;
            if (vexa) {
                pureList = {"Box", BoxRoll::DropName(BoxRoll::Vexa(replay))};
            } else {
                pureList = BoxRoll::PaidList(BoxRoll::Paid(*box->scbox, static_cast<int>(eligible.size()),
                                                           static_cast<int>(locked.size()), replay));
            }
            ASSERT_EQ(pureList, list);
            std::vector<int> el = eligible, lk = locked;
            for (size_t i = 1; i < list.size(); ++i)
                ASSERT_EQ(BoxReveal::Next(BoxRoll::DropFromName(list[i]), *box->scbox, el, lk, replay),
                          reveals[i - 1]);

            // What was shown is what was credited; nobody gets points twice; new skirmers were locked.
            long long coins = 0, gems = 0;
            std::vector<long long> points(points0.size(), 0);
            std::set<int> receivers;
            for (const BoxReveal::Reveal& r : reveals) {
                switch (r.shown) {
                    case Drop::Coin:
                        coins += r.amount;
                        if (BoxRoll::DropFromName(list[&r - reveals.data() + 1]) != Drop::Coin)
                            ++coinFallbacks;
                        break;
                    case Drop::Gem:
                        gems += r.amount;
                        break;
                    case Drop::PowerPoints:
                        ASSERT_TRUE(receivers.insert(r.skirmer).second) << "two power-point drops for one";
                        ASSERT_NE(std::find(eligible.begin(), eligible.end(), r.skirmer), eligible.end());
                        points[static_cast<size_t>(r.skirmer)] += r.amount;
                        ++pointDrops;
                        break;
                    case Drop::NewSkirmer:
                        ASSERT_NE(std::find(locked.begin(), locked.end(), r.skirmer), locked.end())
                            << "a new skirmer is never one already owned";
                        ASSERT_TRUE(world.inv->SkirmersList[static_cast<size_t>(r.skirmer)].Unlocked);
                        ++newSkirmers;
                        break;
                    default:
                        FAIL() << "an entry with nothing shown";
                }
            }
            const int price = vexa ? 0 : box->scbox->BoxPrice;
            const bool paidInGems = box->scbox->PriceType == BoxScriptableObjects::PriceTypes::Gem;
            ASSERT_EQ(world.player->coins, coins0 + coins - (paidInGems || vexa ? 0 : price));
            ASSERT_EQ(world.player->gems, gems0 + gems - (paidInGems ? price : 0));
            for (size_t i = 0; i < points.size(); ++i)
                ASSERT_EQ(world.inv->SkirmersList[i].Points, points0[i] + points[i]) << "skirmer " << i;

            // A tap at once shows the summary's tiles (they have not popped in yet); the next closes.
            ASSERT_TRUE(world.TapOverlay());
            ASSERT_TRUE(world.open->boxOpeningBool);
            ASSERT_TRUE(world.TapOverlay());
            ASSERT_FALSE(world.open->boxOpeningBool);
            ASSERT_TRUE(world.inv->unlockedSkirmerScObj.empty());
            world.Frames(1);
        }
    }
    EXPECT_EQ(openings, kWorlds * kOpeningsEach);
    // The shipped content reaches every path: skirmers won, points given, VexaBox picks paid in coins.
    EXPECT_GT(newSkirmers, 0);
    EXPECT_GT(pointDrops, 0);
    EXPECT_GT(coinFallbacks, 0);
}

}  // namespace
