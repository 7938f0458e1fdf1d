/*
 * Drives two language selectors, each in a small scene with a dropdown, and checks what a choice
 * writes to the store and when the scene is rebuilt. Both store the index and the code in one
 * batch and ask for a reload, which the next frame carries out; LangDropDown adds the player's
 * progress to that batch, StyledLangDropDown leaves it out. The shared fixture runs a first frame
 * and then empties the recorded writes and the log, so the checks see what the test itself caused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/LangDropDown.h"
#include "core/Player.h"
#include "core/SaveGame.h"
#include "core/StyledLangDropDown.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/InputField.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using coretest::RecordingStore;

// A language selector in a scene of its own, beside a save controller with a wallet.
template <class Selector>
class SelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        vx::Application::ClearRequests();
        withRecorder = vx::Svc();
        withRecorder.store = &store;
        installed = std::make_unique<vx::ScopedServices>(withRecorder);
    }
    // The engine goes first, so the scene is torn down while the recording store is still
    // installed.
    void TearDown() override {
        engine.reset();
        installed.reset();
        vx::Application::ClearRequests();
    }
    // May be called more than once in a test. Each call makes a new engine, whose load count
    // starts again at 1.
    void Load(std::vector<std::string> langs = {"en", "ru"}, bool withSaver = true) {
        engine.reset();
        engine = std::make_unique<vx::Engine>([this, langs, withSaver](vx::Scene& s) {
            if (withSaver) {
                vx::GameObject* game = s.Create("Game");
                player = s.Create("Player", game)->Add<Player>();
                player->PlayerName = "Mira";
                player->coins = 70;
                saver = s.Create("SaveGame", game)->Add<SaveGame>();
                saver->Player = player;
            }
            vx::GameObject* obj = s.Create("LanguageDropdown");
            dropdown = obj->Add<vx::Dropdown>();
            dropdown->options = {"English", "Русский"};
            selector = obj->Add<Selector>();
            selector->myLangs = langs;
        });
        engine->Load();
        engine->Frame(coretest::kFrame);
        store.writes.clear();
        services.log.Clear();
    }

    vx::TestServices services;
    RecordingStore store{services.store};
    vx::Services withRecorder;
    std::unique_ptr<vx::ScopedServices> installed;
    std::unique_ptr<vx::Engine> engine;
    vx::Dropdown* dropdown = nullptr;
    Selector* selector = nullptr;
    Player* player = nullptr;
    SaveGame* saver = nullptr;

    // Searches the whole line and not just its start, because in a language change Save= comes
    // after the index and the code.
    int SaveWrites() const {
        int n = 0;
        for (const std::string& w : store.writes) n += w.find("Save=") != std::string::npos;
        return n;
    }
};

using LangDropDownTest = SelectorTest<LangDropDown>;
using StyledLangDropDownTest = SelectorTest<StyledLangDropDown>;

TEST_F(LangDropDownTest, ShowsTheStoredChoiceWithoutActingOnIt) {
    struct Case {
        bool stored;
        int index;
        int shown;
    };
    // With two options the valid indexes are 0 and 1: a stored 7 shows 1, a stored -3 shows 0, and
    // no stored index shows 0.
    const Case cases[] = {{false, 0, 0}, {true, 0, 0}, {true, 1, 1}, {true, 7, 1}, {true, -3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored index " + (c.stored ? std::to_string(c.index) : std::string("none")));
        services.store.DeleteKey("_language_index");
        if (c.stored) services.store.SetInt("_language_index", c.index);
        Load();
        EXPECT_EQ(dropdown->value(), c.shown);
        EXPECT_EQ(engine->loads(), 1);
        EXPECT_TRUE(store.writes.empty());
        EXPECT_EQ(dropdown->onValueChanged.listenerCount(), 1u);
    }
}

// The code, the index and the progress go into the store in one transaction, so a kill can never
// leave them disagreeing.
TEST_F(LangDropDownTest, ChoosingRussianStoresTheLanguageAndTheProgressTogetherAndReloads) {
    services.store.SetString("langReference", "zarubej");
    Load();
    // Changed without telling the save controller, so finding 71 in the batch proves that the
    // record is taken from the player at the moment of the choice and is not an older copy.
    player->coins = 71;
    dropdown->SetValue(1);
    EXPECT_EQ(selector->index, 1);
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes[0].rfind("batch int _language_index=1; string _language=ru; string Save={", 0), 0u)
        << store.writes[0];
    EXPECT_NE(store.writes[0].find("\"coins_Data\":71"), std::string::npos) << store.writes[0];
    EXPECT_TRUE(services.log.Contains("language changed to ru"));
    // The reload is a request that waits for the next frame, so the selector still exists while
    // its own handler runs.
    EXPECT_EQ(engine->loads(), 1);
    engine->Frame(coretest::kFrame);
    EXPECT_EQ(engine->loads(), 2);
    EXPECT_EQ(services.store.GetString("langReference"), "zarubej");
    EXPECT_EQ(dropdown->value(), 1);  // the rebuilt selector shows the new choice
}

// The dropdown shows two options but myLangs has one code, so index 1 has nothing to store;
// neither a write nor a reload may follow.
TEST_F(LangDropDownTest, AnOptionWithoutALanguageCodeIsLoggedAndIgnored) {
    Load({"en"});
    dropdown->SetValue(1);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_FALSE(vx::Application::reloadRequested());
    EXPECT_EQ(services.log.Errors().size(), 1u);
}

TEST_F(LangDropDownTest, ApplyWritesTheRecordAndReloadsWithOrWithoutASaveController) {
    Load();
    selector->ApplyLanguageChanges();
    EXPECT_EQ(SaveWrites(), 1);
    engine->Frame(coretest::kFrame);
    EXPECT_EQ(engine->loads(), 2);

    Load({"en", "ru"}, false);
    selector->ApplyLanguageChanges();
    EXPECT_TRUE(store.writes.empty());
    engine->Frame(coretest::kFrame);
    EXPECT_EQ(engine->loads(), 2);
}

// The scene does hold a save controller here, so the missing Save= entry comes from how this
// selector works and not from the lack of a controller.
TEST_F(StyledLangDropDownTest, ChoosingALanguageStoresItAndReloadsWithoutSaving) {
    Load();
    dropdown->SetValue(1);
    EXPECT_EQ(store.writes, (std::vector<std::string>{"batch int _language_index=1; string _language=ru"}));
    EXPECT_TRUE(services.log.Contains("language changed to ru"));
    engine->Frame(coretest::kFrame);
    EXPECT_EQ(engine->loads(), 2);
    EXPECT_EQ(SaveWrites(), 0);
}

}  // namespace
