// The save controller in a small game: a wallet, a catalogue of three skirmers, two settings toggles,
// two bonus buttons, the sound manager and the panel navigator. Runs read and write the test store,
// so a second engine on the same store is the next start of the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/InventoryManager.h"
#include "characters/SkirmersScriptableObjects.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/SaveGame.h"
#include "core/SaveRecordJson.h"
#include "core/TextTranslator.h"
#include "core/Toast.h"
#include "core/ToastPopClip.h"
#include "economy/btn_bonusShop.h"
#include "economy/shop.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "shell/Settings.h"
#include "shell/SfxManager.h"
#include "shell/ViewManager.h"
#include "shell/btnSettings.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/platform/services/RawDb.h"
#include "tests/platform/services/TempDir.h"

namespace {

using coretest::RecordingStore;

// Plays whole starts of a small scene and checks both what the player would see and what the key
// "Save" holds afterwards. A test sets the authored values in game.a, may put a text under "Save",
// and calls Start, which builds the scene and runs one frame. Further frames, app events or direct
// SaveGameData calls then cause writes, which go through the recording store into services.store,
// where Stored parses them back. The store outlives the engine, so dropping the engine and
// starting again is the next launch. The pointers in game belong to the current engine's scene and
// have to be fetched again after each start.
const std::vector<SkirmersScriptableObjects>& Definitions() {
    // The catalogue keeps pointers to these elements, so the vector must not move or be rebuilt; a
    // const function-local static lives through all the tests.
    static const std::vector<SkirmersScriptableObjects> defs = [] {
        std::vector<SkirmersScriptableObjects> d(6);
        for (size_t i = 0; i < d.size(); ++i) d[i].name = "skirmer" + std::to_string(i);
        return d;
    }();
    return defs;
}

// What the scene authors; each test changes what it needs before the engine is built.
struct Authored {
    // Empty by default, which brings up the name screen when no record is stored.
    std::string name;
    // Tests repeat 12500 and 340 as literals to recognise the authored wallet after a reset or an
    // unusable record; change them together.
    int coins = 12500;
    int gems = 340;
    // At most 6: Build indexes Definitions() with no bounds check. The largest catalogue used
    // below is 5.
    int skirmers = 3;
    int toggles = 2;
    int bonuses = 2;
    int secondSkirmerPoints = 4;      // an authored value the first run must keep
    save record;                      // the controller's authored record
    std::vector<UpgradeCost> prices;  // the price table (none: stored needs are kept)
    Authored() {
        record.musicOff = false;
        record.soundsEffectOff = false;
        // The list lengths match the default counts above. A test that changes those counts leaves
        // these lists alone, so scene and authored record can differ in length.
        record.SkirmersList_Data.assign(3, saveSkirmer{});
        record.btnSettings_Data.assign(2, saveBtn{true});
        record.btnBonusShop_Data.assign(2, saveBtn{false});
    }
};

// Build replaces the pointers on each load, while the authored values in a stay as the test set
// them. After engine.reset() the pointers must not be used until the next Build.
struct SaveScene {
    Authored a;
    Player* player = nullptr;
    GameManager* gm = nullptr;
    InventoryManager* inv = nullptr;
    SaveGame* saver = nullptr;
    Settings* settings = nullptr;
    shop* bonusShop = nullptr;
    SfxManager* sfx = nullptr;
    ViewManager* vm = nullptr;
    vx::Text* toastText = nullptr;  // the toast's message
    std::vector<vx::GameObject*> panels;

