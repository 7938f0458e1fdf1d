#pragma once
// The interface shell in a small scene: the game manager with its side menu, the panel navigator with
// the eleven panels, and the sound manager with one source a slot (each named after its slot, so the
// audio recorder reports plays by slot name).
//
// In this header: Shell, ShellServices.
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameMultiLang.h"
#include "core/Player.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "shell/PanelEntry.h"
#include "shell/SfxManager.h"
#include "shell/ViewManager.h"
#include "shell/menuAnim.h"
#include "shell/menu_btn.h"

// Failure messages name entries by number.
inline void PrintTo(PanelEntry entry, std::ostream* os) {
    *os << "entry " << Index(entry);
}

namespace uitest {

constexpr float kFrame = 1.f / 60.f;

inline void RunFrames(vx::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
}
inline void RunSeconds(vx::Engine& engine, double seconds) {
    RunFrames(engine, static_cast<int>(std::lround(seconds * 60.0)));
}

inline const char* const kSlotNames[16] = {
    "BackgroundMusic", "ButtonSound",    "ButtonGoBack",        "BoxSound",
    "CoinsSound",      "GemsSound",      "PowerPointsSound",    "NewSkirmerSound",
    "ToastSound",      "resulItemSound", "UpgradeSkirmerSound", "SkirmerVoice",
    "BurstSound",      "TickSound",      "FlyInSound",          "LevelUpFlourish"};

// A sound manager on `parent` with every slot wired to a source of the slot's name.
inline SfxManager* BuildSound(vx::Scene& s, vx::GameObject* parent, const std::string& name = "SfxManager") {
    vx::GameObject* obj = s.Create(name, parent);
    std::map<std::string, vx::AudioSource*> src;
    for (const char* slot : kSlotNames) {
        vx::GameObject* child = s.Create(slot, obj);
        src[slot] = child->Add<vx::AudioSource>();
        src[slot]->clip = std::string(slot) + ".ogg";
    }
    SfxManager* sfx = obj->Add<SfxManager>();
    sfx->BackgroundMusic = src["BackgroundMusic"];
    sfx->BackgroundMusic->loop = true;
    sfx->ButtonSound = src["ButtonSound"];
    sfx->ButtonGoBack = src["ButtonGoBack"];
    sfx->BoxSound = src["BoxSound"];
    sfx->CoinsSound = src["CoinsSound"];
    sfx->GemsSound = src["GemsSound"];
    sfx->PowerPointsSound = src["PowerPointsSound"];
    sfx->NewSkirmerSound = src["NewSkirmerSound"];
    sfx->ToastSound = src["ToastSound"];
    sfx->resulItemSound = src["resulItemSound"];
    sfx->UpgradeSkirmerSound = src["UpgradeSkirmerSound"];
    sfx->SkirmerVoice = src["SkirmerVoice"];
    sfx->BurstSound = src["BurstSound"];
    sfx->TickSound = src["TickSound"];
    sfx->FlyInSound = src["FlyInSound"];
    sfx->LevelUpFlourish = src["LevelUpFlourish"];
    return sfx;
}

inline const char* const kPanelNames[kPanelEntryCount] = {
    "Login",    "Main_menu", "Shop",   "Inventory", "Skirmer_infoPanel", "BoxOpen", "AdsPanel",
    "Settings", "Reserved",  "TopBar", "Bonuses"};

// The shell scene. Only the main menu is on at start; the navigator's authored state is
// showName "Main_menu" with the main menu recorded as shown.
struct Shell {
    GameManager* gm = nullptr;
    menu_btn* menuButton = nullptr;
    ViewManager* vm = nullptr;
    SfxManager* sfx = nullptr;
    vx::GameObject* canvas = nullptr;
    std::vector<vx::GameObject*> panels;  // the eleven entries
    vx::GameObject* sideMenu = nullptr;
    menuAnim* slide = nullptr;
    vx::Image* shade = nullptr;  // child 0 of the side menu
    vx::GameObject* menuButtons[3] = {nullptr, nullptr, nullptr};
    vx::Image* background = nullptr;
    vx::ParticleSystem* particles = nullptr;

    void Build(vx::Scene& s) {
        vx::GameObject* game = s.Create("Game");
        gm = s.Create("GameManager", game)->Add<GameManager>();
        gm->player = s.Create("Player", game)->Add<Player>();
        vm = s.Create("ViewManager", game)->Add<ViewManager>();
        sfx = BuildSound(s, game);

        canvas = s.Create("Canvas");
        background = s.Create("Background", canvas)->Add<vx::Image>();
        background->sprite = "bg_main";
        particles = s.Create("BackgroundParticles", canvas)->Add<vx::ParticleSystem>();
        vx::GameObject* root = s.Create("Panels", canvas);
        for (const char* name : kPanelNames) {
            vx::GameObject* p = s.Create(name, root);
            p->SetActive(panels.size() == Index(PanelEntry::MainMenu));
            panels.push_back(p);
        }
        sideMenu = s.Create("SideMenu", canvas);
        sideMenu->SetActive(false);
        slide = sideMenu->Add<menuAnim>();
        slide->inType = vx::Curve::Linear();
        slide->btnType = vx::Curve::Linear();
        shade = s.Create("Shade", sideMenu)->Add<vx::Image>();
        for (int i = 0; i < 3; ++i) menuButtons[i] = s.Create("MenuItem" + std::to_string(i + 1), sideMenu);
        menuButton = s.Create("Menu_btn", canvas)->Add<menu_btn>();

        gm->Menu_btn = menuButton;
        gm->panels = {Panel(PanelEntry::Login), Panel(PanelEntry::MainMenu), sideMenu};
        gm->background_img = background;
        gm->particle_bg = particles;
        vm->panels = panels;
        vm->showName = "Main_menu";
        vm->panelShowAtMoment = Panel(PanelEntry::MainMenu);
    }

    vx::GameObject* Panel(PanelEntry entry) const { return panels[Index(entry)]; }
    // Entries whose own active flag is on.
    std::set<PanelEntry> On() const {
        std::set<PanelEntry> on;
        for (size_t i = 0; i < panels.size(); ++i)
            if (panels[i]->activeSelf()) on.insert(static_cast<PanelEntry>(i));
        return on;
    }
    // The entry of the recorded panel; none when no entry is recorded.
    std::optional<PanelEntry> Recorded() const {
        for (size_t i = 0; i < panels.size(); ++i)
            if (panels[i] == vm->panelShowAtMoment) return static_cast<PanelEntry>(i);
        return std::nullopt;
    }
};

// Test services, the audio recorder and an "on"/"off" language table for the fixture's lifetime.
struct ShellServices {
    vx::TestServices services;
    vx::RecordingAudio audio;
    ShellServices() {
        vx::Application::ClearRequests();
        GameMultiLang::Fields = {{"on", "On!"}, {"off", "Off!"}};
    }
    ~ShellServices() {
        GameMultiLang::Fields.clear();
        vx::Application::ClearRequests();
    }
};

}  // namespace uitest
