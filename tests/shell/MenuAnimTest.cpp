#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/ui/Graphic.h"
#include "shell/WindowAnimation.h"
#include "shell/menuAnim.h"
#include "shell/menu_btn.h"
#include "tests/shell/UiTestSupport.h"

namespace {

using uitest::kFrame;
using uitest::RunFrames;

// The shell's side menu; its curves inType and btnType are linear so positions in the middle of a slide
// can be checked.
class SideMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) { shell.Build(s); });
        engine->Load();
        engine->Frame(kFrame);
    }
    float panelX() const { return shell.sideMenu->rect().anchoredPosition.x; }
    float buttonX(int i) const { return shell.menuButtons[i]->rect().anchoredPosition.x; }

    uitest::ShellServices env;
    uitest::Shell shell;
    std::unique_ptr<vx::Engine> engine;
};

TEST_F(SideMenuTest, TheButtonOpensWithTheSlideInAndClosesWithTheSlideOut) {
    shell.menuButton->menuBtn();
    EXPECT_EQ(shell.menuButton->a, 1);
    ASSERT_TRUE(shell.sideMenu->activeSelf());
    EXPECT_FLOAT_EQ(panelX(), 120);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(buttonX(i), 270);
    EXPECT_EQ(shell.shade->color, vx::Color::White().WithAlpha(0));

    RunFrames(*engine, 12);  // 0.2 s: the panel half way, button 1 in, buttons 2 and 3 on their way
    EXPECT_NEAR(panelX(), 0, 1e-3);
    EXPECT_NEAR(buttonX(0), 10, 1e-3);
    EXPECT_NEAR(buttonX(1), 270 - 260 * 6 / 9.f, 1e-2);
    EXPECT_NEAR(buttonX(2), 270 - 260 * 3 / 9.f, 1e-2);
    EXPECT_NEAR(shell.shade->color.a, 0, 1e-5);

    RunFrames(*engine, 12);  // 0.4 s: the panel and every button are in; the shade is fading in
    EXPECT_FLOAT_EQ(panelX(), -120);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(buttonX(i), 10);
    EXPECT_NEAR(shell.shade->color.a, 1 - 0.6f * 0.6f, 1e-3);  // 0.2 s of 0.5 s, default easing
    RunFrames(*engine, 18);                                    // 0.7 s
    EXPECT_FLOAT_EQ(shell.shade->color.a, 1);
    EXPECT_EQ(shell.shade->color, vx::Color::White());

    shell.menuButton->menuBtn();
    EXPECT_EQ(shell.menuButton->a, 0);
    RunFrames(*engine, 6);  // 0.1 s: the buttons are out; the panel is three quarters out (default easing)
    EXPECT_FLOAT_EQ(buttonX(0), -300);
    EXPECT_FLOAT_EQ(buttonX(1), -200);
    EXPECT_FLOAT_EQ(buttonX(2), -100);
    EXPECT_NEAR(panelX(), -120 + 520 * 0.75f, 1e-2);
    RunFrames(*engine, 5);  // 0.183 s: still on
    EXPECT_TRUE(shell.sideMenu->activeSelf());
    RunFrames(*engine, 1);  // 0.2 s: switched off at the end of the slide
    EXPECT_FALSE(shell.sideMenu->activeSelf());
    EXPECT_FLOAT_EQ(panelX(), 400);
    EXPECT_EQ(shell.shade->color, vx::Color::White());  // closing leaves the shade alone

    shell.menuButton->menuBtn();  // every opening starts the slide afresh
    EXPECT_FLOAT_EQ(panelX(), 120);
    EXPECT_FLOAT_EQ(buttonX(2), 270);
    EXPECT_FLOAT_EQ(shell.shade->color.a, 0);
    EXPECT_TRUE(env.services.log.Errors().empty());
}

TEST_F(SideMenuTest, ShowingAPanelWhileTheMenuIsOpenClosesItFirst) {
    shell.menuButton->menuBtn();
    RunFrames(*engine, 30);
    shell.vm->show_panel("Shop");
    EXPECT_EQ(shell.menuButton->a, 0);
    EXPECT_TRUE(shell.Panel(PanelEntry::Shop)->activeSelf());
    RunFrames(*engine, 11);
    EXPECT_TRUE(shell.sideMenu->activeSelf());
    RunFrames(*engine, 1);
    EXPECT_FALSE(shell.sideMenu->activeSelf());

    shell.vm->show_panel("Inventory");  // closed already: nothing slides
    EXPECT_EQ(shell.menuButton->a, 0);
    EXPECT_FLOAT_EQ(panelX(), 400);
}