    // Runs for each scene load, including the reload a reset asks for, so it must set every
    // pointer again. It reads only the authored values, so progress from the run before can come
    // back through the store alone.
    void Build(vx::Scene& s) {
        // The pointers are overwritten below, but this list is appended to: without the clear, a
        // second Build would leave the eleven old panels in front and On would look at those.
        panels.clear();
        vx::GameObject* game = s.Create("Game");
        player = s.Create("Player", game)->Add<Player>();
        player->PlayerName = a.name;
        player->coins = a.coins;
        player->gems = a.gems;
        gm = s.Create("GameManager", game)->Add<GameManager>();
        gm->player = player;
        vm = s.Create("ViewManager", game)->Add<ViewManager>();
        vx::GameObject* toastObject = s.Create("Toast", game);
        toastObject->Add<vx::Animator>()->controller = std::make_unique<ToastPopClip>();
        gm->toast = toastObject->Add<Toast>();
        vx::GameObject* content = s.Create("Content", toastObject);
        content->Add<vx::CanvasGroup>();
        vx::GameObject* label = s.Create("Message", content);
        toastText = label->Add<vx::Text>();
        // The translator and the Text sit on one object, so a test can read the toast's finished
        // message from toastText.
        gm->toast->SetMessageText(label->Add<TextTranslator>());

        // The inventory manager only publishes its catalogue here; no grid is built.
        inv = s.Create("InventoryManager", game)->Add<InventoryManager>();
        inv->SetEnabled(false);
        for (int i = 0; i < a.skirmers; ++i) {
            Skirmer rec;
            rec.skirmer = &Definitions()[static_cast<size_t>(i)];
            // 5 and 77 differ from the 1 and 20 a first run sets, so a default that was not
            // applied shows up.
            rec.Power_lvl = 5;  // overwritten by the first-run defaults
            rec.Need_points = 77;
            // Only entry 1 gets points, so that a kept value (4) can be told from one set to 0.
            rec.Points = i == 1 ? a.secondSkirmerPoints : 0;
            inv->SkirmersList.push_back(rec);
        }

        vx::GameObject* canvas = s.Create("Canvas");
        settings = s.Create("Settings", canvas)->Add<Settings>();
        settings->btn_on = "btn_on";
        settings->btn_off = "btn_off";
        const char* toggleNames[] = {"Btn_music", "Btn_soundEffects", "Btn_language", "Btn_extra"};
        // Entry 0 is the music toggle, which the music test presses by index. The modulo keeps the
        // name lookup in range; from a fifth toggle on the names would repeat.
        for (int i = 0; i < a.toggles; ++i) {
            vx::GameObject* t = s.Create(toggleNames[i % 4], settings->gameObject());
            // Drawn as on from the start, so a "btn_off" sprite after loading shows that the
            // button was redrawn and not just its flag changed.
            t->Add<vx::Image>()->sprite = "btn_on";
            t->Add<btnSettings>()->btn_name = toggleNames[i % 4];
            settings->settingsBtn.push_back(t);
        }
        bonusShop = s.Create("Shop", canvas)->Add<shop>();
        for (int i = 0; i < a.bonuses; ++i) {
            vx::GameObject* b = s.Create("bonus" + std::to_string(i), bonusShop->gameObject());
            b->Add<btn_bonusShop>();
            bonusShop->btnBonus.push_back(b);
        }

        saver = s.Create("SaveGame", game)->Add<SaveGame>();
        saver->Player = player;
        saver->settings = settings;
        saver->shop = bonusShop;
        // Loading works on the controller's own record; a.record stays as authored, and tests
        // start from it when they make up a stored record.
        saver->sv = a.record;
        inv->upgradeCost_List = a.prices;  // the collection applies the price table to what it loads

        // The sound manager comes after the save controller, as in the game.
        sfx = s.Create("SfxManager", game)->Add<SfxManager>();
        sfx->BackgroundMusic = s.Create("BackgroundMusic", sfx->gameObject())->Add<vx::AudioSource>();
        sfx->BackgroundMusic->clip = "music.ogg";
        sfx->BackgroundMusic->loop = true;

        vx::GameObject* root = s.Create("Panels", canvas);
        // Enough panels for the highest entry the tests ask about, 9. All start inactive, so an
        // active one was opened during the run.
        for (int i = 0; i < 11; ++i) {
            vx::GameObject* p = s.Create("panel" + std::to_string(i), root);
            p->SetActive(false);
            panels.push_back(p);
        }
        vm->panels = panels;
    }

