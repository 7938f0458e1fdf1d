// The frame loop: a scene reloaded during a frame is complete before anything can draw it, and work
// posted to the main thread runs in the frame's first step.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

using namespace vx;

namespace {

// Fills in its caption at Start, shows its badge (hidden until then) and drops a placeholder, as the
// game's counters and captions do.
struct Caption : Component {
    Text* label = nullptr;
    GameObject* badge = nullptr;
    GameObject* placeholder = nullptr;
    void Start() override {
        label->text = "Coins: 5";
        badge->SetActive(true);
        scene().Destroy(placeholder);
    }
};

void BuildCaptionScene(Scene& s) {
    GameObject* canvas = s.Create("Canvas");
    GameObject* title = s.Create("title", canvas);
    Text* label = title->Add<Text>();
    label->text = "coins_key";  // what a frame drawn before Start would show
    GameObject* badge = s.Create("badge", canvas);
    badge->rect().Place({0, 0}, {0, 0}, {100, 200}, {50, 60});
    badge->SetActive(false);
    Caption* c = title->Add<Caption>();
    c->label = label;
    c->badge = badge;
    c->placeholder = s.Create("placeholder", canvas);
}

class EngineTest : public ::testing::Test {
protected:
    TestServices services;
};

TEST_F(EngineTest, AReloadedSceneIsCompleteWhenTheFrameReturns) {
    Engine engine(BuildCaptionScene);
    engine.Load();
    engine.Frame(1 / 60.f);
    ASSERT_EQ(engine.scene().Find("title")->Get<Text>()->text, "Coins: 5");

    Application::LoadScene(0);
    engine.Frame(1 / 60.f);
    // No further frame: this is what a front end draws now.
    ASSERT_EQ(engine.loads(), 2);
    Scene& s = engine.scene();
    EXPECT_EQ(s.Find("title")->Get<Text>()->text, "Coins: 5");
    EXPECT_TRUE(s.Find("badge")->activeSelf());
    EXPECT_EQ(s.Find("badge")->rect().canvasBounds.w, 50);  // laid out after its Start showed it
    EXPECT_EQ(s.Find("placeholder"), nullptr);
    EXPECT_FALSE(Application::reloadRequested());
}

TEST_F(EngineTest, ObjectsMadeByTheNewScenesStartsStartAFrameLater) {
    struct Spawned : Component {
        int starts = 0;
        void Start() override { ++starts; }
    };
    struct Spawner : Component {
        Spawned* made = nullptr;
        void Start() override { made = scene().Create("spawned", gameObject())->Add<Spawned>(); }
    };
    Spawner* spawner = nullptr;
    Engine engine([&](Scene& s) { spawner = s.Create("spawner")->Add<Spawner>(); });
    engine.Load();
    engine.Frame(1 / 60.f);
    Application::LoadScene(0);
    engine.Frame(1 / 60.f);
    ASSERT_NE(spawner->made, nullptr);
    EXPECT_TRUE(spawner->made->awoken());
    EXPECT_EQ(spawner->made->starts, 0);  // the creator may still set its fields
    engine.Frame(1 / 60.f);
    EXPECT_EQ(spawner->made->starts, 1);
}

TEST_F(EngineTest, PostedTasksRunInTheFirstStepAfterEventsAndBeforeStarts) {
    std::vector<std::string> order;
    struct Starter : Component {
        std::vector<std::string>* order = nullptr;
        void Start() override { order->push_back("start"); }
    };
    Engine engine([&](Scene& s) { s.Create("a")->Add<Starter>()->order = &order; });
    engine.Load();
    engine.events().onKey.AddListener([&](const std::string& k) { order.push_back("key " + k); });
    engine.tasks().Post([&] { order.push_back("task"); });
    engine.Post(KeyEvent{"Escape"});
    EXPECT_TRUE(order.empty());  // nothing runs outside a frame
    engine.Frame(1 / 60.f);
    EXPECT_EQ(order, (std::vector<std::string>{"key Escape", "task", "start"}));
}

TEST_F(EngineTest, ATaskPostedByATaskRunsTheNextFrame) {
    Engine engine([](Scene& s) { s.Create("a"); });
    engine.Load();
    int first = 0, second = 0;
    engine.tasks().Post([&] {
        ++first;
        engine.tasks().Post([&] { ++second; });
    });
    engine.Frame(1 / 60.f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(second, 1);
}

TEST_F(EngineTest, TasksWaitWhilePausedAndAreDroppedAtShutdown) {
    Engine engine([](Scene& s) { s.Create("a"); });
    engine.Load();
    engine.Frame(1 / 60.f);
    int ran = 0;
    engine.Post(AppEvent{AppEvent::Pause});
    engine.Frame(1 / 60.f);
    engine.tasks().Post([&] { ++ran; });
    engine.Frame(1 / 60.f);
    EXPECT_EQ(ran, 0);
    engine.Post(AppEvent{AppEvent::Resume});
    engine.Frame(1 / 60.f);
    EXPECT_EQ(ran, 1);

    TaskQueue::Poster post = engine.tasks().poster();
    post([&] { ++ran; });
    engine.Shutdown();
    post([&] { ++ran; });  // the engine has stopped: dropped, not kept for a frame that never comes
    engine.Frame(1 / 60.f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(engine.tasks().pending(), 0u);
}

// A quit asked from another thread (a signal, say) lands at the next frame even while the game is
// paused, and runs the quit steps.
TEST_F(EngineTest, AQuitAskedFromAnotherThreadRunsTheQuitStepsEvenWhenPaused) {
    struct QuitProbe : Component {
        int* quits = nullptr;
        void OnApplicationQuit() override { ++*quits; }
    };
    int quits = 0;
    Engine engine([&quits](Scene& s) { s.Create("a")->Add<QuitProbe>()->quits = &quits; });
    engine.Load();
    engine.Frame(1 / 60.f);
    engine.Post(AppEvent{AppEvent::Pause});
    engine.Frame(1 / 60.f);
    std::thread([&engine] { engine.RequestQuit(); }).join();
    EXPECT_FALSE(engine.quit()) << "nothing happens until the next frame";
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(engine.quit());
    EXPECT_EQ(quits, 1);
}

}  // namespace
