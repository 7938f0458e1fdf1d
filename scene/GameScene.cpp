#include "scene/GameScene.h"

#include "core/GameManager.h"
#include "core/GameMultiLang.h"
#include "core/Player.h"
#include "economy/AdsManager.h"
#include "economy/shop.h"
#include "scene/Adverts.h"
#include "scene/Backdrop.h"
#include "scene/Inventory.h"
#include "scene/Kit.h"
#include "scene/Login.h"
#include "scene/MainMenu.h"
#include "scene/Overlay.h"
#include "scene/Refs.h"
#include "scene/Screen.h"
#include "scene/Settings.h"
#include "scene/Shop.h"
#include "scene/SkirmerInfo.h"
#include "scene/Sound.h"
#include "scene/TopBar.h"
#include "ui/SettingsTabs.h"
#include "ui/ViewManager.h"
#include "ui/menu_btn.h"

using namespace authored;
using kit::Fill;
using kit::OnClick;
using kit::ShowOnClick;

// Tree order is start-up order: the language table and the managers come first, then the sound, then
// the canvas. Under the canvas, later objects are drawn over earlier ones: the shared background, the
// panels in the navigator's entry order, then the overlay (top bar, side menu, windows, toast).
void BuildGameScene(vx::Scene& scene) {
    Refs r;
    r.scene = &scene;

    vx::GameObject* game = scene.Create("Game");
    scene.Create("GameMultiLang", game)->Add<GameMultiLang>();
    r.player = scene.Create("Player", game)->Add<Player>();
    r.player->PlayerName = "";
    r.player->coins = 12500;
    r.player->gems = 340;
    r.gameManager = scene.Create("GameManager", game)->Add<GameManager>();
    r.viewManager = scene.Create("ViewManager", game)->Add<ViewManager>();
    r.sfx = BuildSound(r).manager;
    AdsManager* ads = scene.Create("AdsManager", game)->Add<AdsManager>();

    r.canvas = scene.Create("Canvas");
    r.canvas->rect().Stretch();
    const Backdrop backdrop = BuildBackdrop(r);

    r.panelsRoot = Fill(r.canvas, "Panels");
    const LoginScreen login = BuildLogin(r);
    const MainMenuScreen mainMenu = BuildMainMenu(r);
    const ShopScreen shop = BuildShop(r);
    const InventoryScreen inventory = BuildInventory(r);
    const SkirmerInfoScreen skirmerInfo = BuildSkirmerInfo(r);
    vx::GameObject* boxOpen = BuildEmptyPanel(r, "BoxOpen");
    vx::GameObject* adsPanel = BuildEmptyPanel(r, "AdsPanel");
    const SettingsScreen settings = BuildSettings(r);
    vx::GameObject* reserved = BuildEmptyPanel(r, "Reserved");

    r.overlayRoot = Fill(r.canvas, "Overlay");
    const TopBarView topBar = BuildTopBar(r);
    const SideMenuView sideMenu = BuildSideMenu(r);
    const ConfirmWindows windows = BuildWindows(r);
    const AdvertWaiting advertWaiting = BuildAdvertWaiting(r);
    const ToastView toast = BuildToast(r);
    // The advert network's own full-screen view lies over everything.
    BuildAdvertLayer(r);

    // The advert manager's waiting panel and notice; the shop lists the bonus buttons for the save record.
    ads->AdsInitializePanel = advertWaiting.panel;
    ads->ToastADS = advertWaiting.notice;
    shop.shop->btnBonus = settings.bonusButtons;

    // The game manager: the wallet and the top bar, the toast, the shared background, the side menu.
    GameManager* gm = r.gameManager;
    gm->player = r.player;
    gm->PlayerName_text = topBar.playerName;
    gm->coinValue = topBar.coins;
    gm->gemValue = topBar.gems;
    gm->toast = toast.toast;
    gm->background_img = backdrop.picture;
    gm->particle_bg = backdrop.particles;
    gm->Menu_btn = topBar.menuButton;
    gm->panels = {login.panel, mainMenu.panel, sideMenu.menu, topBar.bar};
    gm->OpenBoxPanel = boxOpen;

    // The navigator's table and its authored starting state: the main menu is showing, with the
    // settings tab's group as the one switched on.
    ViewManager* vm = r.viewManager;
    vm->panels = PanelList({
        {PanelEntry::Login, login.panel},
        {PanelEntry::MainMenu, mainMenu.panel},
        {PanelEntry::Shop, shop.panel},
        {PanelEntry::Inventory, inventory.panel},
        {PanelEntry::SkirmerInfo, skirmerInfo.panel},
        {PanelEntry::BoxOpen, boxOpen},
        {PanelEntry::AdsPanel, adsPanel},
        {PanelEntry::SettingsPanel, settings.panel},
        {PanelEntry::Reserved, reserved},
        {PanelEntry::TopBar, topBar.bar},
        {PanelEntry::Bonuses, settings.bonusesPage},
    });
    vm->showName = "Main_menu";
    vm->panelShowAtMoment = mainMenu.panel;
    vm->panelON = settings.startGroup;
    vm->quitConfirm = windows.quit;

    // The featured box is not for sale yet: it says so.
    Toast* t = toast.toast;
    OnClick(mainMenu.featuredBox, [t] { t->Pop("box_soon"); });

    // The side menu: a tap beside it closes it; its buttons open the settings screen on either tab and
    // ask before quitting.
    menu_btn* mb = topBar.menuButton;
    SettingsTabs* tabs = settings.tabs;
    vx::GameObject* quitWindow = windows.quit;
    OnClick(sideMenu.shade, [mb] { mb->CloseIfOpen(); });
    OnClick(sideMenu.settings, [tabs] { tabs->OpenSettings(); });
    OnClick(sideMenu.bonuses, [tabs] { tabs->OpenBonuses(); });
    OnClick(sideMenu.quit, [mb, quitWindow] {
        mb->CloseIfOpen();
        quitWindow->SetActive(true);
    });

    // Reset and quit on the settings page ask first.
    ShowOnClick(settings.reset, windows.reset);
    ShowOnClick(settings.quit, windows.quit);
}
