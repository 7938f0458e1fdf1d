// The collection's grids and the lists the box roll relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/characters/CharactersTestSupport.h"

namespace {

using chartest::CollectionTest;
using chartest::Def;
using chartest::Rarity;

// A catalogue in no particular rarity order.
void MixedCatalogue(chartest::CollectionScene& g) {
    // Indexes: 0 Starter, 1 Gold, 2 Leaf, 3 Moss, 4 Prism, 5 Fern. By rarity and then by index the
    // order is 0, 3 (Common), 2, 5 (Rare), 1 (Legendary), 4 (Chromatic), and the grid orders
    // expected below follow from it.
    g.defs = {Def("Starter", Rarity::Common), Def("Gold", Rarity::Legendary),  Def("Leaf", Rarity::Rare),
              Def("Moss", Rarity::Common),    Def("Prism", Rarity::Chromatic), Def("Fern", Rarity::Rare)};
}

class InventoryManagerTest : public CollectionTest {
protected:
    // Invariants 1 to 3: the two lists split the catalogue, match the owned flags, and every record
    // points at its tile in the matching grid.
    void ExpectConsistent() {
        InventoryManager* inv = game.inv;
        // A multiset keeps duplicates: with the total equal to the catalogue size and each index
        // counted once, no skirmer is missing, listed twice or in both lists.
        std::multiset<int> all(inv->UnlockedPrefab.begin(), inv->UnlockedPrefab.end());
        all.insert(inv->LockedPrefab.begin(), inv->LockedPrefab.end());
        // A fatal check leaves only this helper; the calling test goes on after it.
        ASSERT_EQ(all.size(), inv->SkirmersList.size());
        for (int i = 0; i < static_cast<int>(inv->SkirmersList.size()); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(all.count(i), 1u);
            const Skirmer& r = game.Rec(i);
            const bool listed = std::count(inv->UnlockedPrefab.begin(), inv->UnlockedPrefab.end(), i) == 1;
            EXPECT_EQ(listed, r.Unlocked);
            ASSERT_NE(r.prefab_inInventory.get(), nullptr);
            EXPECT_EQ(r.prefab_inInventory->parent(), r.Unlocked ? inv->panel_unlocked : inv->panel_locked);
            ASSERT_NE(r.skirmerSlot.get(), nullptr);
            // Compared by address: the slot refers to the record inside SkirmersList, so that
            // vector must not be resized once tiles exist.
            EXPECT_EQ(r.skirmerSlot->skirmer, &r);
        }
    }
};

TEST_F(InventoryManagerTest, ANewGameShowsTheStarterAloneAndOneOfN) {
    MixedCatalogue(game);
    Run();
    EXPECT_EQ(game.inv->UnlockedPrefab, (std::vector<int>{0}));
    EXPECT_EQ(game.Names(game.inv->panel_unlocked), (std::vector<std::string>{"Starter"}));
    EXPECT_EQ(game.inv->LockedPrefab.size(), 5u);
    ExpectConsistent();
    game.inv->ContentPos0(game.content);
    EXPECT_EQ(game.title->text,
              "<size=40><color=white>Skirmers</color></size> <size=40><color=#55CAFC>1/6</color></size>");
}

TEST_F(InventoryManagerTest, GridsGoByRarityThenCatalogueAndAWonSkirmerJoinsTheEnd) {
    MixedCatalogue(game);
    game.progress = [](std::vector<Skirmer>& list) {
        for (int i : {1, 2, 3}) list[static_cast<size_t>(i)].Unlocked = true;
    };
    Run();
    EXPECT_EQ(game.Names(game.inv->panel_unlocked),
              (std::vector<std::string>{"Starter", "Moss", "Leaf", "Gold"}));
    // The list follows the order of the tiles in the grid, not the order of the indexes.
    EXPECT_EQ(game.inv->UnlockedPrefab, (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(game.Names(game.inv->panel_locked), (std::vector<std::string>{"Fern", "Prism"}));

    // Taken before the unlock, after which the record points at its new tile. The old one can be
    // looked at until the next frame removes it.
    vx::GameObject* lockedTile = game.Rec(5).prefab_inInventory.get();
    game.inv->Skirmer_Unlock(5);  // a Rare, won after a Legendary
    EXPECT_TRUE(lockedTile->destroyPending());
    Frames(1);
    EXPECT_EQ(game.Names(game.inv->panel_unlocked),
              (std::vector<std::string>{"Starter", "Moss", "Leaf", "Gold", "Fern"}));
    EXPECT_EQ(game.inv->LockedPrefab, (std::vector<int>{4}));
    EXPECT_TRUE(game.Rec(5).Unlocked);
    ExpectConsistent();

    // The next load (with the progress saved) puts it in its rarity's place.
    game.progress = [](std::vector<Skirmer>& list) {
        for (int i : {1, 2, 3, 5}) list[static_cast<size_t>(i)].Unlocked = true;
    };
    // Run builds new records from the definitions, so the win carries over only because progress
    // now includes 5. Fern, a Rare like Leaf, moves from behind Gold to its sorted place.
    Run();
    EXPECT_EQ(game.Names(game.inv->panel_unlocked),
              (std::vector<std::string>{"Starter", "Moss", "Leaf", "Fern", "Gold"}));
}

TEST_F(InventoryManagerTest, UnlockingAnythingButALockedSkirmerChangesNothing) {
    MixedCatalogue(game);
    Run();
    // 0 is owned already, -1 and 6 lie just outside the six records, and 1000 lies far outside.
    for (int num : {0, -1, 6, 1000}) {
        SCOPED_TRACE(num);
        game.inv->Skirmer_Unlock(num);
        Frames(1);
        EXPECT_EQ(game.inv->UnlockedPrefab, (std::vector<int>{0}));
        EXPECT_EQ(game.inv->panel_unlocked->childCount(), 1u);
        ExpectConsistent();
    }
    game.inv->Skirmer_Unlock(3);
    game.inv->Skirmer_Unlock(3);
    Frames(1);
    EXPECT_EQ(game.inv->UnlockedPrefab, (std::vector<int>{0, 3}));
    ExpectConsistent();
}

TEST_F(InventoryManagerTest, TheViewResetHidesTheLockedSectionOnlyOnceNothingIsLocked) {
    game.defs = {Def("Starter", Rarity::Common), Def("Leaf", Rarity::Rare)};
    Run();
    game.content->rect().anchoredPosition = {0, -900};
    game.inv->ContentPos0(game.content);
    EXPECT_EQ(game.content->rect().anchoredPosition.y, 0);
    EXPECT_TRUE(game.inv->full_skirmers->activeSelf());
    EXPECT_TRUE(game.inv->panel_locked->activeSelf());

    game.inv->Skirmer_Unlock(1);
    Frames(1);
    game.inv->ContentPos0(game.content);
    EXPECT_FALSE(game.inv->full_skirmers->activeSelf());
    EXPECT_FALSE(game.inv->panel_locked->activeSelf());
    // The angle brackets belong to the colour markup around the count, so the match is exact: 12/2
    // or 2/20 would not pass.
    EXPECT_NE(game.title->text.find(">2/2<"), std::string::npos) << game.title->text;
}

TEST_F(InventoryManagerTest, PowerPointReceiversAreTheUnlockedSkirmersBelowLevelNine) {
    game.defs = {Def("A", Rarity::Common), Def("B", Rarity::Common), Def("C", Rarity::Common),
                 Def("D", Rarity::Rare)};
    game.progress = [](std::vector<Skirmer>& list) {
        // Level 8 is the highest that still receives points, so A at 8 and B at 9 sit on either
        // side of the limit. C drops out by being locked, which leaves the indexes 0 and 3.
        list[0].Power_lvl = 8;
        list[1].Unlocked = true;
        list[1].Power_lvl = 9;
        list[3].Unlocked = true;
        list[3].Power_lvl = 1;  // C stays locked
    };
    Run();
    game.inv->GeneratorCanDropPW();
    EXPECT_EQ(game.inv->unlockedSkirmerScObj, (std::vector<int>{0, 3}));
    game.inv->GeneratorCanDropPW();  // without ClearList: every one twice
    EXPECT_EQ(game.inv->unlockedSkirmerScObj, (std::vector<int>{0, 3, 0, 3}));
    game.inv->ClearList();
    EXPECT_TRUE(game.inv->unlockedSkirmerScObj.empty());

    game.inv->GeneratorCanDropPW();
    std::set<int> picked;
    for (int round = 0; round < 2; ++round) {
        Skirmer* s = game.inv->GetRandomUnlockedSkirmer();
        ASSERT_NE(s, nullptr);
        // The pick points into SkirmersList, so its distance from record 0 is its index.
        const int index = static_cast<int>(s - &game.Rec(0));
        picked.insert(index);
        game.inv->deleteInList();
        EXPECT_EQ(
            std::count(game.inv->unlockedSkirmerScObj.begin(), game.inv->unlockedSkirmerScObj.end(), index),
            0);
        // Two entries at the start: 1 - 0 = 1 is left after the first round and 1 - 1 = 0 after
        // the second.
        EXPECT_EQ(game.inv->unlockedSkirmerScObj.size(), 1u - static_cast<size_t>(round));
    }
    // The picks come in random order, so they are compared as a set; finding both indexes after
    // two rounds also proves that neither was picked twice.
    EXPECT_EQ(picked, (std::set<int>{0, 3}));
    EXPECT_EQ(game.inv->GetRandomUnlockedSkirmer(), nullptr) << "nobody left";
    game.inv->deleteInList();  // nothing picked: nothing removed, nothing breaks
}

TEST_F(InventoryManagerTest, DeletingTwiceAfterOnePickRemovesOnlyThePickedEntry) {
    game.defs = {Def("A", Rarity::Common), Def("B", Rarity::Common), Def("C", Rarity::Common)};
    game.progress = [](std::vector<Skirmer>& list) {
        for (Skirmer& s : list) s.Unlocked = true;
    };
    Run();
    game.inv->GeneratorCanDropPW();
    // A pick has to exist first. The first delete uses it up and the second finds none, so 3
    // entries become 2 and not 1.
    ASSERT_NE(game.inv->GetRandomUnlockedSkirmer(), nullptr);
    game.inv->deleteInList();
    game.inv->deleteInList();
    EXPECT_EQ(game.inv->unlockedSkirmerScObj.size(), 2u);
}

TEST_F(InventoryManagerTest, TheDebugCheatChangesTheRecordsButNotTheGrids) {
    MixedCatalogue(game);
    Run();
    game.inv->KnopkaChit();
    for (const Skirmer& s : game.inv->SkirmersList) {
        EXPECT_TRUE(s.Unlocked);
        EXPECT_EQ(s.Points, 9999999);
        EXPECT_EQ(s.Power_lvl, 9);
        EXPECT_EQ(s.Need_points, 20);
    }
    // ExpectConsistent would not hold here: five records are flagged as owned while their tiles
    // stay in the locked grid.
    Frames(1);
    EXPECT_EQ(game.inv->panel_unlocked->childCount(), 1u);
    EXPECT_EQ(game.inv->panel_locked->childCount(), 5u);
}

TEST_F(InventoryManagerTest, LockedAndUnlockedTilesOpenTheInfoPanel) {
    game.defs = {Def("Starter", Rarity::Common), Def("Gold", Rarity::Legendary)};
    Run();
    for (int i : {1, 0}) {
        SCOPED_TRACE(i);
        // Cleared in each round, so the single play counted below belongs to this click and not to
        // the one before.
        audio.Clear();
        game.OpenInfo(i);
        EXPECT_TRUE(game.infoPanel->activeSelf());
        EXPECT_FALSE(game.panels[3]->activeSelf()) << "the collection closes while the info shows";
        EXPECT_EQ(game.panel->get_Skirmer, &game.Rec(i));
        EXPECT_EQ(game.vm->showName, "Skirmer_infoPanel");
        EXPECT_EQ(audio.PlayCount("ButtonSound"), 1);
    }
}

// Back from a skirmer's panel returns to the same place in the collection; opened anew, it starts at
// the top, and its title counts what was won meanwhile.
TEST_F(InventoryManagerTest, BackFromTheInfoPanelKeepsThePlaceAndOpeningAnewStartsAtTheTop) {
    MixedCatalogue(game);
    Run();
    // Build leaves the collection open already, so it is hidden first and then opened through the
    // navigator. The scroll offset is set after that, since opening would put it back to 0.
    game.panels[3]->SetActive(false);
    game.vm->show_panel("Inventory");
    game.content->rect().anchoredPosition = {0, -640};
    game.OpenInfo(0);
    // Won while the info panel covers the collection. Going back has to renew the title to 2/6,
    // the starter and Fern, without touching the scroll offset.
    game.inv->Skirmer_Unlock(5);
    game.vm->BtnGoBack();
    EXPECT_TRUE(game.panels[3]->activeSelf());
    EXPECT_EQ(game.content->rect().anchoredPosition.y, -640);
    EXPECT_NE(game.title->text.find(">2/6<"), std::string::npos) << game.title->text;

    game.OpenInfo(0);
    // Leaving by Home instead of Back ends the visit, so the next opening has to start at 0
    // although the offset was still -640.
    game.vm->BtnGoHome();
    Frames(1);
    game.vm->show_panel("Inventory");
    EXPECT_EQ(game.content->rect().anchoredPosition.y, 0);
}

}  // namespace
