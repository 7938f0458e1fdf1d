/*
 * Drives the panel navigator through small engine scenes and checks what a player would see and
 * hear: the panels switched on, the name and panel the navigator has recorded, and the button
 * sounds played. Each test first creates the test services, which catch log messages, opened links
 * and sounds, then builds its scene in the engine's set-up callback and calls Load before using
 * it. The panel tests call the navigator directly, the sub-panel tests switch holder objects, and
 * the back-key tests post key events and run frames to have them handled.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "shell/ViewManager.h"
#include "shell/ViewSetter.h"
#include "shell/WindowAnimation.h"
#include "tests/shell/UiTestSupport.h"

namespace {

using uitest::kFrame;
using enum PanelEntry;
using Entries = std::set<PanelEntry>;

// "<back>" and "<home>" press those buttons; any other text is passed to show_panel.
void Perform(ViewManager& vm, const std::vector<std::string>& steps) {
    // The steps run back to back with no frame between them, so each call has to finish its
    // switching before it returns.
    for (const std::string& step : steps) {
        if (step == "<back>")
            vm.BtnGoBack();
        else if (step == "<home>")
            vm.BtnGoHome();
        else
            vm.show_panel(step);
    }
}

// Each row gets a fresh scene on the main menu, so no row depends on the one before. The expected
// panels are the result of `setup` and `act` together, while the expected sound belongs to `act`
// alone.
TEST(PanelNavigation, BackAndHomeFollowThePanelTable) {
    // The name and the recorded panel are separate expectations because they can differ: after
    // "Shop" and "BoxOpen" the name is "BoxOpen" while the record still points to Shop.
    struct Case {
        const char* label;
        std::vector<std::string> setup;
        std::vector<std::string> act;
        Entries on;  // entries switched on afterwards
        const char* showName;
        PanelEntry recorded;  // entry of panelShowAtMoment
        const char* sound;    // "back", "home" or "" (none)
    };
    // Showing a panel leaves the earlier ones on. Inventory followed by Skirmer_infoPanel
    // therefore has three entries on, and Back switches off the info panel and returns to
    // Inventory. Back on the main menu switches the menu itself off, whereas Home there keeps it
    // on. Bonuses stays on after either button, although Settings goes off.
    const std::vector<Case> cases = {
        {"shop over the main menu", {}, {"Shop"}, {MainMenu, Shop}, "Shop", Shop, ""},
        {"back from the shop", {"Shop"}, {"<back>"}, {MainMenu}, "Main_menu", MainMenu, "back"},
        {"back from the skirmer info",
         {"Inventory", "Skirmer_infoPanel"},
         {"<back>"},
         {MainMenu, Inventory},
         "Inventory",
         Inventory,
         "back"},
        {"back on the main menu", {}, {"<back>"}, {}, "Main_menu", MainMenu, "back"},
        {"back on the login panel", {"Login"}, {"<back>"}, {MainMenu}, "Login", Login, "back"},
        {"back after the box opening", {"Shop", "BoxOpen"}, {"<back>"}, {MainMenu}, "BoxOpen", Shop, "back"},
        {"back from the bonuses",
         {"Settings", "Bonuses"},
         {"<back>"},
         {MainMenu, Bonuses},
         "Main_menu",
         MainMenu,
         "back"},
        {"home from the bonuses",
         {"Settings", "Bonuses"},
         {"<home>"},
         {MainMenu, Bonuses},
         "Main_menu",
         MainMenu,
         "home"},
        {"home from the skirmer info",
         {"Inventory", "Skirmer_infoPanel"},
         {"<home>"},
         {MainMenu, Inventory},
         "Main_menu",
         MainMenu,
         "home"},
        {"home on the main menu", {}, {"<home>"}, {MainMenu}, "Main_menu", MainMenu, "home"},
        {"a name outside the table", {"Shop"}, {"Nowhere"}, {MainMenu, Shop}, "Nowhere", Shop, ""},
        {"names are case-sensitive", {}, {"shop"}, {MainMenu}, "shop", MainMenu, ""},
        {"back after an unknown name", {"Shop", "Nowhere"}, {"<back>"}, {MainMenu}, "Nowhere", Shop, "back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        uitest::ShellServices env;
        uitest::Shell shell;
        vx::Engine engine([&](vx::Scene& s) { shell.Build(s); });
        engine.Load();
        engine.Frame(kFrame);
        Perform(*shell.vm, c.setup);
        // Drops whatever the setup played, so that the counts below measure `act`.
        env.audio.Clear();

        Perform(*shell.vm, c.act);
        EXPECT_EQ(shell.On(), c.on);
        EXPECT_EQ(shell.vm->showName, c.showName);
        EXPECT_EQ(shell.Recorded(), c.recorded);
        // Both slots are counted in each row, so a button that plays the other button's sound, or
        // plays its own twice, fails too.
        EXPECT_EQ(env.audio.PlayCount("ButtonGoBack"), std::string(c.sound) == "back" ? 1 : 0);
        EXPECT_EQ(env.audio.PlayCount("ToastSound"), std::string(c.sound) == "home" ? 1 : 0);
        EXPECT_TRUE(env.services.log.Errors().empty());
    }
}

// Only Login and Main_menu are given: the navigator names the short list and every empty entry of its
// table once, when it wakes, and then navigates around them without reading past the list.
TEST(PanelNavigation, AShortOrHolePanelListIsNamedOnceAndNeverReadOutOfRange) {
    uitest::ShellServices env;
    uitest::Shell shell;
    vx::Engine engine([&](vx::Scene& s) {
        shell.Build(s);
        // Index(Shop) + 1 is 3, so the navigator's list ends with Shop, and that entry is then
        // emptied. shell.panels is a separate list that keeps its eleven objects, so On() and
        // Recorded() still work.
        shell.vm->panels.resize(Index(Shop) + 1);
        shell.vm->panels[Index(Shop)] = nullptr;
    });
    engine.Load();
    engine.Frame(kFrame);
    const std::vector<std::string> named = env.services.log.Errors();
    // One message for the length plus one for each of the entries 2, 3, 4, 7 and 10. The other
    // empty entries, 5, 6, 8 and 9, bring no message. ASSERT ends the test on a mismatch, because
    // named[0] must exist below.
    ASSERT_EQ(named.size(), 6u);
    EXPECT_NE(named[0].find("panels has 3 entries, not 11"), std::string::npos) << named[0];
    for (const char* entry : {"entry 2 (Shop)", "entry 3 (Inventory)", "entry 4 (Skirmer_infoPanel)",
                              "entry 7 (Settings)", "entry 10 (Bonuses)"})
        EXPECT_TRUE(env.services.log.Contains(entry)) << entry;
    // Waking has brought the list back to full length, which keeps an index taken from the table
    // in range; the added entries stay empty.
    EXPECT_EQ(shell.vm->panels.size(), kPanelEntryCount);

    env.services.log.Clear();
    // Settings is in the table but has no object here. The name is taken and the record becomes
    // null, unlike a name outside the table, which leaves the record as it was.
    shell.vm->show_panel("Settings");
    EXPECT_EQ(shell.vm->showName, "Settings");
    EXPECT_EQ(shell.vm->panelShowAtMoment, nullptr);
    EXPECT_EQ(shell.On(), Entries{MainMenu});

    shell.vm->BtnGoBack();  // nothing recorded to hide; Back still leads to the main menu
    EXPECT_EQ(shell.vm->showName, "Main_menu");
    EXPECT_EQ(shell.Recorded(), MainMenu);
    EXPECT_EQ(env.audio.PlayCount("ButtonGoBack"), 1);

    // Two empty entries in a row and then Home must lead back to the main menu without repeating
    // the messages from waking.
    shell.vm->show_panel("Shop");
    EXPECT_EQ(shell.vm->panelShowAtMoment, nullptr);
    shell.vm->show_panel("Bonuses");
    shell.vm->BtnGoHome();
    EXPECT_EQ(shell.Recorded(), MainMenu);
    // The streamed front() is evaluated only when the check fails, which is when the list has a
    // first element.
    EXPECT_TRUE(env.services.log.Errors().empty()) << env.services.log.Errors().front();

    shell.vm->onOpenPanel(nullptr);  // a caller's missing argument is still reported at the call
    shell.vm->onClosePanel(nullptr);
    EXPECT_EQ(env.services.log.Errors().size(), 2u);
}

// Here the inventory ends up on and the main menu off, yet the main menu remains the recorded
// panel, because these two calls change the object they are given and not the navigator's own
// state.
TEST(PanelNavigation, OpenAndCloseSwitchAPanelWithoutRecordingIt) {
    uitest::ShellServices env;
    uitest::Shell shell;
    vx::Engine engine([&](vx::Scene& s) { shell.Build(s); });
    engine.Load();
    shell.vm->onOpenPanel(shell.Panel(Inventory));
    shell.vm->onClosePanel(shell.Panel(MainMenu));
    EXPECT_EQ(shell.On(), Entries{Inventory});
    EXPECT_EQ(shell.vm->showName, "Main_menu");
    EXPECT_EQ(shell.Recorded(), MainMenu);
}

TEST(PanelNavigation, OpenUrlHandsTheLinkToTheOpener) {
    uitest::ShellServices env;
    uitest::Shell shell;
    vx::Engine engine([&](vx::Scene& s) { shell.Build(s); });
    engine.Load();
    shell.vm->open_url("https://example.org/vexabox");
    EXPECT_EQ(env.services.urls.opened(), std::vector<std::string>{"https://example.org/vexabox"});

    // The current services are copied with only the opener taken out, so the log still catches the
    // message and the count of opened links shows that the second one went nowhere.
    vx::Services none = vx::Svc();
    none.urls = nullptr;
    vx::ScopedServices without(none);
    shell.vm->open_url("https://example.org/again");
    EXPECT_EQ(env.services.urls.opened().size(), 1u);
    EXPECT_TRUE(env.services.log.Contains("no URL opener"));
}

TEST(PanelNavigation, TheNavigatorPublishesItselfAndLetsGoWhenDestroyed) {
    uitest::ShellServices env;
    uitest::Shell shell;
    vx::Engine engine([&](vx::Scene& s) { shell.Build(s); });
    engine.Load();
    EXPECT_EQ(ViewManager::SViewManager, shell.vm);
    // The pointer is static and outlives the engine; if it were not cleared, code in a later scene
    // could reach a destroyed navigator.
    engine.Shutdown();
    EXPECT_EQ(ViewManager::SViewManager, nullptr);
}

// Two ViewSetters on sub-panel holders: a, b, c are sub-panels; `first` names a and b, `second` names
// b and c; the navigator's authored group is {z}.
TEST(SubPanels, EachViewSetterSwitchesOffThePreviousGroupAndOnItsOwn) {
    uitest::ShellServices env;
    uitest::Shell shell;
    vx::GameObject *a = nullptr, *b = nullptr, *c = nullptr, *z = nullptr, *first = nullptr,
                   *second = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        shell.Build(s);
        vx::GameObject* page = s.Create("Page", shell.canvas);
        a = s.Create("a", page);
        b = s.Create("b", page);
        c = s.Create("c", page);
        z = s.Create("z", page);
        for (vx::GameObject* o : {a, b, c}) o->SetActive(false);
        // Both holders start off, so loading runs neither setter and the authored group {z} is
        // still in place for the first switch.
        first = s.Create("First", page);
        first->SetActive(false);
        first->Add<ViewSetter>()->panels = {a, b};
        second = s.Create("Second", page);
        second->SetActive(false);
        second->Add<ViewSetter>()->panels = {b, c};
        shell.vm->panelON = {z};
    });
    engine.Load();

    first->SetActive(true);
    EXPECT_FALSE(z->activeSelf());
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(shell.vm->panelON, (std::vector<vx::GameObject*>{a, b}));

    second->SetActive(true);  // a is not named by the second group: it goes off too
    EXPECT_FALSE(a->activeSelf());
    // b belongs to both groups. It ends up on because the old group is switched off before the new
    // one is switched on; the reverse order would leave it off.
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(shell.vm->panelON, (std::vector<vx::GameObject*>{b, c}));

    // Deactivating changes nothing; only a fresh activation switches the groups again.
    second->SetActive(false);
    first->SetActive(false);
    EXPECT_TRUE(c->activeSelf());
    // The switch starts from the group recorded last, {b, c}, even though its holder is off by
    // now: c goes off, and b comes back together with a.
    first->SetActive(true);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(shell.vm->panelON, (std::vector<vx::GameObject*>{a, b}));
}

TEST(SubPanels, WithoutANavigatorTheSetterLogsAndSwitchesNothing) {
    uitest::ShellServices env;
    vx::GameObject* sub = nullptr;
    // The holder is active from the start, so its setter already runs during Load, in a scene
    // without a ViewManager.
    vx::Engine engine([&](vx::Scene& s) {
        sub = s.Create("sub");
        sub->SetActive(false);
        s.Create("Holder")->Add<ViewSetter>()->panels = {sub};
    });
    engine.Load();
    EXPECT_FALSE(sub->activeSelf());
    EXPECT_TRUE(env.services.log.Contains("no panel navigator"));
}

// The back key in the shell: the shop has a Back button, and two pop-up windows (each a holder with a
// zooming frame inside) can be opened; the quit window is the navigator's quit confirmation.
class BackKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) {
            shell.Build(s);
            vx::GameObject* back = s.Create("btn_back", shell.Panel(Shop));
            backButton = back->Add<vx::Button>();
            // The listener goes through BtnGoBack, so a press shows in the ButtonGoBack sound
            // count as well as in the panels.
            backButton->onClick.AddListener([this] { shell.vm->BtnGoBack(); }, back);
            shell.vm->AddBackButton(backButton);
            resetWindow = Window(s, "ResetWindow");
            quitWindow = Window(s, "QuitWindow");
            shell.vm->quitConfirm = quitWindow;
        });
        engine->Load();
        engine->Frame(kFrame);
        env.audio.Clear();
    }
    // Tests switch the holder, while the animation sits on the frame inside it. The holder is
    // created off, so a test begins with no window open.
    vx::GameObject* Window(vx::Scene& s, const std::string& name) {
        vx::GameObject* holder = s.Create(name, shell.canvas);
        holder->SetActive(false);
        vx::GameObject* frame = s.Create("Frame", holder);
        frame->Add<vx::CanvasGroup>();
        frame->Add<WindowAnimation>();
        return holder;
    }
    // The presses are posted together before a single frame, so with two presses the second is
    // handled before the closing animation can have run its course.
    void Key(const std::string& key, int presses = 1) {
        for (int i = 0; i < presses; ++i) engine->Post(vx::KeyEvent{key});
        engine->Frame(kFrame);
    }

    // The engine is declared after the services and the shell and is therefore destroyed first,
    // while the services its objects may use still exist.
    uitest::ShellServices env;
    uitest::Shell shell;
    std::unique_ptr<vx::Engine> engine;
    vx::Button* backButton = nullptr;
    vx::GameObject* resetWindow = nullptr;
    vx::GameObject* quitWindow = nullptr;
};

TEST_F(BackKeyTest, ClosesWindowsNewestFirstThenPressesBackThenAsksToQuit) {
    shell.vm->show_panel("Shop");
    resetWindow->SetActive(true);
    // A frame between the two openings makes the quit window clearly the newer one.
    engine->Frame(kFrame);
    quitWindow->SetActive(true);

    Key("Escape", 2);  // the second press meets a window already closing and is swallowed
    // 0.2 seconds is 12 frames, enough for the closing animation to end and switch the holder off.
    // The reset window still being on shows that the second press did not pass through to it.
    uitest::RunSeconds(*engine, 0.2);
    EXPECT_FALSE(quitWindow->activeSelf());
    EXPECT_TRUE(resetWindow->activeSelf());
    EXPECT_EQ(shell.On(), (Entries{MainMenu, Shop}));

    Key("Escape");
    uitest::RunSeconds(*engine, 0.2);
    EXPECT_FALSE(resetWindow->activeSelf());
    EXPECT_EQ(shell.On(), (Entries{MainMenu, Shop}));
    EXPECT_EQ(env.audio.PlayCount("ButtonGoBack"), 0);

    Key("Escape");  // no window: the shop's Back button
    EXPECT_EQ(shell.On(), Entries{MainMenu});
    EXPECT_EQ(shell.vm->showName, "Main_menu");
    EXPECT_EQ(env.audio.PlayCount("ButtonGoBack"), 1);

    Key("Escape");  // on the main menu: the quit confirmation, the menu stays
    EXPECT_TRUE(quitWindow->activeSelf());
    EXPECT_EQ(shell.On(), Entries{MainMenu});

    Key("Escape");  // and the key closes that window again
    uitest::RunSeconds(*engine, 0.2);
    EXPECT_FALSE(quitWindow->activeSelf());
    EXPECT_EQ(shell.On(), Entries{MainMenu});
    EXPECT_EQ(env.audio.PlayCount("ButtonGoBack"), 1);
}

TEST_F(BackKeyTest, WithoutAnActiveBackButtonOffTheMainMenuTheKeyDoesNothing) {
    shell.vm->show_panel("Shop");
    // The shop remains the shown panel, so there is no button to press, and the quit window is not
    // a fallback away from the main menu.
    backButton->gameObject()->SetActive(false);
    Key("Escape");
    EXPECT_EQ(shell.On(), (Entries{MainMenu, Shop}));
    EXPECT_FALSE(quitWindow->activeSelf());

    backButton->gameObject()->SetActive(true);
    shell.vm->show_panel("BoxOpen");  // not a panel of the table: no Back button is looked for
    Key("Escape");
    EXPECT_EQ(shell.On(), (Entries{MainMenu, Shop}));
    EXPECT_FALSE(quitWindow->activeSelf());

    // On the main menu Escape would open the quit window, so this is where other keys must be seen
    // to do nothing.
    shell.vm->show_panel("Main_menu");
    Key("Return");
    Key("Backspace");
    EXPECT_FALSE(quitWindow->activeSelf());
    EXPECT_EQ(env.audio.PlayCount("ButtonGoBack"), 0);
}

TEST_F(BackKeyTest, OnlyTheShownPanelsBackButtonIsPressedAndOneThatWentIsForgotten) {
    shell.Panel(Shop)->SetActive(true);  // showing, though the inventory is the panel shown
    shell.vm->show_panel("Inventory");
    // The shop's Back button is active at this point, but the navigator goes by the panel it has
    // shown and not by what happens to be on.
    Key("Escape");
    EXPECT_EQ(shell.On(), (Entries{MainMenu, Shop, Inventory}));
    EXPECT_EQ(env.audio.PlayCount("ButtonGoBack"), 0);

    shell.vm->show_panel("Shop");
    // The navigator was handed a plain pointer to this button in SetUp, so it must stop using it
    // once the object is gone.
    engine->scene().Destroy(backButton->gameObject());
    engine->Frame(kFrame);
    Key("Escape");
    EXPECT_EQ(shell.On(), (Entries{MainMenu, Shop, Inventory}));
    EXPECT_EQ(env.audio.PlayCount("ButtonGoBack"), 0);
}

TEST_F(BackKeyTest, TheBackButtonIsPressedAsATapWouldPressIt) {
    shell.vm->show_panel("Shop");
    backButton->interactable = false;  // a disabled Back button ignores the key as it ignores a tap
    Key("Escape");
    EXPECT_EQ(shell.On(), (Entries{MainMenu, Shop}));
    backButton->interactable = true;
    Key("Escape");
    EXPECT_EQ(shell.On(), Entries{MainMenu});
}

}  // namespace