    // entry is the index in panels: 0 is the login screen, 1 the main menu and 9 the top bar.
    bool On(int entry) const { return panels[static_cast<size_t>(entry)]->activeSelf(); }
    // Toggle and Bonus read the live button components, not the controller's record, so they show
    // what loading really applied to the scene. An index past the authored count is out of bounds.
    bool Toggle(int i) const { return settings->settingsBtn[static_cast<size_t>(i)]->Get<btnSettings>()->on; }
    bool Bonus(int i) const { return bonusShop->btnBonus[static_cast<size_t>(i)]->Get<btn_bonusShop>()->get; }
};

// Puts the recording store in place for the length of a test and owns the engine that runs on it.
// No engine exists until Start, so a test can change game.a and the stored text first.
class SaveGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        vx::Application::ClearRequests();
        // {0} takes the key of the kept copy, giving for example "unreadable, kept as
        // Save.unreadable". Fields is shared by the whole process, so TearDown empties it again.
        GameMultiLang::Fields = {{"save_unreadable", "unreadable, kept as {0}"},
                                 {"save_repaired", "repaired, kept as {0}"}};
        // s is a copy of the current services with only the store exchanged; the other services
        // stay as they are.
        vx::Services s = vx::Svc();
        s.store = &store;
        installed = std::make_unique<vx::ScopedServices>(s);
    }
    // The engine goes first, because its scene was built on the installed services; only then are
    // those taken away.
    void TearDown() override {
        engine.reset();
        installed.reset();
        GameMultiLang::Fields.clear();
        vx::Application::ClearRequests();
    }
    // A start of the game: the scene is built and its first frame runs.
    void Start() {
        // Without this reset, make_unique would build the new engine before the assignment
        // destroyed the old one, and two would be alive on one store. A plain reset skips the quit
        // steps, so it also stands for a game that was killed.
        engine.reset();
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) { game.Build(s); });
        // Load applies the stored record; the opening screen and the sound switches are checked
        // only after the frame. A test that must look between the two makes the engine itself.
        engine->Load();
        engine->Frame(coretest::kFrame);
    }
    // The game quits (its quit steps run).
    void Quit() {
        // Shutdown is what runs the quit steps, and with them the last save; the reset alone would
        // drop unsaved progress.
        engine->Shutdown();
        engine.reset();
    }
    int Writes() const {
        int n = 0;
        // rfind from position 0 can match only at the start, so this is a prefix test. The "=" in
        // the prefix keeps writes to keys such as "Save.unreadable" out of the count.
        for (const std::string& w : store.writes) n += w.rfind("batch string Save=", 0) == 0;
        return n;
    }
    // Reads over a default record, so an unreadable text gives default values and no failure.
    // Where absence matters, tests ask HasKey instead.
    save Stored() { return SaveRecordJson::Read(services.store.GetString("Save"), save{}).record; }

    vx::TestServices services;
    vx::RecordingAudio audio;
    // Built from services.store, so it has to be declared after services: members are initialised
    // in the order of declaration.
    RecordingStore store{services.store};
    std::unique_ptr<vx::ScopedServices> installed;
    std::unique_ptr<vx::Engine> engine;
    SaveScene game;
};

TEST_F(SaveGameTest, AFirstStartGivesTheFirstRunValuesAndShowsTheNameScreenOrTheMainMenu) {
    // The same first start with and without a name, since the name alone decides the screen: ""
    // opens entry 0, "Mira" opens entries 1 and 9.
    for (const char* name : {"", "Mira"}) {
        SCOPED_TRACE(std::string("authored name \"") + name + "\"");
        // A record left under the key would be loaded, and the pass would no longer be a first
        // run.
        services.store.DeleteKey("Save");
        game.a.name = name;
        Start();
        for (int i = 0; i < 3; ++i) {
            const Skirmer& s = game.inv->SkirmersList[static_cast<size_t>(i)];
            EXPECT_EQ(s.Power_lvl, 1);
            EXPECT_EQ(s.Need_points, 20);
            EXPECT_EQ(s.Unlocked, i == 0);
        }
        EXPECT_EQ(game.inv->SkirmersList[1].Points, 4) << "authored points are kept";
        EXPECT_EQ(game.player->coins, 12500);
        const bool named = *name != '\0';
        EXPECT_EQ(game.On(0), !named) << "Login";
        EXPECT_EQ(game.On(1), named) << "Main_menu";
        EXPECT_EQ(game.On(9), named) << "the top bar";
        EXPECT_EQ(game.vm->showName, named ? "Main_menu" : "Login");
        // A second frame gives a late write its chance before the key is checked.
        engine->Frame(coretest::kFrame);
        EXPECT_FALSE(services.store.HasKey("Save")) << "nothing changed, nothing is written";
        engine.reset();
    }
}

TEST_F(SaveGameTest, AStoredRecordIsLoadedAndItsSoundSwitchesActFromTheFirstFrame) {
    // The loaded values checked below differ from the authored ones, for example 9 coins against
    // 12500, so a field that was not loaded cannot pass unseen.
    save r = game.a.record;
    r.PlayerName_Data = "Kira";
    r.coins_Data = 9;
    r.gems_Data = 3;
    r.musicOff = true;
    r.soundsEffectOff = true;
    // The order is level, points, needed points, unlocked: the first skirmer is at level 4 with 11
    // of 120 points.
    r.SkirmersList_Data = {{4, 11, 120, true}, {2, 0, 50, true}, {1, 0, 20, false}};
    r.btnSettings_Data = {{false}, {true}};
    r.btnBonusShop_Data = {{true}, {false}};
    services.store.SetString("Save", SaveRecordJson::Write(r));

    // Start would run the first frame at once. Here the test looks after Load alone, where wallet,
    // skirmers and buttons must already be loaded while the sound manager is still untouched.
    engine = std::make_unique<vx::Engine>([this](vx::Scene& s) { game.Build(s); });
    engine->Load();
    EXPECT_EQ(game.player->PlayerName, "Kira");
    EXPECT_EQ(game.player->coins, 9);
    EXPECT_EQ(game.inv->SkirmersList[0].Power_lvl, 4);
    EXPECT_EQ(game.inv->SkirmersList[1].Need_points, 50);
    EXPECT_TRUE(game.inv->SkirmersList[1].Unlocked);
    EXPECT_FALSE(game.Toggle(0));
    EXPECT_EQ(game.settings->settingsBtn[0]->Get<vx::Image>()->sprite, "btn_off") << "updateBtn ran";
    EXPECT_TRUE(game.Bonus(0));
    EXPECT_FALSE(game.sfx->musicOff) << "not before the first frame";

    engine->Frame(coretest::kFrame);
    EXPECT_TRUE(game.sfx->musicOff);
    EXPECT_TRUE(game.sfx->soundsEffectOff);
    EXPECT_TRUE(game.sfx->BackgroundMusic->isPaused())
        << "the sound manager applied them after the controller";
    EXPECT_TRUE(game.On(1));
    EXPECT_TRUE(game.On(9));
    EXPECT_FALSE(game.On(0));
}