TEST_F(SideMenuTest, OpeningDuringTheClosingSlideKeepsTheMenuOn) {
    shell.menuButton->menuBtn();
    RunFrames(*engine, 30);
    shell.menuButton->menuBtn();
    RunFrames(*engine, 6);
    shell.menuButton->menuBtn();  // the menu is still on, sliding out
    EXPECT_EQ(shell.menuButton->a, 1);
    EXPECT_FLOAT_EQ(panelX(), 120);
    RunFrames(*engine, 30);
    EXPECT_TRUE(shell.sideMenu->activeSelf());
    EXPECT_FLOAT_EQ(panelX(), -120);
    EXPECT_FLOAT_EQ(buttonX(0), 10);

    shell.menuButton->menuBtn();  // and the next press closes it as usual
    RunFrames(*engine, 12);
    EXPECT_FALSE(shell.sideMenu->activeSelf());
    EXPECT_EQ(shell.menuButton->a, 0);
}

// Wiring is named once, when it is first checked (the game manager's side menu when the manager wakes,
// a menu's children when the menu first wakes); the button then works with what is there.
TEST(SideMenuWiring, AMissingSideMenuIsNamedOnceWhenTheManagerWakes) {
    uitest::ShellServices env;
    uitest::Shell shell;
    vx::Engine engine([&](vx::Scene& s) {
        shell.Build(s);
        shell.gm->panels.resize(GameManager::kSideMenuEntry);
    });
    engine.Load();
    ASSERT_EQ(env.services.log.Errors().size(), 1u);
    EXPECT_TRUE(env.services.log.Contains("GameManager on /Game/GameManager: no side menu"));
    shell.menuButton->menuBtn();
    shell.menuButton->menuBtn();
    EXPECT_EQ(shell.menuButton->a, 0);
    EXPECT_EQ(env.services.log.Errors().size(), 1u);
}

TEST(SideMenuWiring, ABareMenuNamesItsMissingChildrenOnceAndStillSlides) {
    vx::GameObject* bare = nullptr;
    uitest::ShellServices env2;
    uitest::Shell shell2;
    vx::Engine engine2([&](vx::Scene& s) {
        shell2.Build(s);
        bare = s.Create("BareMenu", shell2.canvas);
        bare->SetActive(false);
        bare->Add<menuAnim>();
        s.Create("NoImage", bare);
        shell2.gm->panels[GameManager::kSideMenuEntry] = bare;
    });
    engine2.Load();
    EXPECT_TRUE(env2.services.log.Errors().empty());  // the menu wakes at its first opening
    shell2.menuButton->menuBtn();
    EXPECT_TRUE(bare->activeSelf());
    EXPECT_FLOAT_EQ(bare->rect().anchoredPosition.x, 120);
    EXPECT_TRUE(env2.services.log.Contains("menuAnim on /Canvas/BareMenu: no Image on child 0"));
    EXPECT_TRUE(env2.services.log.Contains("no menu button in child 3 (the side menu has 1 children)"));
    EXPECT_EQ(env2.services.log.Errors().size(), 2u);
    RunFrames(engine2, 24);
    EXPECT_FLOAT_EQ(bare->rect().anchoredPosition.x, -120);
    shell2.menuButton->menuBtn();
    RunFrames(engine2, 12);
    EXPECT_FALSE(bare->activeSelf());
    shell2.menuButton->menuBtn();  // a second opening names nothing again
    EXPECT_EQ(env2.services.log.Errors().size(), 2u);
}

TEST(SideMenuWiring, WithoutAGameManagerTheButtonSaysSoAndDoesNothing) {
    uitest::ShellServices env;
    menu_btn* button = nullptr;
    vx::Engine engine([&](vx::Scene& s) { button = s.Create("menu_btn")->Add<menu_btn>(); });
    engine.Load();
    button->menuBtn();
    EXPECT_EQ(button->a, 0);
    EXPECT_TRUE(env.services.log.Contains("no game manager"));
    button->CloseIfOpen();  // closed already: nothing to do, nothing to say
    EXPECT_EQ(env.services.log.Errors().size(), 1u);
}

