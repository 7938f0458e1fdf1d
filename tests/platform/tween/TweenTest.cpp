#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/tween/Motion.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

namespace vx {
namespace {

constexpr float kStep = 1.0f / 60;

class TweenTest : public testing::Test {
protected:
    TestServices services;
    Scene scene;
    TweenManager tweens{scene};
    GameObject* panel = scene.Create("panel");
    std::vector<std::string> events;

    TweenTest() { scene.Install(tweens); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) tweens.Update(kStep);
    }
    float X() const { return panel->rect().anchoredPosition.x; }
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

TEST_F(TweenTest, MoveReachesItsTargetExactlyOnTheLastFrameAndNotBefore) {
    panel->rect().anchoredPosition = {120, 33};
    float xAtCompletion = 0;
    tweens.MoveX(panel, -120, 0.4f).OnComplete([&] {
        events.push_back("complete");
        xAtCompletion = X();
    });
    float previous = X();
    for (int frame = 1; frame <= 23; ++frame) {
        Step();
        SCOPED_TRACE(frame);
        EXPECT_LT(X(), previous);  // moving left every frame
        EXPECT_GT(X(), -120.0f);   // and not there yet
        previous = X();
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens.Count(), 1u);
    Step();  // the 24th frame: 24/60 s = 0.4 s
    EXPECT_EQ(X(), -120.0f);
    EXPECT_EQ(xAtCompletion, -120.0f);  // the final value is set before the callback
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    EXPECT_EQ(tweens.Count(), 0u);
    EXPECT_EQ(panel->rect().anchoredPosition.y, 33.0f);  // a horizontal move leaves y alone
    Step(10);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    tweens.MoveY(panel, 100, 0.5f);
    Step(15);  // half of the time
    EXPECT_NEAR(panel->rect().anchoredPosition.y, 75.0f, 1e-3f);
    EXPECT_EQ(X(), 0.0f);
}

TEST_F(TweenTest, DelayHoldsStillThenStartsOnceAndLeftoverTimeCounts) {
    panel->rect().anchoredPosition.x = 270;
    // 0.04 s of delay ends inside the third frame; the 0.01 s after it already moves the panel.
    tweens.MoveX(panel, 10, 0.15f)
        .SetDelay(0.04f)
        .SetEase(Ease::Linear)
        .OnStart(Note("start"))
        .OnComplete(Note("complete"));
    Step(2);
    EXPECT_EQ(X(), 270.0f);
    EXPECT_TRUE(events.empty());
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_NEAR(X(), 270 - 260 * (0.01f / 0.15f), 1e-3f);
    Step(8);  // 11 frames = 0.1833 s < 0.19 s
    EXPECT_GT(X(), 10.0f);
    EXPECT_EQ(events.size(), 1u);
    Step();
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenTest, DelayOfWholeFramesStartsOnTheFrameItEnds) {
    tweens.MoveX(panel, 10, 0.15f).SetDelay(0.05f).OnStart(Note("start"));
    Step(2);
    EXPECT_TRUE(events.empty());
    Step();  // 3/60 s = 0.05 s: the delay is over, nothing has moved yet
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_NEAR(X(), 0.0f, 1e-4f);
    Step();
    EXPECT_GT(X(), 1.0f);
    Step(8);  // 0.05 + 0.15 s = 12 frames
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    tweens.MoveX(panel, 100, 0.1f).SetDelay(0.1f).SetEase(Ease::Linear);
    Step(3);
    panel->rect().anchoredPosition.x = 50;  // moved by someone else during the delay
    Step(3);                                // the delay is over; the motion starts from 50
    EXPECT_NEAR(X(), 50.0f, 1e-4f);
    Step(3);
    EXPECT_NEAR(X(), 75.0f, 1e-3f);
}

TEST_F(TweenTest, ZeroDurationAppliesAtOnceWithStartBeforeComplete) {
    tweens.Scale(panel, {2, 3, 4}, 0).OnStart(Note("start")).OnComplete([&] {
        events.push_back("complete at " + std::to_string(static_cast<int>(panel->rect().localScale.y)));
    });
    EXPECT_EQ(panel->rect().localScale, (Vec3{1, 1, 1}));  // not before the next update
    Step();
    EXPECT_EQ(panel->rect().localScale, (Vec3{2, 3, 4}));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete at 3"}));
}

TEST_F(TweenTest, RotationTakesTheShortestWayOnEachAxis) {
    struct Case {
        float from, to, halfway;
    };
    const Case cases[] = {
        {0, 180, 90},    // exactly half a turn goes forwards
        {0, -180, 90},   // from either side
        {350, 10, 360},  // across 360 forwards
        {10, 350, 0},    // and backwards
        {0, 270, -45},   // three quarters forwards is one quarter back
        {0, 540, 90},    // whole turns do not count
        {-90, 90, 0},    // a half turn from a negative angle
        {45, 45, 45},    // nothing to do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        panel->rect().localEuler = {0, c.from, c.from};
        tweens.Rotate(panel, {0, c.to, c.to}, 0.5f).SetEase(Ease::Linear);
        Step(15);
        EXPECT_NEAR(panel->rect().localEuler.z, c.halfway, 1e-3f);
        EXPECT_NEAR(panel->rect().localEuler.y, c.halfway, 1e-3f);
        EXPECT_EQ(panel->rect().localEuler.x, 0.0f);
        Step(15);
        EXPECT_EQ(panel->rect().localEuler, (Vec3{0, c.to, c.to}));
        EXPECT_EQ(tweens.Count(), 0u);
    }
}

// The endless half turn of a decorative picture: snap to 0, turn to 180, and start again on completion.
TEST_F(TweenTest, CompletionCanChainTheNextLoopWhichStartsOnTheFollowingUpdate) {
    int loops = 0;
    std::function<void()> rotate = [&] {
        tweens.Rotate(panel, {0, 0, 0}, 0);
        tweens.Rotate(panel, {0, 0, 180}, 1).SetEase(Ease::Linear).OnComplete([&] {
            ++loops;
            rotate();
        });
    };
    panel->rect().localEuler = {0, 0, 123};
    rotate();
    Step(30);
    EXPECT_NEAR(panel->rect().localEuler.z, 90.0f, 1e-3f);
    Step(30);
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(panel->rect().localEuler.z, 180.0f);  // the chained snap has not run in the same update
    EXPECT_EQ(tweens.Count(), 2u);
    Step();
    EXPECT_NEAR(panel->rect().localEuler.z, 3.0f, 1e-3f);  // back to 0, then one frame of the new turn
    Step(59 + 4 * 60);
    EXPECT_EQ(loops, 6);
    EXPECT_EQ(tweens.Count(), 2u);  // the loop does not pile up tweens
}

TEST_F(TweenTest, FadeOfAnImageChangesOnlyItsAlphaAndFadeOfAGroupItsAlpha) {
    auto* image = panel->Add<Image>();
    image->color = {0.2f, 0.4f, 0.6f, 0};
    GameObject* window = scene.Create("window");
    auto* group = window->Add<CanvasGroup>();
    tweens.Fade(image, 1, 0.5f).SetDelay(0.2f);
    tweens.Fade(group, 0, 0.1f).SetEase(Ease::Linear);
    Step(3);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_EQ(image->color.a, 0.0f);
    Step(24);  // 0.45 s: still fading in
    EXPECT_GT(image->color.a, 0.0f);
    EXPECT_LT(image->color.a, 1.0f);
    Step(18);
    EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(panel->rect().localScale, (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, CurveEasingReplacesTheEaseFunction) {
    tweens.MoveX(panel, 100, 0.4f).SetEase(Curve::EaseInOut());
    Step(6);  // a quarter
    EXPECT_NEAR(X(), 15.625f, 1e-3f);
    Step(6);
    EXPECT_NEAR(X(), 50.0f, 1e-3f);
    // A later plain easing wins over an earlier curve.
    GameObject* other = scene.Create("other");
    tweens.MoveX(other, 100, 0.4f).SetEase(Curve::EaseInOut()).SetEase(Ease::Linear);
    Step(6);
    EXPECT_NEAR(other->rect().anchoredPosition.x, 25.0f, 1e-3f);
}

TEST_F(TweenTest, DelayTweenMovesNothingAndRunsItsCallbacks) {
    panel->rect().anchoredPosition = {5, 6};
    tweens.Delay(panel, 0.1f).OnStart(Note("start")).OnComplete(Note("complete"));
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    Step(4);
    EXPECT_EQ(events.size(), 1u);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(panel->rect().anchoredPosition, (Vec2{5, 6}));
}

TEST_F(TweenTest, DestroyingTheObjectKillsItsTweensWithoutCallbacks) {
    auto* image = panel->Add<Image>();
    tweens.MoveX(panel, 100, 0.5f).OnStart(Note("start")).OnComplete(Note("complete"));
    tweens.Fade(image, 0, 0.5f).SetDelay(0.2f).OnStart(Note("fade start")).OnComplete(Note("fade complete"));
    GameObject* other = scene.Create("other");
    tweens.MoveX(other, 100, 0.5f);
    Step();
    EXPECT_EQ(tweens.CountFor(panel->id()), 2u);
    const ObjectId gone = panel->id();
    scene.Destroy(panel);
    scene.FlushDestroyed();
    EXPECT_EQ(tweens.CountFor(gone), 0u);
    EXPECT_EQ(tweens.Count(), 1u);
    Step(60);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_EQ(other->rect().anchoredPosition.x, 100.0f);
}

TEST_F(TweenTest, ATweenWhoseObjectIsGoneDiesSilentlyEvenWhenNobodyToldItsManager) {
    // A second manager on the same scene is not told of destructions: it must notice by itself,
    // also when a new object has taken the freed slot.
    TweenManager own(scene);
    auto* image = panel->Add<Image>();
    own.Fade(image, 0, 0.5f).OnComplete(Note("complete"));
    own.MoveX(panel, 10, 0.5f).OnStart(Note("start"));
    scene.Destroy(panel);
    scene.FlushDestroyed();
    GameObject* newcomer = scene.Create("newcomer");
    newcomer->rect().anchoredPosition.x = 7;
    own.Update(kStep);
    own.Update(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(own.Count(), 0u);
    EXPECT_EQ(newcomer->rect().anchoredPosition.x, 7.0f);
}

TEST_F(TweenTest, AnObjectOfAnotherSceneIsNotATarget) {
    // Handles are per scene: the stranger's handle may name one of this scene's objects.
    Scene elsewhere;
    GameObject* stranger = elsewhere.Create("stranger");
    ASSERT_EQ(scene.Resolve(stranger->id()), panel);
    tweens.MoveX(stranger, 10, 0).OnComplete(Note("complete"));
    EXPECT_EQ(services.log.Errors().size(), 1u);
    Step();
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(stranger->rect().anchoredPosition.x, 0.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndKillWithoutStopsWhereItIs) {
    GameObject* other = scene.Create("other");
    const TweenId a =
        tweens.MoveX(panel, 100, 1).OnStart(Note("a start")).OnComplete(Note("a complete")).id();
    const TweenId b = tweens.MoveX(other, 100, 1).OnComplete(Note("b complete")).id();
    Step(30);
    const float stoppedAt = other->rect().anchoredPosition.x;
    tweens.Kill(a, true);
    tweens.Kill(b);
    EXPECT_EQ(X(), 100.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a start", "a complete"}));
    EXPECT_EQ(tweens.Count(), 0u);
    tweens.Kill(a, true);  // already gone: nothing happens again
    Step(60);
    EXPECT_EQ(other->rect().anchoredPosition.x, stoppedAt);
    EXPECT_EQ(events.size(), 2u);

    // Completed before its delay is over: it still starts once, then completes.
    events.clear();
    const TweenId c = tweens.Scale(panel, {0, 0, 0}, 0.1f)
                          .SetDelay(1)
                          .OnStart(Note("c start"))
                          .OnComplete(Note("c complete"))
                          .id();
    Step();
    tweens.Kill(c, true);
    EXPECT_EQ(panel->rect().localScale, (Vec3{0, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"c start", "c complete"}));
}

TEST_F(TweenTest, CallbacksMayKillTweensDestroyObjectsAndClear) {
    GameObject* other = scene.Create("other");
    GameObject* third = scene.Create("third");
    TweenId otherTween = 0;
    TweenId self = 0;
    self = tweens.Delay(panel, 0.05f)
               .OnComplete([&] {
                   events.push_back("delay done");
                   tweens.Kill(self, true);  // itself, already finishing: no second completion
                   tweens.Kill(otherTween, true);
                   scene.Destroy(panel);
               })
               .id();
    otherTween = tweens.MoveX(other, 50, 1).OnComplete(Note("other complete")).id();
    tweens.MoveX(panel, 50, 1).OnComplete(Note("panel complete"));
    Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"delay done", "other complete"}));
    EXPECT_EQ(other->rect().anchoredPosition.x, 50.0f);
    scene.FlushDestroyed();
    Step(60);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(tweens.Count(), 0u);

    // A callback that clears everything: later tweens of the same update do not run.
    tweens.MoveX(third, 10, 0).OnComplete([&] {
        tweens.Clear();
        tweens.MoveX(third, 99, 0);  // created after the clear: survives it
    });
    tweens.MoveX(other, -5, 0).OnComplete(Note("cleared one ran"));
    Step();
    EXPECT_EQ(other->rect().anchoredPosition.x, 50.0f);
    EXPECT_EQ(tweens.Count(), 1u);
    Step();
    EXPECT_EQ(third->rect().anchoredPosition.x, 99.0f);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(TweenTest, KillFromOnStartStopsTheTweenBeforeItMoves) {
    TweenId id = 0;
    id = tweens.MoveX(panel, 10, 0.1f).OnStart([&] { tweens.Kill(id); }).OnComplete(Note("complete")).id();
    Step(10);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, TheSceneFindsItsInstalledRunnerAndASceneWithoutOneGetsTweensThatDoNothing) {
    EXPECT_EQ(&Tweens(scene), &tweens);
    Scene bare;
    GameObject* still = bare.Create("still");
    TweenManager& idle = Tweens(bare);
    EXPECT_NE(&idle, &tweens);
    TweenId id = idle.MoveX(still, 50, 0).OnStart(Note("start")).OnComplete(Note("complete")).id();
    EXPECT_TRUE(services.log.Contains("runs no tweens"));
    idle.Kill(id, true);
    idle.Update(1);
    EXPECT_EQ(idle.Count(), 0u);
    EXPECT_EQ(still->rect().anchoredPosition.x, 0.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, BadInputIsHarmless) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    tweens.MoveX(nullptr, 10, 1).OnComplete(Note("null move"));
    tweens.Fade(static_cast<Image*>(nullptr), 0, 1).OnComplete(Note("null fade"));
    EXPECT_EQ(services.log.Errors().size(), 2u);
    tweens.MoveX(panel, 10, nan).OnComplete(Note("nan duration"));  // treated as no duration
    tweens.MoveY(panel, 10, 0.1f)
        .SetDelay(-3)
        .SetEase(Ease::Linear)
        .OnStart(Note("y start"))
        .OnComplete(Note("y complete"));  // treated as no delay
    // Frame steps that are not a number or go backwards count as no time at all.
    tweens.Update(nan);
    tweens.Update(-1);
    EXPECT_EQ(events, (std::vector<std::string>{"nan duration", "y start"}));
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(panel->rect().anchoredPosition.y, 0.0f);
    Step(5);
    EXPECT_NEAR(panel->rect().anchoredPosition.y, 10 * 5 / 6.0f, 1e-3f);
    Step();
    EXPECT_EQ(panel->rect().anchoredPosition.y, 10.0f);
    Step(120);
    EXPECT_EQ(events, (std::vector<std::string>{"nan duration", "y start", "y complete"}));
    EXPECT_EQ(tweens.Count(), 0u);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// While motion is reduced a move, scale or rotation shows its end at once, its delay dropped and its
// callbacks at the next update; a fade keeps its delay but lasts no longer than the reduced limit.
TEST_F(TweenTest, WithMotionReducedMovesLandAtOnceAndFadesAreShort) {
    SetMotionReduced(true);
    panel->rect().anchoredPosition = {120, 0};
    tweens.MoveX(panel, -40, 0.4f).SetDelay(0.3f).OnStart(Note("start")).OnComplete(Note("done"));
    tweens.Scale(panel, {2, 2, 1}, 0.2f);
    tweens.Rotate(panel, {0, 0, 90}, 1.0f);
    EXPECT_EQ(X(), -40) << "at its end as it is made";
    EXPECT_EQ(panel->rect().localScale.x, 2);
    EXPECT_EQ(panel->rect().localEuler.z, 90);
    EXPECT_TRUE(events.empty());
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "done"}));
    EXPECT_EQ(X(), -40);

    Image* image = panel->Add<Image>();
    image->color.a = 1;
    tweens.Fade(image, 0, 2.0f).SetDelay(0.1f).OnComplete(Note("faded"));
    Step(5);
    EXPECT_EQ(image->color.a, 1) << "a fade keeps its delay";
    Step(9);
    EXPECT_GT(image->color.a, 0.0f);
    Step(1);
    EXPECT_EQ(events.back(), "faded") << "and is over 0.15 s later";
    SetMotionReduced(false);

    tweens.MoveX(panel, 0, 0.4f);
    EXPECT_EQ(X(), -40) << "with motion allowed again, tweens play as before";
}

}  // namespace
}  // namespace vx
