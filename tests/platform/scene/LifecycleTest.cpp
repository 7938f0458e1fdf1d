// The lifecycle order the game's start-up relies on: every creation step before any first-frame step,
// creation in tree order, hooks deferred for inactive objects, Start of run-time objects a frame later,
// deferred destruction, and a scene reload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Weak.h"
#include "platform/services/Services.h"

using namespace vx;

namespace {

// Shared by all probes, so it records the order of hooks across objects, and it stays readable
// after the objects that wrote to it are destroyed.
std::vector<std::string> gLog;

// Writes one "tag.Hook" entry for each lifecycle call it receives. Comparing the whole log with an
// expected list therefore catches a missing, repeated or misplaced call alike.
struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t) : tag(std::move(t)) {}
    void Awake() override { gLog.push_back(tag + ".Awake"); }
    void OnEnable() override { gLog.push_back(tag + ".OnEnable"); }
    void Start() override { gLog.push_back(tag + ".Start"); }
    void OnDisable() override { gLog.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { gLog.push_back(tag + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { gLog.push_back(tag + ".Quit"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log is a global that outlives each test, so it has to be emptied before the next one.
    void SetUp() override { gLog.clear(); }
    TestServices services;
};

TEST_F(LifecycleTest, CreationStepsRunInTreeOrderBeforeAnyStart) {
    Engine engine([](Scene& s) {
        GameObject* a = s.Create("a");
        a->Add<Probe>("a1");
        a->Add<Probe>("a2");
        GameObject* b = s.Create("b", a);
        b->Add<Probe>("b");
        s.Create("c")->Add<Probe>("c");
    });
    engine.Load();
    // Awake and OnEnable run as a pair for each component, not as two passes over the scene. The
    // child b follows both components of its parent a and comes before c, the next root.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake",
                                              "b.OnEnable", "c.Awake", "c.OnEnable"}));
    gLog.clear();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a1.Start", "a2.Start", "b.Start", "c.Start"}));
    gLog.clear();
    engine.Frame(1 / 60.f);
    // Start runs once per component, so a second frame adds nothing.
    EXPECT_TRUE(gLog.empty());
}

TEST_F(LifecycleTest, InactiveObjectsAwakeAndStartAtFirstActivation) {
    GameObject* hidden = nullptr;
    Engine engine([&](Scene& s) {
        GameObject* parent = s.Create("parent");
        // Only the parent is switched off; the child's own flag is left alone. The child must
        // still count as inactive, because the state of its ancestors matters too.
        parent->SetActive(false);
        hidden = s.Create("child", parent);
        hidden->Add<Probe>("child");
    });
    engine.Load();
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(gLog.empty());
    hidden->parent()->SetActive(true);
    // The creation hooks run inside the SetActive call itself, with no frame in between; only
    // Start waits for the next frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    engine.Frame(1 / 60.f);
    EXPECT_EQ(gLog.back(), "child.Start");
    hidden->parent()->SetActive(false);
    hidden->parent()->SetActive(true);
    // Going off and on again gives OnDisable and OnEnable, but no second Awake.
    EXPECT_EQ(gLog, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start",
                                              "child.OnDisable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, RunTimeObjectsStartAtTheNextFrameSoTheCreatorCanSetFields) {
    struct Tile : Component {
        int value = 0;
        // Starts at a value that no test step assigns, so -1 means Start has not run yet.
        int seenAtStart = -1;
        void Start() override { seenAtStart = value; }
    };
    Engine engine([](Scene& s) { s.Create("Canvas"); });
    engine.Load();
    engine.Frame(1 / 60.f);
    Prefab tilePrefab{"tile", [](GameObject& root) { root.Add<Tile>(); }};
    GameObject* tile = engine.scene().Instantiate(tilePrefab, engine.scene().Find("Canvas"));
    ASSERT_EQ(tile->parent()->name(), "Canvas");
    Tile* t = tile->Get<Tile>();
    // Awake has already happened inside Instantiate, before the caller could set value. Code that
    // depends on fields set by the creator therefore belongs in Start, which here sees 7 and not
    // the default 0.
    EXPECT_TRUE(t->awoken());
    t->value = 7;
    EXPECT_EQ(t->seenAtStart, -1);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(t->seenAtStart, 7);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndSafeWhileWalkingChildren) {
    Engine engine([](Scene& s) {
        GameObject* grid = s.Create("grid");
        for (int i = 0; i < 3; ++i)
            s.Create("tile" + std::to_string(i), grid)->Add<Probe>("t" + std::to_string(i));
    });
    engine.Load();
    engine.Frame(1 / 60.f);
    gLog.clear();
    Scene& s = engine.scene();
    GameObject* grid = s.Find("grid");
    // A weak handle can still be asked after the object is gone, where a plain pointer kept across
    // the frame would dangle.
    Weak<GameObject> first = grid->child(0);
    // Destroy only marks each child and leaves it attached, so the list being walked does not
    // change under the loop.
    for (GameObject* ch : grid->children()) s.Destroy(ch);
    EXPECT_EQ(grid->childCount(), 3u);  // still attached until the end of the frame step
    EXPECT_TRUE(first->destroyPending());
    EXPECT_TRUE(gLog.empty());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(grid->childCount(), 0u);
    EXPECT_FALSE(first);
    // Each object gets its OnDisable and OnDestroy together, in child order, before the next
    // object is touched.
    EXPECT_EQ(gLog, (std::vector<std::string>{"t0.OnDisable", "t0.OnDestroy", "t1.OnDisable", "t1.OnDestroy",
                                              "t2.OnDisable", "t2.OnDestroy"}));
}

TEST_F(LifecycleTest, WeakHandleStaysEmptyWhenTheSlotIsReused) {
    Engine engine([](Scene& s) { s.Create("a"); });
    engine.Load();
    Scene& s = engine.scene();
    Weak<GameObject> weak = s.Find("a");
    s.Destroy(s.Find("a"));
    // Carries out the pending destruction right away instead of waiting for a frame, so the object
    // is gone before "b" is created.
    s.FlushDestroyed();
    GameObject* reused = s.Create("b");
    // The handle must stay empty even if "b" now occupies the place "a" had; otherwise old handles
    // would silently point at a stranger.
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_NE(reused, nullptr);
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachActiveComponents) {
    Engine engine([](Scene& s) {
        s.Create("on")->Add<Probe>("on");
        GameObject* off = s.Create("off");
        off->Add<Probe>("off");
        // Switched off while the scene is being built, so this probe is never woken and must stay
        // out of every list below.
        off->SetActive(false);
    });
    engine.Load();
    engine.Frame(1 / 60.f);
    gLog.clear();
    engine.Post(AppEvent{AppEvent::Pause});
    engine.Post(AppEvent{AppEvent::Pause});  // a second pause in a row is not passed on
    engine.Post(AppEvent{AppEvent::Resume});
    engine.Frame(1 / 60.f);
    // All three events are handled within one frame, in the order they were posted.
    EXPECT_EQ(gLog, (std::vector<std::string>{"on.Pause", "on.Resume"}));
    gLog.clear();
    engine.Post(AppEvent{AppEvent::Quit});
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(engine.quit());
    // The frame that handles the quit also tears the scene down, and OnApplicationQuit comes
    // first, while the component is still enabled.
    EXPECT_EQ(gLog, (std::vector<std::string>{"on.Quit", "on.OnDisable", "on.OnDestroy"}));
}

TEST_F(LifecycleTest, ReloadDestroysEverythingAndBuildsAgain) {
    // Static so that the builder lambda can count without a capture; the assignment below resets
    // it if the test is run again in the same process.
    static int builds = 0;
    builds = 0;
    Engine engine([](Scene& s) {
        ++builds;
        s.Create("a")->Add<Probe>("a");
    });
    engine.Load();
    engine.Frame(1 / 60.f);
    gLog.clear();
    Application::LoadScene(0);
    EXPECT_FALSE(gLog.size());  // nothing happens before the end of the frame
    engine.Frame(1 / 60.f);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine.loads(), 2);
    // The new scene's first-frame steps run before the frame returns, so nothing draws it half made.
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "a.Awake", "a.OnEnable", "a.Start"}));
    gLog.clear();
    engine.Frame(1 / 60.f);
    // The new scene's Start already ran in the reload frame, so this frame must not run it a
    // second time.
    EXPECT_TRUE(gLog.empty());
}

