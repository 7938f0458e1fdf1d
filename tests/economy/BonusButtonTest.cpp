// Bonus link buttons: the claim only after the application was paused or resumed, once; a claimed
// button only opens its link; a link that cannot be opened says so; the region's link; the claimed
// look at start; and the claimed flag kept through the save record into the next run.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "characters/InventoryManager.h"
#include "core/GameManager.h"
#include "core/GameMultiLang.h"
#include "core/Player.h"
#include "core/SaveGame.h"
#include "core/TextTranslator.h"
#include "core/Toast.h"
#include "economy/BonusClaimClip.h"
#include "economy/btn_bonusShop.h"
#include "economy/shop.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/SfxManager.h"

namespace {

// Sixty steps make one second of game time, so the 120 frames used below are two seconds.
constexpr float kFrame = 1.f / 60.f;

// A small scene built by hand around one bonus button. `youtube` and `claimedBefore` are read
// while the scene is built, so they must be set before Load. The raw pointers belong to the
// current engine's scene and are replaced by the next Load.
struct BonusWorld {
    bool youtube = false;
    bool claimedBefore = false;  // the authored flag, as a save record would restore it

    std::unique_ptr<vx::Engine> engine;
    Player* player = nullptr;
    GameManager* gm = nullptr;
    btn_bonusShop* bonus = nullptr;
    vx::Button* button = nullptr;
    vx::Animator* animator = nullptr;
    vx::Text* toastText = nullptr;

    void Load() {
        // Requests are kept in static state that outlives an engine, so leftovers from an earlier
        // run are dropped before the new one starts.
        vx::Application::ClearRequests();
        // The assignment destroys the previous engine before Load is called on the new one, so two
        // loaded scenes never exist side by side.
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) { Build(s); });
        engine->Load();
        engine->Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    vx::GameObject* Find(const char* name) { return engine->scene().Find(name); }

private:
    void Build(vx::Scene& s) {
        vx::GameObject* game = s.Create("Game");
        player = s.Create("Player", game)->Add<Player>();
        // With the bonus of 30 set below, one grant gives 40 and a second would give 70.
        player->gems = 10;
        gm = s.Create("GameManager", game)->Add<GameManager>();
        gm->player = player;
        gm->gemValue = s.Create("gemValue", game)->Add<vx::Text>();
        vx::GameObject* toastObj = s.Create("toast", game);
        toastObj->Add<vx::Animator>();
        gm->toast = toastObj->Add<Toast>();
        vx::GameObject* message = s.Create("message", toastObj);
        // The text shares its object with the translator handed to the toast, so `toastText` holds
        // what the player would read.
        toastText = message->Add<vx::Text>();
        gm->toast->SetMessageText(message->Add<TextTranslator>());
        s.Create("InventoryManager", game)->Add<InventoryManager>();
        SaveGame* saver = s.Create("SaveGame", game)->Add<SaveGame>();
        vx::GameObject* sounds = s.Create("SfxManager", game);
        auto* sfx = sounds->Add<SfxManager>();
        sfx->ButtonSound = s.Create("ButtonSound", sounds)->Add<vx::AudioSource>();
        sfx->GemsSound = s.Create("GemsSound", sounds)->Add<vx::AudioSource>();

        vx::GameObject* row = s.Create("bonus_channel");
        row->Add<vx::Image>();
        button = row->Add<vx::Button>();
        bonus = row->Add<btn_bonusShop>();
        bonus->get = claimedBefore;
        bonus->youtube = youtube;
        // Three different links, so the opened address alone tells which field was chosen.
        bonus->url = "https://example.org/any";
        bonus->url_rus = "https://example.org/ru";
        bonus->url_eng = "https://example.org/en";
        bonus->gem_value = 30;
        vx::GameObject* anim = s.Create("anim", row);
        bonus->ray = s.Create("ray", anim);
        vx::GameObject* badge = s.Create("badge", anim);
        bonus->img_gem = s.Create("img_gem", badge);
        bonus->text_gem = s.Create("text_gem", badge);
        animator = anim->Add<vx::Animator>();
        // The clip works on the same objects as the button: the ray, the caption and the claimed
        // mark are shared, and the badge is the parent of both gem parts. It must be filled in
        // before it is moved into the animator, since `clip` is empty afterwards.
        auto clip = std::make_unique<BonusClaimClip>();
        clip->ray = bonus->ray;
        clip->badge = badge;
        bonus->text_Free = clip->caption = s.Create("text_Free", row);
        bonus->getReady = clip->mark = s.Create("getReady", row);
        animator->controller = std::move(clip);

        ::shop* exchange = s.Create("Shop")->Add<::shop>();
        exchange->btnBonus = {row};
        saver->Player = player;
        saver->shop = exchange;
        // One saved flag to go with the one button listed in the shop.
        saver->sv.btnBonusShop_Data = {saveBtn{false}};
    }
};

