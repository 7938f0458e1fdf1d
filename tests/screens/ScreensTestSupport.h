#pragma once
// The authored game scene built headless on the real content, for the tests that play it: a test store,
// recorded sounds, and a first run named "Tester" on its way to the main menu.
//
// In this header: kContent, SceneGame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/script/Tap.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"
#include "platform/tween/Motion.h"
#include "screens/GameScene.h"

namespace screenstest {

inline const std::filesystem::path kContent = std::filesystem::path(VX_SOURCE_DIR) / "content";

// The game on one store. Restart starts it again on the same store, as the next launch would; a first
// run's name screen is answered on the way.
struct SceneGame {
    vx::TestServices services;
    vx::FileResources files{kContent};
    vx::ScopedServices withFiles{[this] {
        vx::Services s = vx::Svc();
        s.resources = &files;
        return s;
    }()};
    vx::RecordingAudio audio;
    std::unique_ptr<vx::Engine> engine;

    // `settleFrames`: the frames played once the start (and the name screen, where it showed) is over.
    explicit SceneGame(const std::string& deviceLanguage = "en", int settleFrames = 1)
        : deviceLanguage_(deviceLanguage), settleFrames_(settleFrames) {
        Restart();
    }
    ~SceneGame() {
        engine.reset();
        vx::SetMotionReduced(false);  // the switch is the whole program's: leave it as a fresh start has it
    }
    SceneGame(const SceneGame&) = delete;
    SceneGame& operator=(const SceneGame&) = delete;

    void Restart() {
        engine.reset();
        vx::Application::ClearRequests();
        services.device = vx::FixedDeviceInfo(deviceLanguage_);
        engine = std::make_unique<vx::Engine>(BuildGameScene);
        engine->Load();
        Frames(2);
        // A first run asks for a name: the player gives one and goes on to the main menu.
        if (Active("Login")) {
            engine->Post(vx::TextEvent{"Tester"});
            Frames(1);
            Tap("agreement_box");
            Tap("btn_done");
        }
        Frames(settleFrames_);  // the main menu opened during the last frame: its captions are filled in now
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.f / 60.f);
    }
    vx::GameObject* Find(const std::string& name) { return engine->scene().Find(name); }
    bool Active(const std::string& name) {
        vx::GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }
    // A tap as the script runner makes it: refused when a finger could not reach the object.
    void Tap(const std::string& name) {
        std::string why;
        ASSERT_TRUE(vxapp::Tap(*engine, name, why)) << why;
        Frames(1);
    }
    void Key(const std::string& key) {
        engine->Post(vx::KeyEvent{key});
        Frames(1);
    }

private:
    std::string deviceLanguage_;
    int settleFrames_;
};

}  // namespace screenstest