TEST_F(LifecycleTest, HooksThatChangeTheTreeDuringCreationTakeEffectSafely) {
    struct Spawner : Component {
        void Awake() override {
            // Adds a sibling, destroys an earlier object and disables a later one during the creation walk.
            scene().Create("spawned")->Add<Probe>("spawned");
            // The victim was created first, so it has already had Awake and OnEnable when it is
            // marked here.
            scene().Destroy(scene().Find("victim"));
            // The walk has not reached this object yet; once disabled it must be passed over
            // without any hook.
            scene().Find("later")->SetActive(false);
        }
    };
    Engine engine([](Scene& s) {
        s.Create("victim")->Add<Probe>("victim");
        s.Create("spawner")->Add<Spawner>();
        s.Create("later")->Add<Probe>("later");
    });
    engine.Load();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(engine.scene().Find("victim"), nullptr);
    ASSERT_NE(engine.scene().Find("spawned"), nullptr);
    // The spawned probe gets its creation hooks inside the spawner's Awake, and its Start in the
    // first frame because it was made during the load. The victim is pending destruction, so it
    // gets no Start, and its last two hooks follow the Starts of that frame. Nothing from "later"
    // appears.
    std::vector<std::string> expected{"victim.Awake",     "victim.OnEnable", "spawned.Awake",
                                      "spawned.OnEnable", "spawned.Start",   "victim.OnDisable",
                                      "victim.OnDestroy"};
    EXPECT_EQ(gLog, expected);
}

TEST_F(LifecycleTest, FindByNameAndPath) {
    Engine engine([](Scene& s) {
        GameObject* canvas = s.Create("Canvas");
        GameObject* bar = s.Create("TopBar", canvas);
        s.Create("coinValue", bar);
        // Two objects are named "label"; this inactive one sits directly under the canvas, the
        // active one inside TopBar.
        GameObject* hiddenCopy = s.Create("label", canvas);
        hiddenCopy->SetActive(false);
        s.Create("label", bar);
    });
    engine.Load();
    Scene& s = engine.scene();
    ASSERT_NE(s.Find("/Canvas/TopBar/coinValue"), nullptr);
    EXPECT_EQ(s.Find("/Canvas/TopBar/coinValue")->Path(), "/Canvas/TopBar/coinValue");
    // A bare name is found at any depth, here two levels below the root, and gives the same object
    // as the full path.
    EXPECT_EQ(s.Find("coinValue"), s.Find("/Canvas/TopBar/coinValue"));
    EXPECT_EQ(s.Find("label")->parent()->name(), "TopBar");  // the first active match
    // A path whose last part is missing gives null, not the nearest ancestor that does exist.
    EXPECT_EQ(s.Find("/Canvas/Nope"), nullptr);
    EXPECT_EQ(s.Find(""), nullptr);
}

}  // namespace
