// The name screen: the focused field, the agreement box and Done, and what a typed name may hold.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameManager.h"
#include "core/Player.h"
#include "core/SaveGame.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shell/EmptyTextHint.h"
#include "shell/Login.h"
#include "tests/shell/UiTestSupport.h"

namespace {

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) {
            vx::GameObject* game = s.Create("Game");
            player = s.Create("Player", game)->Add<Player>();
            gm = s.Create("GameManager", game)->Add<GameManager>();
            gm->player = player;
            saver = s.Create("SaveGame", game)->Add<SaveGame>();
            saver->Player = player;
            vx::GameObject* canvas = s.Create("Canvas");
            topName = s.Create("PlayerName_text", canvas)->Add<vx::Text>();
            gm->PlayerName_text = topName;
            nameHint = s.Create("hint", canvas);
            auto* hint = canvas->Add<EmptyTextHint>();
            hint->watched = topName;
            hint->hint = nameHint;

            vx::GameObject* fieldObj = s.Create("inputField", canvas);
            field = fieldObj->Add<vx::InputField>();
            field->textComponent = s.Create("text", fieldObj)->Add<vx::Text>();
            checkmark = s.Create("checkmark", canvas);
            checkmark->SetActive(false);
            vx::GameObject* doneObj = s.Create("btn_done", canvas);
            doneImage = doneObj->Add<vx::Image>();
            doneImage->sprite = "btn_grey";
            done = doneObj->Add<vx::Button>();
            done->interactable = false;
            login = fieldObj->Add<Login>();
            login->sv = saver;
            login->checkmark = checkmark;
            login->SetDoneButton(done, {"btn_grey", "btn_green"});
        });
        engine->Load();
        engine->Frame(uitest::kFrame);
    }
    void Type(const std::string& text) {
        engine->Post(vx::TextEvent{text});
        engine->Frame(uitest::kFrame);
    }

    uitest::ShellServices shell;
    std::unique_ptr<vx::Engine> engine;
    Player* player = nullptr;
    GameManager* gm = nullptr;
    SaveGame* saver = nullptr;
    vx::Text* topName = nullptr;
    vx::GameObject* nameHint = nullptr;
    vx::InputField* field = nullptr;
    vx::GameObject* checkmark = nullptr;
    vx::Image* doneImage = nullptr;
    vx::Button* done = nullptr;
    Login* login = nullptr;
};

TEST_F(LoginTest, TheFieldHasTheFocusAtOnceAndTheBoxCouplesTheDoneButton) {
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(vx::InputField::Focused(), field);
    Type("Mira");
    EXPECT_EQ(field->text(), "Mira");

    login->IRead();
    EXPECT_TRUE(checkmark->activeSelf());
    EXPECT_TRUE(done->interactable);
    EXPECT_EQ(doneImage->sprite, "btn_green");
    login->IRead();
    EXPECT_FALSE(checkmark->activeSelf());
    EXPECT_FALSE(done->interactable);
    EXPECT_EQ(doneImage->sprite, "btn_grey");
}