// A stored name gets the rule a typed one gets; the store keeps the text as it was until the next
// save, and the change is logged once.
TEST_F(SaveGameTest, AStoredNameIsShownByTheRuleOfATypedName) {
    struct Case {
        const char* what;
        std::string stored, shown;
    };
    // In the first text the NUL is added as a char, since a literal handed to std::string would
    // end there. Dropping bytes 01, 00 and 1B leaves "Kira[31m": only the control characters go,
    // and the printable rest of the escape sequence stays. The long name is 1048576 letters cut to
    // 16. A name with nothing visible left becomes "VexaBox".
    const Case cases[] = {
        {"control characters, NUL and ESC", std::string("Ki\x01r") + '\0' + "a\x1B[31m", "Kira[31m"},
        {"a line break", "Ki\nra", "Kira"},
        {"direction marks and overrides", "\xE2\x80\x8FKi\xE2\x80\xAEra\xEF\xBB\xBF", "Kira"},
        {"too long", std::string(1u << 20, 'K'), std::string(16, 'K')},
        {"only spaces", "   ", "VexaBox"},
        {"only zero-width spaces", "\xE2\x80\x8B\xE2\x80\x8B", "VexaBox"},
        {"emoji", "\xF0\x9F\x98\x80Kira", "Kira"},
        {"a name as it should be", "Kira", "Kira"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case's engine goes before the log is cleared, so nothing it logs at its end is
        // counted here.
        engine.reset();
        services.log.Clear();
        save r = game.a.record;
        r.PlayerName_Data = c.stored;
        const std::string text = SaveRecordJson::Write(r);
        services.store.SetString("Save", text);
        Start();
        EXPECT_EQ(game.player->PlayerName, c.shown);
        EXPECT_TRUE(game.On(1)) << "a player with a name starts at the main menu";
        int lines = 0;
        for (const std::string& e : services.log.Errors())
            lines += e.find("the stored name") != std::string::npos;
        // The line is tied to a change: "Kira" passes the rule untouched and logs nothing, each
        // other case logs one line.
        EXPECT_EQ(lines, c.stored == c.shown ? 0 : 1);
        engine->Frame(coretest::kFrame);
        EXPECT_EQ(services.store.GetString("Save"), text) << "kept as it was until the next save";
        // The changed name is not progress and causes no write by itself; the pause writes the
        // whole record, and with it the name as shown.
        engine->Post(vx::AppEvent{vx::AppEvent::Pause});
        engine->Frame(coretest::kFrame);
        EXPECT_EQ(Stored().PlayerName_Data, c.shown);
    }
    // An empty stored name is no name yet: the name screen.
    engine.reset();
    save r = game.a.record;
    // Different from the three spaces above, which become "VexaBox": an empty text must stay
    // empty, or a player who never typed a name would skip the name screen.
    r.PlayerName_Data = "";
    services.store.SetString("Save", SaveRecordJson::Write(r));
    Start();
    EXPECT_EQ(game.player->PlayerName, "");
    EXPECT_TRUE(game.On(0));
}

TEST_F(SaveGameTest, PausingAndResumingWriteTheRecordEachTime) {
    game.a.name = "Mira";
    Start();
    // Counting begins here, whatever the start itself sent to the store.
    store.writes.clear();
    engine->Post(vx::AppEvent{vx::AppEvent::Pause});
    engine->Frame(coretest::kFrame);
    EXPECT_EQ(Writes(), 1);
    // Nothing changed since the pause, yet the count must reach 2: these events write even an
    // equal record, while a dirty mark with no change behind it writes nothing.
    engine->Post(vx::AppEvent{vx::AppEvent::Resume});
    engine->Frame(coretest::kFrame);
    EXPECT_EQ(Writes(), 2);
    EXPECT_EQ(Stored().PlayerName_Data, "Mira");
}

TEST_F(SaveGameTest, MusicSwitchedOffStaysOffAtTheNextStart) {
    game.a.name = "Mira";
    Start();
    // Stands for a press on the toggle. The switch must reach the sound manager at once, as no
    // frame runs before the check.
    game.settings->get_btn(0);  // Btn_music
    ASSERT_TRUE(game.sfx->musicOff);
    // No frame follows the press, so the write at the end of a frame has no chance; the quit steps
    // have to carry the change into the store.
    Quit();

    Start();
    EXPECT_TRUE(game.sfx->musicOff);
    EXPECT_FALSE(game.Toggle(0));
    EXPECT_TRUE(game.sfx->BackgroundMusic->isPaused());
    EXPECT_FALSE(game.sfx->BackgroundMusic->isPlaying());
}

TEST_F(SaveGameTest, AResetBringsBackTheFirstRunEvenAfterAChangeInTheSameFrame) {
    Start();
    game.player->PlayerName = "Mira";
    game.player->coins = 5;
    game.gm->RefreshGameValue();
    engine->Frame(coretest::kFrame);
    // A record must exist before the reset, otherwise the missing key afterwards would prove
    // nothing.
    ASSERT_EQ(Stored().coins_Data, 5);

    game.player->coins = 6;
    game.gm->RefreshGameValue();  // marked dirty, then the reset in the same frame
    game.gm->ResetGame();
    // Both the dirty mark and the reset are settled in this frame. A save made after the deletion
    // would bring the 6 coins back at the next start. Loads are 2: the start and the reload.
    engine->Frame(coretest::kFrame);
    EXPECT_FALSE(services.store.HasKey("Save")) << "nothing is written between the deletion and the reload";
    EXPECT_EQ(engine->loads(), 2);
    engine->Frame(coretest::kFrame);
    // game now points into the scene the reload built; the frame above was that scene's first,
    // needed before its opening screen is up.
    EXPECT_TRUE(game.On(0)) << "the name screen again";
    EXPECT_EQ(game.player->coins, 12500);
    EXPECT_EQ(game.player->PlayerName, "");
    EXPECT_FALSE(services.store.HasKey("Save"));
}

TEST_F(SaveGameTest, ProgressIsWrittenAtTheEndOfTheFrameThatChangedItAndOnlyThen) {
    game.a.name = "Mira";
    Start();
    store.writes.clear();
    // A mark only asks for a look: as the record equals the last one, the frame writes nothing.
    SaveGame::MarkDirty();  // nothing really changed
    engine->Frame(coretest::kFrame);
    EXPECT_EQ(Writes(), 0);

    game.player->gems = 41;
    game.inv->SkirmersList[2].Unlocked = true;
    SaveGame::MarkDirty();
    SaveGame::MarkDirty();
    engine->Frame(coretest::kFrame);
    EXPECT_EQ(Writes(), 1) << "one write for the frame";
    EXPECT_EQ(Stored().gems_Data, 41);
    EXPECT_TRUE(Stored().SkirmersList_Data[2].Unlocked);

    game.player->gems = 42;  // changed without a mark: waits for the next save
    engine->Frame(coretest::kFrame);
    EXPECT_EQ(Writes(), 1);
}

// Records from before the catalogue, the toggles or the bonus buttons changed length.
TEST_F(SaveGameTest, StoredListsOfAnotherLengthNeitherCrashNorLoseEntries) {
    struct Case {
        const char* name;
        int skirmers, toggles, bonuses;  // in today's game
        std::vector<saveSkirmer> storedSkirmers;
        std::vector<saveBtn> storedToggles, storedBonuses;
    };
    // Level 3 with 9 of 90 points, unlocked: unlike the first-run 1, 20 and locked, so a loaded
    // entry cannot be taken for a fresh one.
    const saveSkirmer owned{3, 9, 90, true};
    // Each case puts the scene out of step with the stored lists. In the first, five skirmers meet
    // two stored entries: 0 and 1 are loaded, 2 to 4 get the first-run values. The third has more
    // buttons than skirmers, so a loop over one list that indexes another by the same number would
    // run out of bounds.
    const Case cases[] = {
        {"the catalogue grew", 5, 2, 2, {owned, owned}, {{false}, {false}}, {{true}, {true}}},
        {"the catalogue shrank",
         1,
         2,
         2,
         {owned, owned, {7, 1, 400, true}},
         {{false}, {false}},
         {{true}, {true}}},
        {"more toggles and bonus buttons than skirmers",
         1,
         4,
         3,
         {owned},
         {{false}, {false}, {false}, {false}},
         {{true}, {true}, {true}}},
        {"fewer toggles and bonus buttons were stored", 3, 4, 3, {owned, owned, owned}, {{false}}, {}},
        {"an empty catalogue", 0, 2, 2, {owned}, {{false}, {false}}, {{true}, {true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.a.skirmers = c.skirmers;
        game.a.toggles = c.toggles;
        game.a.bonuses = c.bonuses;
        save r = game.a.record;
        r.PlayerName_Data = "Mira";
        // The authored value is false, so finding true after the save shows that the switch was
        // loaded and written back, even with an empty catalogue.
        r.musicOff = true;
        r.SkirmersList_Data = c.storedSkirmers;
        r.btnSettings_Data = c.storedToggles;
        r.btnBonusShop_Data = c.storedBonuses;
        services.store.SetString("Save", SaveRecordJson::Write(r));
        Start();

        for (int i = 0; i < c.skirmers; ++i) {
            const Skirmer& s = game.inv->SkirmersList[static_cast<size_t>(i)];
            if (static_cast<size_t>(i) < c.storedSkirmers.size()) {
                EXPECT_EQ(s.Power_lvl, c.storedSkirmers[static_cast<size_t>(i)].Power_lvl) << i;
            } else {
                EXPECT_EQ(s.Power_lvl, 1) << i;
                EXPECT_EQ(s.Need_points, 20) << i;
                EXPECT_FALSE(s.Unlocked) << i;
            }
        }
        // All stored toggles are off and the authored state is on, so a toggle that is on had no
        // stored entry.
        for (int i = 0; i < c.toggles; ++i)
            EXPECT_EQ(game.Toggle(i), static_cast<size_t>(i) < c.storedToggles.size() ? false : true) << i;
        // The reverse for bonus buttons: all stored ones are true, so a button without an entry
        // must be false.
        for (int i = 0; i < c.bonuses; ++i)
            EXPECT_EQ(game.Bonus(i), static_cast<size_t>(i) < c.storedBonuses.size()) << i;

        game.saver->SaveGameData();
        const save written = Stored();
        EXPECT_TRUE(written.musicOff) << "the sound switches are saved whatever the lengths";
        // The saved list has the longer of the two lengths: 5 now and 2 stored give 5, 1 now and 3
        // stored give 3. Writing only today's length would lose the player's entries for skirmers
        // no longer in the catalogue.
        ASSERT_EQ(written.SkirmersList_Data.size(), std::max<size_t>(c.skirmers, c.storedSkirmers.size()));
        // Runs only where more was stored than the game has now. With one skirmer and three stored
        // entries it compares 1 and 2, which must come back unchanged.
        for (size_t i = static_cast<size_t>(c.skirmers); i < c.storedSkirmers.size(); ++i)
            EXPECT_EQ(written.SkirmersList_Data[i], c.storedSkirmers[i]) << "kept beyond the catalogue " << i;
        ASSERT_EQ(written.btnSettings_Data.size(), std::max<size_t>(c.toggles, c.storedToggles.size()));
        ASSERT_EQ(written.btnBonusShop_Data.size(), std::max<size_t>(c.bonuses, c.storedBonuses.size()));
        for (int i = 0; i < c.bonuses; ++i)
            EXPECT_EQ(written.btnBonusShop_Data[static_cast<size_t>(i)].on, game.Bonus(i)) << i;
        engine.reset();
    }
}

TEST_F(SaveGameTest, AnUnreadableRecordIsKeptAsideOnceAndThePlayerIsToldWhere) {
    // Counts over the whole log, which this test never clears, so the number grows with each
    // start.
    auto unreadableLines = [this] {
        int n = 0;
        for (const std::string& e : services.log.Errors()) n += e.find("not readable") != std::string::npos;
        return n;
    };
    // Ends inside a string, so it is not JSON at all. The "[]" further down is valid JSON but no
    // object, and is treated the same way.
    const std::string broken = "{\"PlayerName_Data\":\"Mi";
    services.store.SetString("Save", broken);
    Start();
    EXPECT_EQ(services.store.GetString("Save.unreadable"), broken);
    EXPECT_TRUE(game.On(0)) << "the first-run path";
    EXPECT_EQ(game.inv->SkirmersList[0].Power_lvl, 1);
    EXPECT_EQ(game.player->coins, 12500) << "the first run's wallet";
    EXPECT_EQ(unreadableLines(), 1);
    EXPECT_EQ(game.toastText->text, "unreadable, kept as Save.unreadable");
    // Emptied by hand, so that a message shown again in the next frame would be seen.
    game.toastText->text.clear();
    engine->Frame(coretest::kFrame);
    EXPECT_EQ(game.toastText->text, "") << "told once";

    // Killed before anything was written (the quit steps would have written a record): the next start
    // finds the same text and keeps no second copy; a different unreadable value goes under the next
    // key, an int among them (the store holds it as the int it is).
    engine.reset();
    services.store.SetString("Save", broken);
    Start();
    EXPECT_FALSE(services.store.HasKey("Save.unreadable.2"));
    EXPECT_EQ(game.toastText->text, "unreadable, kept as Save.unreadable");
    engine.reset();
    services.store.SetString("Save", "[]");
    Start();
    EXPECT_EQ(services.store.GetString("Save.unreadable"), broken);
    EXPECT_EQ(services.store.GetString("Save.unreadable.2"), "[]");
    engine.reset();
    services.store.SetInt("Save", 250);
    Start();
    EXPECT_EQ(services.store.GetInt("Save.unreadable.3"), 250);
    EXPECT_EQ(game.toastText->text, "unreadable, kept as Save.unreadable.3");
    // Four starts met an unreadable value and each logged a line, the repeated text included,
    // though only three copies were kept.
    EXPECT_EQ(unreadableLines(), 4);

    // Saving must still work after all this: the record's text replaces the int 250 under the same
    // key.
    game.player->PlayerName = "Mira";
    game.gm->RefreshGameValue();
    engine->Frame(coretest::kFrame);
    EXPECT_EQ(Stored().PlayerName_Data, "Mira");
}

// Numbers out of their ranges are held to them and shown so, and the record as it was stored is kept
// before anything writes over it: no amount a player had is ever replaced by 0 and lost.
TEST_F(SaveGameTest, ARecordReadWithRepairsIsKeptAsItWasAndShownWithinTheRanges) {
    // Coins of 3000000000 are held at 2147483647 and gems of -5 at 0. Level 12 becomes 9, level 0
    // becomes 1, and the negative points and need become 0.
    const std::string stored =
        "{\"PlayerName_Data\":\"Kira\",\"coins_Data\":3000000000,\"gems_Data\":-5,\"login_num\":1,"
        "\"musicOff\":false,\"soundsEffectOff\":false,\"SkirmersList_Data\":[{\"Power_lvl\":12,\"Points\":"
        "-2147483648,\"Need_points\":-7,\"Unlocked\":true},{\"Power_lvl\":0,\"Points\":5,\"Need_points\":20,"
        "\"Unlocked\":true},{\"Power_lvl\":1,\"Points\":0,\"Need_points\":20,\"Unlocked\":false}],"
        "\"btnSettings_Data\":[{\"on\":true},{\"on\":true}],\"btnBonusShop_Data\":[{\"on\":false},{\"on\":"
        "false}]}";
    services.store.SetString("Save", stored);
    Start();
    EXPECT_EQ(game.player->coins, 2147483647);
    EXPECT_EQ(game.player->gems, 0);
    const Skirmer& first = game.inv->SkirmersList[0];
    EXPECT_EQ(first.Power_lvl, 9);
    EXPECT_EQ(first.Points, 0);
    EXPECT_EQ(first.Need_points, 0) << "no price table here: the stored need, held to 0";
    EXPECT_EQ(game.inv->SkirmersList[1].Power_lvl, 1);
    // This record could be read, so its copy goes under "Save.original"; "Save.unreadable" is for
    // values that gave no record.
    EXPECT_EQ(services.store.GetString("Save.original"), stored);
    EXPECT_EQ(game.toastText->text, "repaired, kept as Save.original");

    game.saver->SaveGameData();
    EXPECT_EQ(Stored().coins_Data, 2147483647);
    EXPECT_EQ(Stored().SkirmersList_Data[0].Power_lvl, 9);
    EXPECT_EQ(services.store.GetString("Save.original"), stored) << "the repaired write leaves it";

    // The repaired record reads as it stands: nothing more is kept, nothing is said.
    engine.reset();
    // The old Text went with its engine. Clearing the pointer makes sure the text read next comes
    // from the new scene's toast.
    game.toastText = nullptr;
    Start();
    EXPECT_EQ(game.toastText->text, "");
    EXPECT_FALSE(services.store.HasKey("Save.original.2"));

    // A field that cannot be read at all starts as on a first run: the authored wallet, never 0.
    engine.reset();
    // One field is mistyped and the rest but the name are missing. Coins and gems fall back to the
    // authored 12500 and 340, while the name is still taken. The text differs from the first copy,
    // so it goes under the next key.
    services.store.SetString("Save", "{\"PlayerName_Data\":\"Kira\",\"coins_Data\":\"lots\"}");
    Start();
    EXPECT_EQ(game.player->coins, 12500);
    EXPECT_EQ(game.player->gems, 340);
    EXPECT_EQ(game.player->PlayerName, "Kira");
    EXPECT_EQ(game.toastText->text, "repaired, kept as Save.original.2");
}

TEST_F(SaveGameTest, NeededPointsComeFromThePriceTableRowOfTheLevel) {
    // The row index is the level: row 3 asks for 30 points, row 9 for 90.
    for (int level = 0; level <= 9; ++level)
        game.a.prices.push_back({.price = 100 * level, .needPoints = 10 * level});
    save r = game.a.record;
    r.PlayerName_Data = "Kira";
    // The needs 999 and 7 contradict the table and must give way to 30 and 90; the third already
    // agrees with row 2.
    r.SkirmersList_Data = {{3, 5, 999, true}, {9, 0, 7, true}, {2, 0, 20, false}};
    services.store.SetString("Save", SaveRecordJson::Write(r));
    Start();
    EXPECT_EQ(game.inv->SkirmersList[0].Need_points, 30);
    EXPECT_EQ(game.inv->SkirmersList[1].Need_points, 90);
    EXPECT_EQ(game.inv->SkirmersList[2].Need_points, 20);
    EXPECT_EQ(game.inv->SkirmersList[0].Points, 5);
    EXPECT_FALSE(services.store.HasKey("Save.original")) << "a need the table gives is no repair";

    // A table without the level's row keeps the stored need.
    engine.reset();
    // Rows 0 to 2 remain, so level 3 has no row and keeps 999, while level 2 still gets 20 from
    // the table. The next Build hands the shorter table over.
    game.a.prices.resize(3);
    // Put back so that this start reads the need of 999 again, whatever the run before left in the
    // store.
    services.store.SetString("Save", SaveRecordJson::Write(r));
    Start();
    EXPECT_EQ(game.inv->SkirmersList[0].Need_points, 999);
    EXPECT_EQ(game.inv->SkirmersList[2].Need_points, 20);
}

// A store file another program edited can hold any SQLite value under "Save": each is kept aside with
// its bytes as they were, and the game starts as on a first run.
TEST_F(SaveGameTest, AStoredValueOfAnotherTypeIsKeptAsideWithItsBytes) {
    struct Case {
        const char* name;
        const char* sql;   // the value as SQL
        const char* hex;   // its bytes as kept, hex
        const char* type;  // its type as kept
    };
    // The integer fits 32 bits and stays an integer; hex() shows its digits, 250 as 323530. The
    // larger integer and the real are kept as text. The blob has a zero byte in the middle and one
    // that is not UTF-8, so a copy that stopped at the zero or repaired the text would not match.
    const Case cases[] = {
        {"an integer", "250", "323530", "integer"},
        {"an integer beyond 32 bits", "-8589934592", "2D38353839393334353932", "text"},
        {"a blob", "X'7B00FF2263'", "7B00FF2263", "text"},
        {"a real", "2.5", "322E35", "text"},
        {"a null", "NULL", "", "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared first and so destroyed last: both connections to the file are closed before the
        // directory goes.
        vx::test::TempDir dir;
        vx::CaptureLog log;
        std::unique_ptr<vx::SqliteStore> file = vx::SqliteStore::Open(dir / "store.sqlite", log);
        // A second connection to the same file. The store has to be opened first, since the insert
        // expects the table kv to exist.
        vx::test::RawDb raw(dir / "store.sqlite");
        raw.Exec(std::string("INSERT INTO kv VALUES('Save', ") + c.sql + ")");
        vx::Services s = vx::Svc();
        s.store = file.get();
        // Lies over the fixture's services for this pass only, so the game reads and writes the
        // file, not the recording store.
        vx::ScopedServices onFile(s);
        Start();
        EXPECT_TRUE(game.On(0)) << "the first-run path";
        EXPECT_EQ(game.toastText->text, "unreadable, kept as Save.unreadable");
        game.player->PlayerName = "Mira";
        game.saver->SaveGameData();
        // SaveGameData can return before the file is written. The raw queries see only the file,
        // so the pass waits and stops here if writes are still open.
        ASSERT_TRUE(file->WaitSettled(10'000));
        ASSERT_EQ(file->WaitingWrites(), 0u) << "the record reached the file";
        EXPECT_EQ(raw.Text("SELECT hex(value) FROM kv WHERE key = 'Save.unreadable'"), c.hex);
        EXPECT_EQ(raw.Text("SELECT typeof(value) FROM kv WHERE key = 'Save.unreadable'"), c.type);
        EXPECT_NE(raw.Text("SELECT value FROM kv WHERE key = 'Save'").find("Mira"), std::string::npos);
        // The scene runs on file, which goes at the end of the pass, so the engine has to be gone
        // before that.
        engine.reset();
    }
}

}  // namespace