struct BonusTest : ::testing::Test {
    vx::TestServices services;
    vx::RecordingAudio audio;
    BonusWorld world;
    // Runs before the members are destroyed, and keeps requests left by this test from reaching
    // the next one.
    ~BonusTest() override { vx::Application::ClearRequests(); }
};

TEST_F(BonusTest, TheGemsComeOnlyAfterThePlayerLeftAndCameBackAndOnlyOnce) {
    world.Load();
    EXPECT_FALSE(world.Find("getReady")->activeSelf());
    world.button->Click();
    // The link opens again, but the waiting claim is not doubled: one analytics event and, later,
    // one grant.
    world.button->Click();  // a second tap while the claim waits
    EXPECT_EQ(services.urls.opened(),
              (std::vector<std::string>{"https://example.org/any", "https://example.org/any"}));
    EXPECT_EQ(services.analytics.events(), std::vector<std::string>{"bonus_channel"});
    EXPECT_TRUE(services.log.Contains("analytics event bonus_channel: Ok"));
    // Two seconds without leaving the game, to show that time alone does not release the gems.
    world.Frames(120);
    EXPECT_EQ(world.player->gems, 10) << "not before the game was left";
    EXPECT_FALSE(world.bonus->get);

    world.engine->Post(vx::AppEvent{vx::AppEvent::Pause});
    world.Frames(2);
    EXPECT_EQ(world.player->gems, 10) << "a paused game stands still";
    // The grant of 30 on top of 10 shows once frames advance again after the resume.
    world.engine->Post(vx::AppEvent{vx::AppEvent::Resume});
    world.Frames(2);
    EXPECT_EQ(world.player->gems, 40);
    EXPECT_TRUE(world.bonus->get);
    EXPECT_TRUE(world.animator->GetBool("play"));
    EXPECT_EQ(world.gm->gemValue->text, "40");
    EXPECT_EQ(audio.PlayCount("GemsSound"), 1);
    // One second for the claim animation to reach its end, where the mark is shown and the ray
    // hidden.
    world.Frames(60);
    EXPECT_TRUE(world.Find("getReady")->activeSelf()) << "the claim animation ends in the claimed look";
    EXPECT_FALSE(world.Find("ray")->activeSelf());

    // Claimed: the link opens, nothing else happens.
    world.button->Click();
    // The same leave and return that paid before; with the claim already taken it must find
    // nothing waiting.
    world.engine->Post(vx::AppEvent{vx::AppEvent::Pause});
    world.engine->Post(vx::AppEvent{vx::AppEvent::Resume});
    world.Frames(5);
    EXPECT_EQ(world.player->gems, 40);
    // Two openings from before the claim and one after it. The button sound is likewise counted
    // for each of the three clicks, while analytics stays at one.
    EXPECT_EQ(services.urls.opened().size(), 3u);
    EXPECT_EQ(services.analytics.events().size(), 1u);
    EXPECT_EQ(audio.PlayCount("ButtonSound"), 3);
}

