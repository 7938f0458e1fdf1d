#pragma once
// A small scene for the script runner: a button under a window that can cover it, a label, a tinted
// image, a slider, a sound, a scrolled list, and a host that runs frames and writes fake screenshots.
//
// In this header: FixtureObjects, FixtureHost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/script/Script.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroups.h"
#include "platform/ui/Text.h"

namespace apptest {

inline vx::GameObject* Place(vx::Scene& s, const std::string& name, vx::Rect r,
                             vx::GameObject* parent = nullptr) {
    vx::GameObject* o = s.Create(name, parent);
    o->rect().Place({0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
    return o;
}

// The objects of the scene, by what they are for.
struct FixtureObjects {
    vx::Button* ok = nullptr;           // "ok": counts its clicks; "window" can cover it
    vx::GameObject* window = nullptr;   // "window": starts hidden, drawn over "ok"
    vx::Button* quit = nullptr;         // "quit_btn": asks the game to quit
    vx::Slider* slider = nullptr;       // "power": 0..10 at 4, not interactive
    vx::AudioSource* music = nullptr;   // "music": looping, playing from the start
    vx::GameObject* content = nullptr;  // "list/content": 3000 units tall in a 600-unit viewport
    int clicks = 0;
    int farClicks = 0;  // "far_item", the last row of the list, out of view at first
};

inline void BuildFixture(vx::Scene& s, FixtureObjects& f) {
    vx::GameObject* bg = Place(s, "bg", {0, 0, 1080, 1920});
    bg->Add<vx::Image>()->sprite = "backdrop";

    vx::GameObject* ok = Place(s, "ok", {100, 100, 300, 120});
    ok->Add<vx::Image>()->color = {1, 0.5f, 0, 1};
    f.ok = ok->Add<vx::Button>();
    f.ok->onClick.AddListener([&f] { ++f.clicks; });
    vx::GameObject* caption = Place(s, "caption", {0, 0, 300, 120}, ok);
    caption->Add<vx::Text>()->text = "Collect 12 coins";

    vx::GameObject* label = Place(s, "label", {100, 300, 400, 80});
    label->Add<vx::Text>()->text = "bad \xC3 byte";

    vx::GameObject* quit = Place(s, "quit_btn", {600, 100, 300, 120});
    quit->Add<vx::Image>();
    f.quit = quit->Add<vx::Button>();
    f.quit->onClick.AddListener([] { vx::Application::Quit(); });

    vx::GameObject* power = Place(s, "power", {100, 500, 600, 40});
    f.slider = power->Add<vx::Slider>();
    f.slider->maxValue = 10;
    f.slider->SetValueWithoutNotify(4);
    f.slider->interactable = false;

    vx::GameObject* music = Place(s, "music", {0, 0, 0, 0});
    f.music = music->Add<vx::AudioSource>();
    f.music->clip = "music.ogg";
    f.music->loop = true;
    f.music->playOnAwake = true;
    f.music->SetVolume(0.5f);

    vx::GameObject* list = Place(s, "list", {100, 700, 800, 600});
    list->Add<vx::Image>();
    list->Add<vx::RectMask>();
    auto* scroll = list->Add<vx::ScrollRect>();
    f.content = Place(s, "content", {0, 0, 800, 3000}, list);
    scroll->content = f.content;
    vx::GameObject* far = Place(s, "far_item", {0, 2800, 800, 200}, f.content);
    far->Add<vx::Image>();
    far->Add<vx::Button>()->onClick.AddListener([&f] { ++f.farClicks; });

    f.window = Place(s, "window", {0, 0, 1080, 1920});
    f.window->Add<vx::Image>()->color = {0, 0, 0, 0.5f};
    f.window->SetActive(false);
}

// Runs frames of the fixture; screenshots write `screenshotBytes`, or fail when `screenshotsFail`.
class FixtureHost : public vxapp::ScriptHost {
public:
    FixtureHost() : engine_([this](vx::Scene& s) { BuildFixture(s, objects); }) {
        vx::Application::ClearRequests();
        engine_.Load();
        engine_.Frame(1.f / 60.f);
    }
    vx::Engine& engine() override { return engine_; }
    void Step() override {
        engine_.Frame(1.f / 60.f);
        ++steps;
        if (onStep) onStep();
    }
    bool Screenshot(const std::filesystem::path& file, std::string& error) override {
        if (screenshotsFail) {
            error = "the renderer is gone";
            std::ofstream(file, std::ios::binary) << "half a pic";  // a failure may leave a partial file
            return false;
        }
        std::ofstream(file, std::ios::binary) << screenshotBytes;
        return true;
    }

    // Reads and runs a script; a script that does not read fails the test.
    vxapp::ScriptResult Run(const std::string& text) {
        std::vector<vxapp::ScriptCommand> commands;
        std::string error;
        EXPECT_TRUE(vxapp::ParseScript(text, commands, error)) << error;
        return vxapp::RunScript(commands, *this);
    }

    vx::TestServices services;
    vx::RecordingAudio audio;
    FixtureObjects objects;
    int steps = 0;
    std::function<void()> onStep;
    bool screenshotsFail = false;
    std::string screenshotBytes = "\x89PNG picture";

private:
    vx::Engine engine_;
};

// A fresh folder under the system's temporary folder.
inline std::filesystem::path TempFolder(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("vexabox-app-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace apptest