// A pop-up window: a holder object with the zooming frame inside.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) {
            holder = s.Create("Window");
            holder->SetActive(false);
            frame = s.Create("Frame", holder);
            group = frame->Add<vx::CanvasGroup>();
            group->alpha = 0.25f;
            window = frame->Add<WindowAnimation>();
        });
        engine->Load();
        engine->Frame(kFrame);
    }
    float scale() const { return frame->rect().localScale.x; }

    uitest::ShellServices env;
    std::unique_ptr<vx::Engine> engine;
    vx::GameObject* holder = nullptr;
    vx::GameObject* frame = nullptr;
    vx::CanvasGroup* group = nullptr;
    WindowAnimation* window = nullptr;
};

TEST_F(WindowTest, ZoomsInWithAnOvershootAndOutBeforeItsHolderIsSwitchedOff) {
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(frame->rect().localScale, (vx::Vec3{0.8f, 0.8f, 0.8f}));
    float highest = 0;
    for (int f = 1; f <= 11; ++f) {
        engine->Frame(kFrame);
        highest = std::max(highest, scale());
    }
    EXPECT_GT(highest, 1.f);  // OutBack overshoots before it settles
    engine->Frame(kFrame);    // 0.2 s
    EXPECT_EQ(frame->rect().localScale, (vx::Vec3{1, 1, 1}));

    window->Exit();
    RunFrames(*engine, 5);
    EXPECT_GT(group->alpha, 0.f);
    engine->Frame(kFrame);  // 0.1 s: faded out
    EXPECT_FLOAT_EQ(group->alpha, 0);
    RunFrames(*engine, 2);  // 0.133 s: still on
    EXPECT_TRUE(holder->activeSelf());
    engine->Frame(kFrame);  // 0.15 s: shrunk, and the holder goes off
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_EQ(frame->rect().localScale, (vx::Vec3{0.8f, 0.8f, 0.8f}));

    holder->SetActive(true);  // opened again: fully visible, zooming from 0.8
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FALSE(window->closing());
    RunFrames(*engine, 12);
    EXPECT_FLOAT_EQ(scale(), 1);
}

TEST_F(WindowTest, ClosingDuringTheZoomStopsTheZoomOnTheHiddenWindow) {
    holder->SetActive(true);
    RunFrames(*engine, 3);
    window->Exit();
    window->Exit();  // a second press while closing changes nothing
    RunFrames(*engine, 9);
    EXPECT_FALSE(holder->activeSelf());
    RunFrames(*engine, 20);
    EXPECT_EQ(frame->rect().localScale, (vx::Vec3{0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(engine->tweens().CountFor(frame->id()), 0u);
}

TEST(WindowWiring, AWindowWithoutAHolderOrGroupSwitchesOnlyItselfOff) {
    uitest::ShellServices env;
    vx::GameObject* lone = nullptr;
    vx::GameObject* other = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        other = s.Create("Other");
        lone = s.Create("Lone");
        lone->Add<WindowAnimation>();
    });
    engine.Load();
    EXPECT_TRUE(env.services.log.Contains("WindowAnimation on /Lone: no CanvasGroup"));
    EXPECT_TRUE(env.services.log.Contains("WindowAnimation on /Lone: no parent holding the window"));
    EXPECT_EQ(env.services.log.Errors().size(), 2u);
    lone->Get<WindowAnimation>()->Exit();
    RunFrames(engine, 9);
    EXPECT_FALSE(lone->activeSelf());
    EXPECT_TRUE(other->activeInHierarchy());
    EXPECT_TRUE(engine.scene().root()->activeSelf());
    lone->SetActive(true);  // opened and closed again: nothing more is said
    lone->Get<WindowAnimation>()->Exit();
    RunFrames(engine, 9);
    EXPECT_FALSE(lone->activeSelf());
    EXPECT_EQ(env.services.log.Errors().size(), 2u);
}

}  // namespace
