/*
 * Checks three decorative pieces of the interface by stepping a small engine and reading the scene
 * after chosen frames: result tiles that grow in with a sound, a picture that keeps turning, and
 * screens that restyle the shared background. Each test builds its scene in the engine's callback
 * and calls Load before it plays a frame or activates anything. The services are declared ahead of
 * the engine, so they outlive it, and their recorded log and audio show what a component reported
 * or played. The expected angles and frame numbers rest on 60 frames a second.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "shell/BackgroundSetter.h"
#include "shell/RotationAnimation.h"
#include "shell/TotalSlot.h"
#include "tests/shell/UiTestSupport.h"

namespace {

using uitest::kFrame;
using uitest::RunFrames;

TEST(ResultTiles, ThreeTilesGrowInOneAfterAnotherEachWithTheResultSound) {
    uitest::ShellServices env;
    uitest::Shell shell;
    vx::GameObject* summary = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        shell.Build(s);
        summary = s.Create("Summary", shell.canvas);
    });
    engine.Load();
    engine.Frame(kFrame);
    // Forgets whatever was played during the load and the first frame, so that the counts below
    // belong to the tiles alone.
    env.audio.Clear();

    // As the box opening makes them: created at run time, the delay set before their first frame.
    std::vector<vx::GameObject*> tiles;
    for (int i = 0; i < 3; ++i) {
        vx::GameObject* tile = engine.scene().Create("Tile" + std::to_string(i), summary);
        tile->Add<TotalSlot>()->AnimationDelay = 0.1f * static_cast<float>(i + 1);
        tiles.push_back(tile);
    }
    EXPECT_EQ(tiles[0]->rect().localScale, (vx::Vec3{1, 1, 1}));  // untouched before the first frame

    // -1 stands for not yet full size. A tile that never gets there keeps it and fails the
    // comparison at the end.
    std::vector<int> fullAt(3, -1), soundAt;
    int sounds = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        engine.Frame(kFrame);
        for (int i = 0; i < 3; ++i) {
            const vx::Vec3 sc = tiles[static_cast<size_t>(i)]->rect().localScale;
            // The first frame shrinks the tile to nothing. Since it stood at full size before, a
            // late shrink would also be taken for a finished growth just below.
            if (frame == 1) {
                EXPECT_EQ(sc, (vx::Vec3{0, 0, 0})) << i;
            }
            if (fullAt[static_cast<size_t>(i)] < 0 && sc == vx::Vec3{1, 1, 1})
                fullAt[static_cast<size_t>(i)] = frame;
        }
        // PlayCount is a running total, so this adds the current frame once for each new play; two
        // sounds in one frame would give two entries.
        for (int n = env.audio.PlayCount("resulItemSound"); sounds < n; ++sounds) soundAt.push_back(frame);
    }
    // Counted from the tiles' first frame: full size at 0.2, 0.3 and 0.4 s; the sound as each starts to grow.
    EXPECT_EQ(fullAt, (std::vector<int>{12, 18, 24}));
    // Delays of 0.1, 0.2 and 0.3 s are 6, 12 and 18 frames, and growing takes 6 more. The first
    // tile sounds in frame 6 and is full in frame 12, just as the second one sounds.
    EXPECT_EQ(soundAt, (std::vector<int>{6, 12, 18}));
    EXPECT_TRUE(env.services.log.Errors().empty());
}

TEST(ResultTiles, WithoutASoundManagerATileStillGrowsAndTheMissingSoundIsLogged) {
    uitest::ShellServices env;
    vx::GameObject* tile = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        // The scene holds nothing but the tile, so there is no sound manager to find. The delay
        // keeps its default, short enough for the growth to end within 7 frames.
        tile = s.Create("Tile");
        tile->Add<TotalSlot>();
    });
    engine.Load();
    RunFrames(engine, 7);
    EXPECT_EQ(tile->rect().localScale, (vx::Vec3{1, 1, 1}));
    EXPECT_TRUE(env.services.log.Contains("resulItemSound"));
}

class SpinTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) {
            picture = s.Create("Rays");
            // Starts at an angle of its own so that the return to nought can be seen: the first
            // frame has to give 3 degrees, not 48.
            picture->rect().localEuler = {0, 0, 45};
            spin = picture->Add<RotationAnimation>();
        });
        engine->Load();
    }
    float z() const { return picture->rect().localEuler.z; }

    // Members are destroyed in reverse order, so the engine goes before the services it runs on.
    uitest::ShellServices env;
    std::unique_ptr<vx::Engine> engine;
    vx::GameObject* picture = nullptr;
    RotationAnimation* spin = nullptr;
};

TEST_F(SpinTest, HalfATurnEverySecondByDefaultThenAgainFromNought) {
    EXPECT_FLOAT_EQ(spin->speedValue(), 1);
    EXPECT_EQ(spin->target(), (vx::Vec3{0, 0, 180}));
    RunFrames(*engine, 1);  // back to nought at once, then turning
    // A half turn of 180 degrees over 60 frames is 3 degrees a frame.
    EXPECT_NEAR(z(), 3, 1e-3);
    RunFrames(*engine, 29);
    EXPECT_NEAR(z(), 90, 1e-3);  // linear
    RunFrames(*engine, 30);
    EXPECT_FLOAT_EQ(z(), 180);
    RunFrames(*engine, 1);  // the next half turn starts from nought
    EXPECT_NEAR(z(), 3, 1e-3);
    RunFrames(*engine, 59);
    EXPECT_FLOAT_EQ(z(), 180);
    RunFrames(*engine, 90);
    // Frame 210 in all: three whole half turns (180 frames) and 30 frames of the fourth, 30 x 3 =
    // 90.
    EXPECT_NEAR(z(), 90, 1e-3);
}

TEST_F(SpinTest, EachActivationRunsExactlyOneLoopFromNought) {
    RunFrames(*engine, 45);
    picture->SetActive(false);
    RunFrames(*engine, 20);
    EXPECT_NEAR(z(), 135, 1e-3);  // a hidden picture keeps its angle
    picture->SetActive(true);
    RunFrames(*engine, 30);
    // 30 frames from nought give 90; going on from the 135 it was hidden at would give another
    // angle.
    EXPECT_NEAR(z(), 90, 1e-3);
    EXPECT_EQ(engine->tweens().CountFor(picture->id()), 1u);
    // Off and on with no frame between: the old loop must already be gone when the new one starts,
    // or two tweens would turn the same picture.
    picture->SetActive(false);
    picture->SetActive(true);
    RunFrames(*engine, 30);
    EXPECT_NEAR(z(), 90, 1e-3);
    EXPECT_EQ(engine->tweens().CountFor(picture->id()), 1u);
    RunFrames(*engine, 30);
    EXPECT_FLOAT_EQ(z(), 180);
}

TEST_F(SpinTest, TheSpeedIsTheLengthOfAHalfTurnAndMustBePositive) {
    spin->SetSpeed(0.5f);
    for (float bad :
         {0.f, -1.f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        spin->SetSpeed(bad);
    EXPECT_FLOAT_EQ(spin->speedValue(), 0.5f);
    // One error for each refused value and none for the 0.5 that was accepted and is still in
    // force.
    EXPECT_EQ(env.services.log.Errors().size(), 4u);
    // A new activation starts a new loop, which takes up the new speed: 0.5 s is 30 frames, so 15
    // of them make 90 degrees.
    picture->SetActive(false);
    picture->SetActive(true);
    RunFrames(*engine, 15);
    EXPECT_NEAR(z(), 90, 1e-3);
    RunFrames(*engine, 15);
    EXPECT_FLOAT_EQ(z(), 180);
}

// Two screens with their own looks over the shell's shared background.
TEST(Backgrounds, TheScreenActivatedLastDecidesTheLook) {
    uitest::ShellServices env;
    uitest::Shell shell;
    vx::GameObject *shop = nullptr, *inventory = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        shell.Build(s);
        // Two sprites, to show that a look replaces entry 0 and leaves the second one alone.
        shell.particles->textureSheetSprites = {"particle_dot", "particle_star"};
        shop = s.Create("ShopLook", shell.canvas);
        // Switched off before the setter is added, so that no look is applied until the test
        // activates the screen.
        shop->SetActive(false);
        shop->Add<BackgroundSetter>()->Setup("bg_shop", "particle_coin", {2, 2, 1});
        inventory = s.Create("InventoryLook", shell.canvas);
        inventory->SetActive(false);
        inventory->Add<BackgroundSetter>()->Setup("bg_inventory", "particle_gem", {0.5f, 0.5f, 1});
    });
    engine.Load();
    vx::GameObject* particleObject = shell.particles->gameObject();

    shop->SetActive(true);
    // No frame is played in between: the look is applied within SetActive itself.
    EXPECT_EQ(shell.background->sprite, "bg_shop");
    EXPECT_EQ(shell.particles->textureSheetSprites,
              (std::vector<std::string>{"particle_coin", "particle_star"}));
    EXPECT_EQ(particleObject->rect().localScale, (vx::Vec3{2, 2, 1}));

    inventory->SetActive(true);
    EXPECT_EQ(shell.background->sprite, "bg_inventory");
    EXPECT_EQ(shell.particles->textureSheetSprites[0], "particle_gem");
    EXPECT_EQ(particleObject->rect().localScale, (vx::Vec3{0.5f, 0.5f, 1}));

    inventory->SetActive(false);  // leaving restores nothing
    EXPECT_EQ(shell.background->sprite, "bg_inventory");
    // The shop has been active all along, so it goes off first to make the next line a fresh
    // activation.
    shop->SetActive(false);
    shop->SetActive(true);
    EXPECT_EQ(shell.background->sprite, "bg_shop");
    EXPECT_EQ(particleObject->rect().localScale, (vx::Vec3{2, 2, 1}));

    shell.particles->textureSheetSprites.clear();  // an empty sheet gets its entry 0
    inventory->SetActive(true);
    EXPECT_EQ(shell.particles->textureSheetSprites, std::vector<std::string>{"particle_gem"});
    EXPECT_TRUE(env.services.log.Errors().empty());
}

TEST(Backgrounds, WithoutTheSharedBackgroundTheSetterLogs) {
    uitest::ShellServices env;
    uitest::Shell shell;
    vx::GameObject* look = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        shell.Build(s);
        look = s.Create("Look", shell.canvas);
        look->SetActive(false);
        look->Add<BackgroundSetter>()->Setup("bg_shop", "particle_coin", {2, 2, 1});
    });
    engine.Load();
    shell.gm->background_img = nullptr;
    shell.gm->particle_bg = nullptr;
    look->SetActive(true);
    // One error for the missing picture and one for the missing particles; neither stops the other
    // from being noticed, and the sprite keeps its first value.
    EXPECT_EQ(env.services.log.Errors().size(), 2u);
    EXPECT_EQ(shell.background->sprite, "bg_main");

    GameManager::SGameManager = nullptr;
    look->SetActive(false);
    look->SetActive(true);
    EXPECT_TRUE(env.services.log.Contains("no game manager"));
    // The pointer is static and shared beyond this test, so it is put back before the shell and
    // the engine are torn down.
    GameManager::SGameManager = shell.gm;
}

}  // namespace