TEST_F(BonusTest, ALinkThatCannotBeOpenedSaysSoAndTheClaimStillWaits) {
    enum class Opener { Opens, Refuses, FailsLater, Missing };
    for (Opener opener : {Opener::Opens, Opener::Refuses, Opener::FailsLater, Opener::Missing}) {
        services.urls.refuse = opener == Opener::Refuses;
        // A copy of the current services with the link opener taken out. The scoped object puts it
        // in place for this round only, and must be set before Load so that the whole run is
        // without an opener.
        vx::Services without = vx::Svc();
        without.urls = nullptr;
        std::optional<vx::ScopedServices> noOpener;
        if (opener == Opener::Missing) noOpener.emplace(without);
        world.Load();
        world.button->Click();
        if (opener == Opener::FailsLater) {
            // Half a second in which the opening looks successful, so the toast must still be
            // empty; the failure is reported only afterwards.
            world.Frames(30);
            EXPECT_EQ(world.toastText->text, "") << "not known yet";
            services.urls.failLater = 1;  // the system reports it a moment later
        }
        world.Frames(2);
        // Compared both ways: the three failing openers must show the message and the working one
        // must not.
        EXPECT_EQ(world.toastText->text == "link_not_opened", opener != Opener::Opens)
            << static_cast<int>(opener) << ": " << world.toastText->text;
        // Holds in all four rounds: a link that failed to open does not cancel the claim.
        EXPECT_TRUE(world.bonus->claimPending());
    }
}

TEST_F(BonusTest, ARegionalButtonOpensTheLinkOfThePlayersRegion) {
    struct Case {
        bool youtube;
        const char* region;  // null: no stored tag
        // The regional link needs both the flag and an exact tag. "SNG" in capitals matches
        // neither tag and gets the general link, as does a missing tag; without the flag the tag
        // is ignored.
        const char* url;
    } cases[] = {
        {true, "sng", "https://example.org/ru"},    {true, "zarubej", "https://example.org/en"},
        {true, nullptr, "https://example.org/any"}, {true, "SNG", "https://example.org/any"},
        {false, "sng", "https://example.org/any"},  {false, "zarubej", "https://example.org/any"},
    };
    for (const Case& c : cases) {
        // The store is shared by all cases, so the tag of the previous one has to go before a case
        // without a tag can mean anything.
        services.store.DeleteKey("langReference");
        if (c.region) services.store.SetString("langReference", c.region);
        world.youtube = c.youtube;
        world.Load();
        world.button->Click();
        // Opened links pile up over the cases, so only the last one belongs to this click.
        EXPECT_EQ(services.urls.opened().back(), c.url) << c.youtube << " " << (c.region ? c.region : "none");
    }
}

TEST_F(BonusTest, AClaimIsKeptInTheSaveRecordAndTheNextRunStartsWithTheClaimedLook) {
    world.Load();
    world.button->Click();
    world.engine->Post(vx::AppEvent{vx::AppEvent::Pause});
    world.engine->Post(vx::AppEvent{vx::AppEvent::Resume});
    world.Frames(3);
    ASSERT_TRUE(world.bonus->get);
    // The record is looked for after the shutdown, and it must hold the flag as true in the
    // button's entry.
    world.engine->Shutdown();
    EXPECT_NE(services.store.GetString("Save").find("\"btnBonusShop_Data\":[{\"on\":true}]"),
              std::string::npos)
        << services.store.GetString("Save");

    // `claimedBefore` is still false and the scene is built with 10 gems again, so a set flag and
    // a wallet of 40 can only come from the stored record.
    world.Load();  // the next run, from the same store
    EXPECT_TRUE(world.bonus->get);
    EXPECT_TRUE(world.Find("getReady")->activeSelf());
    for (const char* hidden : {"ray", "text_gem", "img_gem", "text_Free"})
        EXPECT_FALSE(world.Find(hidden)->activeSelf()) << hidden;
    EXPECT_FALSE(world.animator->enabled());
    world.button->Click();
    // A return to the game is what would release a waiting claim; the click on a claimed button
    // must not have created one.
    world.engine->Post(vx::AppEvent{vx::AppEvent::Resume});
    world.Frames(3);
    EXPECT_EQ(world.player->gems, 40) << "the restored wallet, and no second grant";
}

}  // namespace
