// The frame's runners as the object model sees them: the scene tells each installed runner when an
// object is switched off or goes and when the tree is cleared, and either of the two may go first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRunner.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"

using namespace vx;

namespace {

struct RecordingRunner : ObjectRunner {
    Scene* scene = nullptr;
    std::vector<std::string> heard;
    std::string NameOf(ObjectId id) const {
        GameObject* obj = scene != nullptr ? scene->Resolve(id) : nullptr;
        return obj != nullptr ? obj->name() : "?";
    }
    void OnOwnerStopped(ObjectId owner) override { heard.push_back("stopped " + NameOf(owner)); }
    void OnOwnerGone(ObjectId owner) override { heard.push_back("gone " + NameOf(owner)); }
    void OnSceneCleared() override { heard.push_back("cleared"); }
};

struct ObjectRunnerTest : ::testing::Test {
    TestServices services;
    Scene scene;
    RecordingRunner runner;
    GameObject* parent = scene.Create("parent");
    GameObject* child = scene.Create("child", parent);

    ObjectRunnerTest() {
        runner.scene = &scene;
        scene.Install(runner);
        scene.BeginBuild();
        scene.EndBuild();
    }
};

TEST_F(ObjectRunnerTest, TheSceneTellsItsRunnersWhatStopsAndWhatGoes) {
    parent->SetActive(false);
    EXPECT_EQ(runner.heard, (std::vector<std::string>{"stopped parent", "stopped child"}));
    parent->SetActive(true);
    runner.heard.clear();

    scene.Destroy(parent);
    EXPECT_TRUE(runner.heard.empty());  // deferred, like the destruction itself
    scene.FlushDestroyed();
    // Stopped before their hooks, gone while the handles still resolve.
    EXPECT_EQ(runner.heard,
              (std::vector<std::string>{"stopped parent", "stopped child", "gone child", "gone parent"}));

    runner.heard.clear();
    scene.Create("other");
    scene.Clear();
    EXPECT_EQ(runner.heard, (std::vector<std::string>{"stopped other", "gone other", "cleared"}));
}

TEST_F(ObjectRunnerTest, ARunnerAnsweringForTheSceneIsFoundByItsKind) {
    EXPECT_EQ(scene.runner<RecordingRunner>(), &runner);
    EXPECT_EQ(scene.runner<RoutineHost>(), nullptr);
    scene.Uninstall(runner);
    EXPECT_EQ(scene.runner<RecordingRunner>(), nullptr);
    EXPECT_EQ(runner.installedIn(), nullptr);
}

TEST(ObjectRunnerLifetime, EitherTheSceneOrTheRunnerMayGoFirst) {
    TestServices services;
    auto first = std::make_unique<Scene>();
    auto second = std::make_unique<Scene>();
    auto runner = std::make_unique<RecordingRunner>();
    first->Install(*runner);
    second->Install(*runner);  // moves: one scene at a time
    EXPECT_EQ(runner->installedIn(), second.get());
    EXPECT_EQ(first->runner<RecordingRunner>(), nullptr);

    runner.reset();  // leaves the second scene, which must not tell it anything afterwards
    second->Create("late");
    second.reset();

    auto outlived = std::make_unique<RecordingRunner>();
    first->Install(*outlived);
    first.reset();
    EXPECT_EQ(outlived->installedIn(), nullptr);
    EXPECT_EQ(outlived->heard, std::vector<std::string>{"cleared"});
}

}  // namespace
