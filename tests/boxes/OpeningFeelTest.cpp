// The opening's motion: the burst, count-ups, icons flying to a rolling wallet and a new skirmer's
// build never hold a tap back, never lose or double one, never change what is credited or stored, and
// end at exactly the credited values; flashes stay within their brightness and rate; the summary's
// totals per kind in both languages' plural forms.
#include <gtest/gtest.h>

#include "boxes/BoxOddsCard.h"
#include "boxes/OpeningFeel.h"
#include "tests/boxes/BoxWorld.h"

namespace {

using boxtest::BoxServices;
using boxtest::BoxWorld;
using boxtest::kFrame;
using boxtest::MakeBox;
using boxtest::OpenList;
using Price = BoxScriptableObjects::PriceTypes;
using Rarity = SkirmersScriptableObjects::rarity;

// A box whose every try succeeds with fixed amounts: 150 coins, 20 points, 7 gems.
BoxScriptableObjects SureBox() {
    // Both ends of a range are the same number, so the random draw cannot vary an amount. That
    // lets the tests state exact wallets: 100 coins and one coin drop make 250.
    return MakeBox("sure", Price::Coin, 100, 100, 3, 100, 2, 100, 1, 100, 2, {150, 150}, {20, 20}, {7, 7});
}

// The world is prepared here but not loaded, so a test can still change coins, skirmers or voices
// before it calls Load. services stands before world because members are built in order and
// destroyed in reverse: the test services are in place before the world exists and outlast it.
struct FeelTest : ::testing::Test {
    BoxServices services;
    BoxWorld world;
    void SetUp() override {
        world.withFeel = true;
        world.coins = 100;
        world.gems = 10;
        world.definitions = {SureBox()};
        world.skirmers = boxtest::MakeSkirmers({Rarity::Common, Rarity::Epic, Rarity::Legendary});
    }
};

// With 100 coins and 10 gems at the start, the list pays 150 coins, 7 gems and 150 coins. The
// wallet must read 250/10, 250/17 and 400/17 after the first three taps. num rises by one a tap,
// so a tap that merely ended a motion, or one that also took a second step, would show at once in
// num or in the wallet.
TEST_F(FeelTest, TheOpeningTapBurstsAndATapDuringAnyMotionCompletesItAndTakesOneStep) {
    world.Load();
    OpenList(world, {"Box", "Coin", "Gem", "Coin"});
    ASSERT_TRUE(world.TapOverlay());  // opens: the first coins are credited at once
    EXPECT_EQ(world.open->num, 1);
    EXPECT_EQ(world.player->coins, 250);
    EXPECT_TRUE(world.feel->bursting());
    EXPECT_TRUE(world.feel->burst_obj->activeSelf());
    // A few frames put the motion in progress without letting it finish. The check on busy()
    // proves that the next tap really interrupts something.
    world.Frames(3);
    ASSERT_TRUE(world.feel->busy());

    // A tap in the middle of the burst, the count-up and the flight: one step, one credit.
    ASSERT_TRUE(world.TapOverlay());
    EXPECT_EQ(world.open->num, 2);
    EXPECT_FALSE(world.feel->bursting());
    EXPECT_FALSE(world.feel->burst_obj->activeSelf());
    EXPECT_EQ(world.player->coins, 250);
    EXPECT_EQ(world.player->gems, 17);
    EXPECT_EQ(world.open->coins_text->text, GameManager::FormatNumber(250)) << "the coins' roll ended";
    // The gems are already 17 in the player but still 10 on screen. A tap finishes the roll before
    // it and starts its own, so the display trails the wallet by at most the current reveal.
    EXPECT_EQ(world.open->gems_text->text, GameManager::FormatNumber(10)) << "the gems' roll begins";
    world.Frames(2);
    ASSERT_TRUE(world.TapOverlay());
    EXPECT_EQ(world.open->num, 3);
    EXPECT_EQ(world.player->coins, 400);
    // The third tap completes the gem roll in both places that show it, the opening's own label
    // and the main wallet, and both must land on 10 + 7 = 17.
    EXPECT_EQ(world.open->gems_text->text, GameManager::FormatNumber(17));
    EXPECT_EQ(world.gm->gemValue->text, GameManager::FormatNumber(17));
    ASSERT_TRUE(world.TapOverlay());  // the summary
    EXPECT_EQ(world.open->num, 4);
    EXPECT_EQ(world.open->coins_text->text, GameManager::FormatNumber(400));
    // The fourth tap goes to the summary and pays nothing: there are still three reveals for four
    // steps.
    EXPECT_EQ(world.open->reveals().size(), 3u);
    EXPECT_FALSE(world.feel->busy());
}

// The first reveal, with its turning rays, stays under the burst's opaque backdrop through the wobble
// and the burst's flash (a round light over the box, not the whole screen), and pops in as the flash has
// gone, to stand whole when it did while it popped in under the flash; a tap ends the burst and shows it
// at once.
TEST_F(FeelTest, TheFirstRevealShowsAsTheBurstsFlashHasGone) {
    world.Load();
    // The rays hang under the coin reveal's object. The checks read their own activeSelf, because
    // the coin object itself is already active while the rays must still be off.
    vx::GameObject* rays = world.scene().Create("rays", world.coin->coin_obj);
    vx::GameObject* backdrop = world.feel->burst_backdrop->gameObject();
    vx::GameObject* roundFlash = world.feel->burst_flash->gameObject();
    // Uncovering later is made up for by a shorter pop: the two constants together must equal the
    // wobble plus 0.25 s. Change one of them and the other has to follow.
    EXPECT_NEAR(OpeningFeel::kUncover + OpeningFeel::kFirstPop, OpeningFeel::kWobble + 0.25f, 1e-4f)
        << "the first reveal stands whole no later than before";
    // The cast drops any part of a frame, so the result can fall just short of the asked time. The
    // two extra frames below carry the test past the end of the wobble.
    auto frames = [](float seconds) { return static_cast<int>(seconds / kFrame); };
    // Both passes run in the same world, one opening after the other, so the second also proves
    // that the first left the burst and the rays ready for reuse.
    for (bool tapEarly : {false, true}) {
        SCOPED_TRACE(tapEarly ? "a tap under the flash" : "the burst played out");
        OpenList(world, {"Box", "Coin", "Coin"});
        // The flash counter runs on across openings, so the test compares it with its value before
        // this pass and not with zero.
        const int flashesBefore = world.feel->flashes();
        ASSERT_TRUE(world.TapOverlay());
        ASSERT_TRUE(world.coin->coin_obj->activeSelf());
        EXPECT_FALSE(rays->activeSelf());
        world.Frames(frames(OpeningFeel::kWobble) + 2);
        EXPECT_EQ(world.feel->flashes(), flashesBefore + 1);
        EXPECT_TRUE(roundFlash->activeSelf()) << "the burst's own flash";
        EXPECT_FALSE(world.feel->flash->gameObject()->activeSelf()) << "not the full-screen one";
        EXPECT_GT(world.feel->flashAlpha(), 0.f);
        EXPECT_TRUE(backdrop->activeSelf()) << "still under the flash";
        EXPECT_FALSE(rays->activeSelf());
        if (tapEarly) {
            ASSERT_TRUE(world.TapOverlay());
            EXPECT_EQ(world.open->num, 2) << "the tap takes its step";
            EXPECT_FALSE(world.feel->bursting());
            EXPECT_FALSE(roundFlash->activeSelf());
        } else {
            // The fade began at most a couple of frames ago, so waiting its full length from here
            // is enough to see the backdrop and flash gone while the rest of the burst still runs.
            world.Frames(frames(OpeningFeel::kFlashFade));
            EXPECT_EQ(world.open->num, 1);
            EXPECT_TRUE(world.feel->bursting()) << "the box's fade and the ring, over the uncovered reveal";
            EXPECT_FALSE(backdrop->activeSelf());
            EXPECT_FALSE(roundFlash->activeSelf());
            EXPECT_EQ(world.feel->flashAlpha(), 0.f);
        }
        // Whichever way the burst went, the reveal is uncovered with its rays on. The loop that
        // follows taps the opening through to its close.
        EXPECT_TRUE(rays->activeSelf());
        while (world.open->boxOpeningBool && world.TapOverlay()) world.Frames(1);
        // The rays must be left on after the opening closes. Hiding them is temporary, and a burst
        // that ended without giving them back would leave later reveals without rays.
        EXPECT_TRUE(rays->activeSelf());
    }
}

// The roll goes from 9940 to 9940 + 150 = 10090, so the number of digits changes on the way and
// the formatted text is tested across that change too.
TEST_F(FeelTest, AmountsCountUpAndTheWalletRollsAsIconsLandToExactlyTheCreditedValue) {
    world.coins = 9940;
    world.Load();
    OpenList(world, {"Box", "Coin"});
    ASSERT_TRUE(world.TapOverlay());
    EXPECT_EQ(world.player->coins, 10090) << "credited at once; only the display rolls";
    EXPECT_EQ(world.coin->coin_value_text->text, "X 0");
    EXPECT_EQ(world.open->coins_text->text, GameManager::FormatNumber(9940));
    EXPECT_EQ(world.gm->coinValue->text, GameManager::FormatNumber(9940));
    // One amount is collected a frame, so that the order, the values between and the last value
    // can all be judged after the motion.
    std::vector<int> seen;
    for (int i = 0; i < 90; ++i) {
        world.Frames(1);
        const std::string& amount = world.coin->coin_value_text->text;
        // rfind with position 0 is a prefix test. It has to be an ASSERT: without the "X " in
        // front, the substr and stoi below would read the wrong characters or throw.
        ASSERT_EQ(amount.rfind("X ", 0), 0u);
        seen.push_back(std::stoi(amount.substr(2)));
        // The argument false picks the coins. A negative result means that nothing is rolling, so
        // the bounds and the label are compared only while a roll is on.
        const int shown = world.feel->rolling(false);
        if (shown >= 0) {
            EXPECT_GE(shown, 9940);
            EXPECT_LE(shown, 10090);
            EXPECT_EQ(world.open->coins_text->text, GameManager::FormatNumber(shown));
        }
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the count only goes up";
    // Counts the frames that show something strictly between 0 and 150. A jump from 0 straight to
    // 150 would pass the sorted check above but fail here.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](int v) { return v > 0 && v < 150; }), 0)
        << "it passes through values between";
    EXPECT_EQ(seen.back(), 150);
    EXPECT_EQ(world.open->coins_text->text, GameManager::FormatNumber(10090));
    EXPECT_EQ(world.gm->coinValue->text, GameManager::FormatNumber(10090));
    EXPECT_FALSE(world.feel->busy());
    // Ticks go with landing icons, so there must be at least one and no more than the largest
    // number of icons that may fly.
    const int ticks = services.audio.PlayCount("TickSound");
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, OpeningFeel::kMaxFlyers);
    EXPECT_EQ(services.audio.PlayCount("BurstSound"), 1);
    EXPECT_EQ(services.audio.PlayCount("FlyInSound"), 1);
}

// Tapping as fast as taps come (one a frame), with and without the motion, and skipping: the same
// reveals, wallet, collection and stored opening, in the same number of frames.
TEST(FeelRules, MotionChangesNeitherWhatIsCreditedNorStoredNorHowLongFastTappingTakes) {
    // Holds what must not depend on the motion. The record is the opening as stored, and frames
    // counts the taps, since the loop runs one frame a tap.
    struct Outcome {
        std::vector<BoxReveal::Reveal> reveals;
        int coins = 0, gems = 0, frames = 0;
        std::vector<int> points;
        std::string record;
    };
    // Plays one complete opening in a new world with its own services, so that no run can inherit
    // a wallet, a collection or a random state from another.
    auto run = [](bool feel, bool skip) {
        BoxServices fresh;
        BoxWorld w;
        w.withFeel = feel;
        w.definitions = {SureBox()};
        w.skirmers = boxtest::MakeSkirmers({Rarity::Common, Rarity::Epic, Rarity::Legendary, Rarity::Rare});
        w.Load();
        w.Own({1});
        // Seeded after loading and just before the purchase. Whatever loading drew, all three runs
        // draw the same numbers from here on, which makes their reveals comparable.
        fresh.services.random.Seed(41);
        w.boxes.front()->BuyBox();
        Outcome o;
        // Skip goes straight to the summary, so the loop below has nothing left to do. A skipped
        // run therefore has no record and no frames, and those two are compared only between the
        // tapped runs.
        if (skip) w.open->Skip();
        while (w.open->num < w.open->summaryDropCount) {
            // The stored opening is read one step before the summary, while the opening is still
            // under way and nearly all its reveals are in.
            if (w.open->num == w.open->summaryDropCount - 1) o.record = w.open->OpeningRecordText();
            EXPECT_TRUE(w.TapOverlay());
            w.Frames(1);
            ++o.frames;
        }
        // The plain run has no feel object, hence the test before use.
        if (w.feel) {
            EXPECT_FALSE(w.feel->bursting());
        }
        o.reveals = w.open->reveals();
        o.coins = w.player->coins;
        o.gems = w.player->gems;
        for (const Skirmer& s : w.inv->SkirmersList) o.points.push_back(s.Points);
        // At one tap a frame no roll has time to finish by itself, so the labels are right only if
        // each tap completes the motion before it.
        EXPECT_EQ(w.open->coins_text->text, GameManager::FormatNumber(w.player->coins));
        EXPECT_EQ(w.open->gems_text->text, GameManager::FormatNumber(w.player->gems));
        return o;
    };
    const Outcome plain = run(false, false), moving = run(true, false), skipped = run(true, true);
    // Guards the comparisons that follow: equal but nearly empty openings would prove little.
    EXPECT_GT(plain.reveals.size(), 4u);
    EXPECT_EQ(moving.reveals, plain.reveals);
    EXPECT_EQ(skipped.reveals, plain.reveals);
    EXPECT_EQ(moving.coins, plain.coins);
    EXPECT_EQ(skipped.coins, plain.coins);
    EXPECT_EQ(moving.gems, plain.gems);
    EXPECT_EQ(skipped.gems, plain.gems);
    EXPECT_EQ(moving.points, plain.points);
    EXPECT_EQ(skipped.points, plain.points);
    EXPECT_EQ(moving.record, plain.record) << "the stored opening is the same";
    EXPECT_EQ(moving.frames, plain.frames) << "no motion makes fast tapping slower";
}

// Two 150-coin drops and one of 7 gems take the wallet from 100/10 to 400/17. The same test then
// goes on from that wallet with a held pointer.
TEST_F(FeelTest, SkipAndHoldingEndEveryMotionAndSkipStartsNone) {
    world.Load();
    OpenList(world, {"Box", "Coin", "Coin", "Gem"});
    ASSERT_TRUE(world.TapOverlay());
    world.Frames(2);
    // The first tap has already played its own sounds. Clearing them makes the later count cover
    // the skip alone.
    services.audio.Clear();
    world.open->Skip();
    EXPECT_FALSE(world.feel->busy());
    EXPECT_EQ(world.open->num, world.open->summaryDropCount);
    EXPECT_EQ(services.audio.PlayCount("FlyInSound"), 0) << "nothing flies during a skip";
    EXPECT_EQ(world.open->coins_text->text, GameManager::FormatNumber(world.player->coins));
    EXPECT_EQ(world.open->gems_text->text, GameManager::FormatNumber(world.player->gems));
    EXPECT_EQ(world.player->coins, 400);
    EXPECT_EQ(world.player->gems, 17);
    ASSERT_TRUE(world.TapToClose());

    // Holding steps at the same pace as without the motion: a step every 0.18 s after 0.4 s, each one
    // ending the motion before it.
    OpenList(world, {"Box", "Coin", "Coin", "Coin", "Gem", "Gem"});
    vx::EventSystem& input = world.engine->events();
    input.PointerDown({540, 960});
    // At 60 frames a second this is about 1.63 s. The five drops and the summary need six steps,
    // and the sixth is due by about 0.4 + 6 × 0.18 = 1.48 s.
    world.Frames(98);
    EXPECT_EQ(world.open->num, 6);
    EXPECT_FALSE(world.feel->bursting());
    input.PointerUp({540, 960});
    EXPECT_EQ(world.player->coins, 400 + 3 * 150);
    // Gives the last motion time to end by itself, without another tap, before the label is
    // compared.
    world.Frames(60);
    EXPECT_EQ(world.open->coins_text->text, GameManager::FormatNumber(world.player->coins));
}

TEST_F(FeelTest, TheBurstTellsASkirmerIsInsideOnlyWhenOneWillReallyBeWon) {
    world.Load();
    // s1 and s2 are still to win.
    OpenList(world, {"Box", "Coin", "NewSkirmer"});
    EXPECT_TRUE(world.open->specialInside());
    ASSERT_TRUE(world.TapOverlay());
    // One long frame lands just past the wobble, at the moment the burst throws out its parts,
    // without counting frames to get there.
    world.engine->Frame(OpeningFeel::kWobble + 0.05f);
    for (vx::Image* s : world.feel->sparks) EXPECT_TRUE(s->gameObject()->activeSelf());
    world.Frames(40);
    EXPECT_FALSE(world.feel->burst_obj->activeSelf());
    ASSERT_TRUE(world.TapToClose());

    // The starter is owned from the beginning, so owning 1 and 2 completes the collection of
    // three.
    world.Own({1, 2});  // nobody left to win: the entry pays coins
    OpenList(world, {"Box", "Coin", "NewSkirmer"});
    EXPECT_FALSE(world.open->specialInside());
    ASSERT_TRUE(world.TapOverlay());
    world.engine->Frame(OpeningFeel::kWobble + 0.05f);
    for (vx::Image* s : world.feel->sparks) EXPECT_FALSE(s->gameObject()->activeSelf());
    // The ring shows that the burst did play here. The sparks are off because of what the box
    // holds, not because there was no burst.
    for (vx::Image* r : world.feel->ring) EXPECT_TRUE(r->gameObject()->activeSelf());
}

TEST_F(FeelTest, ANewSkirmerBuildsFromSilhouetteToColourForLongerTheRarerItIs) {
    EXPECT_LT(OpeningFeel::BuildBeat(Rarity::Common), OpeningFeel::BuildBeat(Rarity::Epic));
    EXPECT_LT(OpeningFeel::BuildBeat(Rarity::Epic), OpeningFeel::BuildBeat(Rarity::Legendary));
    EXPECT_LE(OpeningFeel::BuildBeat(Rarity::Chromatic), 1.0f);
    // A value outside the enum falls back to the shortest beat tested here, Common's.
    EXPECT_EQ(OpeningFeel::BuildBeat(static_cast<Rarity>(99)), OpeningFeel::BuildBeat(Rarity::Common));
    world.skirmers[2].voice = {"voice_s2.ogg"};
    world.Load();
    // With a single candidate the draw must give skirmer 2, so the test does not depend on the
    // random state.
    world.inv->LockedPrefab = {2};  // only the legendary is left to win
    OpenList(world, {"Box", "NewSkirmer"});
    ASSERT_TRUE(world.TapOverlay());
    ASSERT_EQ(world.open->reveals().back().skirmer, 2);
    EXPECT_EQ(world.ns->newSkirmer_body->color, (vx::Color{0, 0, 0, 1})) << "a silhouette first";
    // 1.5 s at 60 frames a second, enough for the burst and a build whose beat is at most about a
    // second. By then the body has its full colour and the voice has played once.
    world.Frames(90);
    EXPECT_EQ(world.ns->newSkirmer_body->color, vx::Color::White());
    EXPECT_EQ(services.audio.PlayCount("SkirmerVoice"), 1);
    EXPECT_GE(world.feel->flashes(), 2) << "the burst's flash, and the rarest's own";
}

TEST_F(FeelTest, FlashesStayWithinTheirBrightnessAndNeverComeMoreThanThreeASecond) {
    EXPECT_LE(OpeningFeel::kFlashPeak, 0.8f);
    // Three gaps of at least a third of a second make a full second, so a fourth flash cannot
    // start within a second of the first.
    EXPECT_GE(OpeningFeel::kFlashGap, 1.f / 3.f);
    world.skirmers = boxtest::MakeSkirmers({Rarity::Common, Rarity::Legendary, Rarity::Chromatic,
                                            Rarity::Legendary, Rarity::Chromatic, Rarity::Legendary});
    world.Load();
    // Legendaries and chromatics tapped through as fast as taps come, each asking for two flashes.
    std::vector<double> starts;
    int last = 0;
    float peak = 0;
    for (int round = 0; round < 2; ++round) {
        OpenList(world, {"Box", "NewSkirmer", "NewSkirmer", "NewSkirmer"});
        // The limit of 400 frames keeps the loop finite should the opening fail to close.
        for (int i = 0; i < 400 && world.open->boxOpeningBool; ++i) {
            // Taps at once and then every 24 frames, which is 0.4 s at 60 frames a second.
            if (i % 24 == 0) {
                ASSERT_TRUE(world.TapOverlay());
            }
            world.Frames(1);
            peak = std::max(peak, world.feel->flashAlpha());
            // A start is noticed by the counter rising and is timed after the frame, so the times
            // are exact to one frame.
            if (world.feel->flashes() > last) {
                last = world.feel->flashes();
                starts.push_back(world.scene().time());
            }
        }
    }
    ASSERT_GE(starts.size(), 3u);
    EXPECT_LE(peak, OpeningFeel::kFlashPeak);
    // Compares each start with the one three before it. Four flashes that span at least a second
    // mean no more than three in any second.
    for (size_t i = 3; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 3], 1.0) << "flash " << i;
}

