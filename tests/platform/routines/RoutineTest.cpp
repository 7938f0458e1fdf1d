// Timed routines: started by name, run at once up to the first wait, resumed once a frame, stopped with
// their object.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/routines/RoutineRunner.h"
#include "platform/services/Services.h"

using namespace vx;

namespace {

// Each routine notes its progress in `steps`, so a test can tell how far it got without looking
// into the runner. The routines use the component's own fields while they wait, so they depend on
// it staying alive.
struct Timer : Component {
    std::vector<std::string> steps;
    bool flag = false;
    // `StartCoroutine` finds a routine by the string given here, so a name that is not registered
    // is refused at run time, not by the compiler.
    Timer() {
        RegisterRoutine("IEWait", &Timer::IEWait);
        RegisterRoutine("IEUntil", &Timer::IEUntil);
        RegisterRoutine("IEUntilAbove", &Timer::IEUntilAbove);
    }
    Routine IEWait(int seconds) {
        steps.push_back("begin");
        co_await WaitSeconds{static_cast<float>(seconds)};
        steps.push_back("after wait");
        co_await NextFrame{};
        steps.push_back("next frame");
    }
    Routine IEUntil() {
        steps.push_back("waiting");
        // The test captures `this`, not the flag's value, so a change made from outside during the
        // wait is seen.
        co_await WaitUntil{[this] { return flag; }};
        steps.push_back("done");
    }
    // A test that carries more than a pointer or two (too much for a function object to hold in place).
    double level = 0;
    Routine IEUntilAbove(int from) {
        // With `from` 10 the bounds are 10 and 30 and the middle is 20. A level of 15 fails the
        // middle test, while 25 passes all three and records "above 20".
        const double low = from, high = from + 20.0, middle = (low + high) / 2;
        co_await WaitUntil{
            [this, low, middle, high] { return level > middle && level > low && level < high; }};
        steps.push_back("above " + std::to_string(static_cast<int>(middle)));
    }
};

struct RoutineTest : ::testing::Test {
    TestServices services;
    Engine engine{[](Scene& s) { s.Create("timer")->Add<Timer>(); }};
    Timer* timer = nullptr;
    void SetUp() override {
        engine.Load();
        // One frame runs before the tests begin, so their own frame counts start from a scene that
        // is already running.
        engine.Frame(1 / 60.f);
        timer = engine.scene().Find("timer")->Get<Timer>();
    }
    // Returns how many frames it took for `steps` to reach the given total, counting from 1, or -1
    // at the limit. The total includes steps recorded earlier, and at least one frame always runs
    // when the limit is positive.
    int FramesUntil(size_t steps, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(1 / 60.f);
            if (timer->steps.size() >= steps) return i;
        }
        return -1;
    }
};

TEST_F(RoutineTest, WaitSecondsCountsExactFramesAtSixtyFramesASecond) {
    ASSERT_TRUE(timer->StartCoroutine("IEWait", 5));
    EXPECT_EQ(timer->steps, std::vector<std::string>{"begin"});  // ran at once up to the wait
    // 5 s at 60 frames a second is 300 frames. Rounding error in the summed frame times must not
    // make it 299 or 301.
    EXPECT_EQ(FramesUntil(2), 300);
    EXPECT_EQ(FramesUntil(3), 1);
    // The routine ended in the frame of its last step, and the runner must have let go of it by
    // the time that frame returns.
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrame) {
    timer->StartCoroutine("IEUntil");
    engine.Frame(1 / 60.f);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(timer->steps.size(), 1u);
    timer->flag = true;
    EXPECT_EQ(FramesUntil(2), 1);
}

// The test and its captures live exactly as long as the wait: made once, never destroyed twice (some
// compilers destroy the operand of co_await twice).
TEST_F(RoutineTest, AWaitOnATestWithManyCapturesEndsWhenItHolds) {
    ASSERT_TRUE(timer->StartCoroutine("IEUntilAbove", 10));
    engine.Frame(1 / 60.f);
    timer->level = 15;
    engine.Frame(1 / 60.f);
    EXPECT_EQ(timer->steps.size(), 0u);
    timer->level = 25;
    EXPECT_EQ(FramesUntil(1), 1);
    EXPECT_EQ(timer->steps, std::vector<std::string>{"above 20"});
}

TEST_F(RoutineTest, UnknownNameAndInactiveObjectAreRefusedWithALogLine) {
    EXPECT_FALSE(timer->StartCoroutine("IENope"));
    EXPECT_TRUE(services.log.Contains("IENope"));
    timer->gameObject()->SetActive(false);
    EXPECT_FALSE(timer->StartCoroutine("IEWait", 1));
    // A refused routine does not even run its first part, or "begin" would be here.
    EXPECT_TRUE(timer->steps.empty());
}

TEST(RoutineWithoutRunner, ASceneThatRunsNoRoutinesRefusesThemWithALogLine) {
    TestServices services;
    // This scene is made without an engine, so no runner for routines has been installed in it.
    Scene bare;
    Timer* lone = bare.Create("lone")->Add<Timer>();
    bare.BeginBuild();
    bare.EndBuild();
    EXPECT_FALSE(lone->StartCoroutine("IEWait", 1));
    EXPECT_TRUE(services.log.Contains("runs no routines"));
    EXPECT_TRUE(lone->steps.empty());
    lone->StopAllCoroutines();  // nothing to stop, and nothing to ask
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    timer->StartCoroutine("IEWait", 1);
    timer->gameObject()->SetActive(false);
    timer->gameObject()->SetActive(true);
    // The wait was 60 frames, so 120 leave ample time for a routine that had only been paused to
    // record its second step.
    EXPECT_EQ(FramesUntil(2, 120), -1);  // deactivation killed it for good

    timer->steps.clear();
    timer->StartCoroutine("IEWait", 1);
    engine.scene().Destroy(timer->gameObject());
    // Destruction is deferred, so a frame has to pass before the runner's count can show it.
    engine.Frame(1 / 60.f);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedByAnotherWaitsForTheNextUpdate) {
    struct Chain : Component {
        int secondRan = 0;
        Chain() {
            RegisterRoutine("IEFirst", &Chain::IEFirst);
            RegisterRoutine("IESecond", &Chain::IESecond);
        }
        Routine IEFirst() {
            // This wait moves the start of the second routine into the runner's own update.
            // Without it, both would start inside the test's `StartCoroutine` call.
            co_await NextFrame{};
            StartCoroutine("IESecond");
        }
        Routine IESecond() {
            ++secondRan;
            // A wait of zero is over at once, so only the rule that a new routine is not resumed
            // in the update that started it holds back the second count. It reads 1 after that
            // frame and 2 after the next.
            co_await WaitSeconds{0};
            ++secondRan;
        }
    };
    Chain* chain = engine.scene().Create("chain")->Add<Chain>();
    engine.Frame(1 / 60.f);
    chain->StartCoroutine("IEFirst");
    engine.Frame(1 / 60.f);
    EXPECT_EQ(chain->secondRan, 1);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(chain->secondRan, 2);
}

}  // namespace
