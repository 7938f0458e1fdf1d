#include "scene/GameScene.h"

#include "core/GameManager.h"
#include "core/GameMultiLang.h"
#include "core/Player.h"
#include "platform/ui/ParticleSystem.h"
#include "scene/Kit.h"
#include "scene/SceneParts.h"
#include "ui/ViewManager.h"

using namespace kit;

// Tree order is start-up order: the language table and the managers come first, then the canvas.
void BuildGameScene(vx::Scene& scene) {
    parts::Refs r;
    r.scene = &scene;

    vx::GameObject* game = scene.Create("Game");
    scene.Create("GameMultiLang", game)->Add<GameMultiLang>();
    r.player = scene.Create("Player", game)->Add<Player>();
    r.player->PlayerName = "";
    r.player->coins = 12500;
    r.player->gems = 340;
    r.gameManager = scene.Create("GameManager", game)->Add<GameManager>();
    r.gameManager->player = r.player;
    r.viewManager = scene.Create("ViewManager", game)->Add<ViewManager>();
    parts::BuildSound(r);

    r.canvas = scene.Create("Canvas");
    r.canvas->rect().Stretch();
    vx::GameObject* bg = Fill(r.canvas, "Background");
    r.gameManager->background_img = Picture(bg, "bg_main");
    vx::GameObject* particles = Fill(r.canvas, "BackgroundParticles");
    auto* ps = particles->Add<vx::ParticleSystem>();
    ps->textureSheetSprites = {"particle_sparkle"};
    ps->emissionRate = 5;
    ps->maxParticles = 40;
    ps->startColor = {1, 0.95f, 0.8f, 0.55f};
    r.gameManager->particle_bg = ps;

    r.panelsRoot = Fill(r.canvas, "Panels");
    r.viewPanels.assign(11, nullptr);
    const char* names[11] = {"Login",   "Main_menu", "Shop",     "Inventory", "Skirmer_infoPanel",
                             "BoxOpen", "AdsPanel",  "Settings", "Reserved",  "TopBar",
                             "Bonuses"};
    for (int i = 0; i < 11; ++i) {
        if (i == 9 || i == 10) continue;  // the top bar and the bonuses page are built in their own places
        vx::GameObject* p = Fill(r.panelsRoot, names[i]);
        p->SetActive(i == 1);
        r.viewPanels[i] = p;
    }
    parts::BuildMainMenu(r, r.viewPanels[1]);
    parts::BuildPlaceholderPanels(r);
    parts::BuildSettings(r, r.viewPanels[7]);

    r.overlayRoot = Fill(r.canvas, "Overlay");
    vx::GameObject* topBar = Box(r.overlayRoot, "TopBar", TopLeft, {0, 0}, {1080, 220});
    topBar->rect().anchorMax = {1, 0};
    topBar->rect().sizeDelta = {0, 220};
    r.viewPanels[9] = topBar;
    parts::BuildTopBar(r, topBar);
    parts::BuildSideMenu(r);
    parts::BuildWindows(r);
    parts::BuildToast(r);

    // The navigator's table and its authored starting state: the main menu is showing.
    ViewManager* vm = r.viewManager;
    vm->panels = r.viewPanels;
    vm->showName = "Main_menu";
    vm->panelShowAtMoment = r.viewPanels[1];
    vm->quitConfirm = r.quitWindow;

    GameManager* gm = r.gameManager;
    gm->Menu_btn = r.menuButton;
    gm->panels = {r.viewPanels[0], r.viewPanels[1], r.sideMenu, topBar};
    gm->OpenBoxPanel = r.viewPanels[5];
}