// A flash fades from its peak to nothing in kFlashFade, in steps that each hold for two frames at 60
// a second (every change of its white redraws the whole screen under it), never brightening, and goes
// once faded.
TEST_F(FeelTest, AFlashFadesInStepsThatHoldForTwoFrames) {
    world.Load();
    ASSERT_TRUE(world.feel->Flash());
    // The first value is read before any frame has run, so it is the peak itself. Index i is then
    // the brightness after i frames.
    std::vector<float> shown{world.feel->flashAlpha()};
    for (int i = 0; i < 20 && shown.back() > 0; ++i) {
        world.Frames(1);
        shown.push_back(world.feel->flashAlpha());
    }
    EXPECT_FLOAT_EQ(shown.front(), OpeningFeel::kFlashPeak);
    EXPECT_EQ(shown.back(), 0.f);
    // The last entry is the zero, so the last lit one has index size - 2, and that index is also
    // its age in frames. With 14 values the flash is last seen after 12 frames, or 0.2 s.
    EXPECT_LE(static_cast<float>(shown.size() - 2) * boxtest::kFrame, OpeningFeel::kFlashFade + 1e-4f);
    int steps = 0;
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LE(shown[i], shown[i - 1]) << "frame " << i;
        // Counts changes between lit values. The final drop to zero is left out, so it may come
        // after a level that held for one frame only.
        if (shown[i] != shown[i - 1] && shown[i] > 0) {  // (gone: nothing more to draw)
            ++steps;
            // A new level may appear only if the one before it was seen twice: 0.8, 0.8, 0.6
            // passes at i = 2, while 0.8, 0.6 fails at i = 1. Testing i >= 2 first keeps the index
            // in range.
            EXPECT_TRUE(i >= 2 && shown[i - 1] == shown[i - 2]) << "frame " << i << " changed again at once";
        }
    }
    EXPECT_GE(steps, 4) << "it fades, not blinks";
}