// Done with what was typed: the wallet record and the top bar get the name exactly as typed, tags
// included (the top bar never reads them as markup); a field with nothing visible becomes "VexaBox".
TEST_F(LoginTest, DoneKeepsTheNameAsTypedAndABlankOneBecomesVexaBox) {
    struct Case {
        std::string typed, name;
    };
    const Case cases[] = {
        {"", "VexaBox"},
        {" ", "VexaBox"},
        {"\xE2\x80\x8B\xE2\x80\x8B", "VexaBox"},
        {"<size=9>B</size>", "<size=9>B</size>"},
        {"Кира", "Кира"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        field->SetText(c.typed);
        saver->sv.login_num = 0;
        login->Click_btnDone();
        EXPECT_EQ(player->PlayerName, c.name);
        EXPECT_EQ(field->text(), c.name);
        EXPECT_EQ(topName->text, c.name);
        EXPECT_FALSE(topName->richText);
        EXPECT_EQ(saver->sv.login_num, 1);
    }
}

// The top bar's hint stands in for the name only while there is none: the frame Done gives a name
// already shows the name alone.
TEST_F(LoginTest, TheNameHintGoesTheFrameANameIsGiven) {
    EXPECT_TRUE(topName->text.empty());
    EXPECT_TRUE(nameHint->activeSelf());
    Type("Mira");
    login->IRead();
    login->Click_btnDone();
    engine->Frame(uitest::kFrame);
    EXPECT_EQ(topName->text, "Mira");
    EXPECT_FALSE(nameHint->activeSelf());
}

// What the rule leaves out goes from the field as it is typed (core/PlayerNameRule.h has the whole
// table); a character the fonts cannot draw shows the hint in place of the rule until the screen closes.
TEST_F(LoginTest, TypingKeepsTheFieldToTheNameRuleAndSaysWhatCannotBeShown) {
    vx::GameObject* rule = engine->scene().Create("rule");
    vx::GameObject* undrawable = engine->scene().Create("undrawable");
    undrawable->SetActive(false);  // as the screen opens
    login->ruleHint = rule;
    login->undrawableHint = undrawable;
    const std::string flag = "\xF0\x9F\x87\xBA\xF0\x9F\x87\xA6";
    Type("ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(field->text(), "ABCDEFGHIJKLMNOP");
    field->SetText("");
    Type(std::string("Bo\x07") + "b\xE2\x80\xAE\xE2\x80\x8E");
    EXPECT_EQ(field->text(), "Bob");
    EXPECT_TRUE(rule->activeSelf());
    EXPECT_FALSE(undrawable->activeSelf()) << "invisible characters go without a word";
    Type(flag + "!");
    EXPECT_EQ(field->text(), "Bob!");
    EXPECT_FALSE(rule->activeSelf());
    EXPECT_TRUE(undrawable->activeSelf());
    login->Click_btnDone();
    EXPECT_EQ(player->PlayerName, "Bob!");
}

// Each opening starts from the name the player has: a rename left without Done is forgotten, Done
// alone keeps the name, and the screen shows the rename's own texts once there is a name.
TEST(LoginReopened, TheFieldStartsFromTheCurrentNameAndARenameHasItsOwnTexts) {
    uitest::ShellServices shell;
    vx::InputField* field = nullptr;
    Player* player = nullptr;
    vx::GameObject* screen = nullptr;
    vx::GameObject *welcome = nullptr, *rename = nullptr;
    Login* login = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        player = s.Create("Player")->Add<Player>();
        s.Create("GameManager")->Add<GameManager>()->player = player;
        welcome = s.Create("welcome");
        rename = s.Create("rename");
        screen = s.Create("Login");
        field = screen->Add<vx::InputField>();
        login = screen->Add<Login>();
        login->firstRunTexts = {welcome};
        login->renameTexts = {rename};
    });
    engine.Load();
    engine.Frame(uitest::kFrame);
    auto reopen = [&] {
        screen->SetActive(false);
        engine.Frame(uitest::kFrame);
        screen->SetActive(true);
        engine.Frame(uitest::kFrame);
    };
    // A first run: empty, with the welcome.
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(welcome->activeSelf());
    EXPECT_FALSE(rename->activeSelf());
    engine.Post(vx::TextEvent{"Mira"});
    engine.Frame(uitest::kFrame);
    login->Click_btnDone();
    ASSERT_EQ(player->PlayerName, "Mira");

    reopen();
    EXPECT_EQ(field->text(), "Mira");
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(welcome->activeSelf());
    EXPECT_TRUE(rename->activeSelf());
    // Typed over, then left with Back (the screen closes without Done): forgotten.
    field->SetText("Zed");
    reopen();
    EXPECT_EQ(field->text(), "Mira");
    login->Click_btnDone();
    EXPECT_EQ(player->PlayerName, "Mira");
}

}  // namespace