TEST(FeelTotals, OneLineAKindWithItsPluralFormInBothLanguages) {
    BoxServices services;
    BoxWorld world;
    world.definitions = {SureBox()};
    world.skirmers = boxtest::MakeSkirmers({Rarity::Common, Rarity::Epic});
    world.Load();
    using K = DropKind;
    // A reveal here is a kind, an amount and a skirmer, with -1 for no receiver. The points for
    // skirmer 1 come in two parts, 20 and 2, with skirmer 0's between them, to prove that they are
    // added up per receiver.
    const std::vector<BoxReveal::Reveal> reveals{
        {K::Coin, 128, -1},     {K::PowerPoints, 20, 1}, {K::Coin, 150, -1},   {K::Gem, 1, -1},
        {K::PowerPoints, 5, 0}, {K::PowerPoints, 2, 1},  {K::NewSkirmer, 0, 1}};
    // The coins add up to 128 + 150 = 278. Receivers keep the order in which they first appear, so
    // Name1 comes before Name0. A new skirmer counts as one although its amount is 0.
    EXPECT_EQ(BoxOpen::Totals(reveals),
              "+278 coins\n+1 gem\n+22 points for Name1\n+5 points for Name0\n+1 new skirmer");
    EXPECT_EQ(BoxOpen::Totals({}), "");
    // The gem comes first in the list and the coin first in the text: the kinds have a fixed
    // order, whatever order the reveals came in.
    EXPECT_EQ(BoxOpen::Totals({{K::Gem, 2, -1}, {K::Coin, 1, -1}}), "+1 coin\n+2 gems");
    EXPECT_EQ(BoxOpen::Totals({{K::PowerPoints, 3, 77}}), "+3 points for ?") << "a receiver not in the game";

    // Switches the loaded table to the Russian rule, with four forms in the order one, few, many,
    // other.
    GameMultiLang::Fields["plural_rule"] = "one_few_many_other";
    GameMultiLang::Fields["summary_total_coins"] = "+{0} {0:монета|монеты|монет|монеты}";
    GameMultiLang::Fields["summary_total_gems"] = "+{0} {0:кристалл|кристалла|кристаллов|кристалла}";
    struct Case {
        int coins, gems;
        // The numbers are chosen for the rule's turns: 21 takes "one" as it ends in 1, but 11
        // takes "many". 3, 22 and 104 take "few", and 5 takes "many".
        const char* text;
    } cases[] = {{21, 3, "+21 монета\n+3 кристалла"},
                 {11, 5, "+11 монет\n+5 кристаллов"},
                 {104, 22, "+104 монеты\n+22 кристалла"}};
    for (const Case& c : cases)
        EXPECT_EQ(BoxOpen::Totals({{K::Coin, c.coins, -1}, {K::Gem, c.gems, -1}}), c.text);
}

TEST_F(FeelTest, TheSummaryShowsItsTotalsAboveItsTiles) {
    world.Load();
    OpenList(world, {"Box", "Coin", "Coin", "Gem"});
    world.open->Skip();
    ASSERT_TRUE(world.open->totals_text->gameObject()->activeSelf());
    EXPECT_EQ(world.open->totals_text->text, "+300 coins\n+7 gems");
    ASSERT_TRUE(world.TapToClose());
    // An opening without drops reaches the summary on its first tap. The totals were visible in
    // the opening before, so this also proves that they are hidden again and not merely left
    // empty.
    OpenList(world, {"Box"});
    ASSERT_TRUE(world.TapOverlay());
    EXPECT_FALSE(world.open->totals_text->gameObject()->activeSelf()) << "nothing came: no totals";
}

}  // namespace
