#include "screens/GameScene.h"

#include "boxes/BoxOddsCard.h"
#include "boxes/BoxOpen.h"
#include "boxes/OpeningHistory.h"
#include "characters/InventoryManager.h"
#include "characters/InventoryView.h"
#include "characters/ProgressBadges.h"
#include "characters/SkirmPanelManager.h"
#include "characters/SkirmerCatalogue.h"
#include "characters/SkirmerInfoClosed.h"
#include "core/Amounts.h"
#include "core/GameManager.h"
#include "core/GameMultiLang.h"
#include "core/Player.h"
#include "core/SaveGame.h"
#include "economy/AdsManager.h"
#include "economy/TradeConfirm.h"
#include "economy/shop.h"
#include "screens/Adverts.h"
#include "screens/Backdrop.h"
#include "screens/BoxOpenScreen.h"
#include "screens/Debug.h"
#include "screens/History.h"
#include "screens/Inventory.h"
#include "screens/Kit.h"
#include "screens/LoginScreen.h"
#include "screens/MainMenu.h"
#include "screens/Overlay.h"
#include "screens/Refs.h"
#include "screens/Screen.h"
#include "screens/SettingsScreen.h"
#include "screens/Shop.h"
#include "screens/SkirmerInfo.h"
#include "screens/Sound.h"
#include "screens/TopBar.h"
#include "shell/Login.h"
#include "shell/Settings.h"
#include "shell/SettingsTabs.h"
#include "shell/ViewManager.h"
#include "shell/menu_btn.h"

using namespace screens;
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
    // The collection before the save controller (its load fills the catalogue's records), and the save
    // controller before the sound (its first frame hands over the stored switches).
    const SkirmerCatalogue& catalogue = SkirmerCatalogue::Shared();
    InventoryManager* inv = scene.Create("InventoryManager", game)->Add<InventoryManager>();
    for (const SkirmersScriptableObjects& definition : catalogue.skirmers)
        inv->SkirmersList.push_back({.skirmer = &definition});
    SaveGame* saver = scene.Create("SaveGame", game)->Add<SaveGame>();
    SkirmPanelManager* infoManager = scene.Create("SkirmPanelManager", game)->Add<SkirmPanelManager>();
    auto* badges = scene.Create("ProgressBadges", game)->Add<ProgressBadges>();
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
    vx::GameObject* adsPanel = BuildEmptyPanel(r, "AdsPanel");
    const SettingsScreen settings = BuildSettings(r);
    vx::GameObject* reserved = BuildEmptyPanel(r, "Reserved");

    r.overlayRoot = Fill(r.canvas, "Overlay");
    const TopBarView topBar = BuildTopBar(r);
    const BoxOpenView boxOpen = BuildBoxOpen(r);
    const SideMenuView sideMenu = BuildSideMenu(r);
    const ConfirmWindows windows = BuildWindows(r);
    TradeConfirm* tradeConfirm = BuildTradeConfirm(r, shop.shop);
    OpeningHistory* history = BuildHistory(r);
    const AdvertWaiting advertWaiting = BuildAdvertWaiting(r);
    const ToastView toast = BuildToast(r);
    const DebugView debug = BuildDebug(r);
    // The advert network's own full-screen view lies over everything.
    BuildAdvertLayer(r);

    // The advert manager's waiting panel and notice; the shop lists the bonus buttons for the save record.
    ads->AdsInitializePanel = advertWaiting.panel;
    ads->ToastADS = advertWaiting.notice;
    shop.shop->btnBonus = settings.bonusButtons;

    // The collection: its grids and tile templates, the info panel's widgets and the price table.
    inv->panel_unlocked = inventory.unlockedGrid;
    inv->panel_locked = inventory.lockedGrid;
    inv->full_skirmers = inventory.lockedSection;
    inv->prefab_unlocked = inventory.unlockedTile;
    inv->prefab_locked = inventory.lockedTile;
    inv->skirmer_count = inventory.title;
    inv->invenory_panel = inventory.panel;
    auto* view = inventory.panel->Add<InventoryView>();
    view->inventory = inv;
    view->content = inventory.content;
    view->info = skirmerInfo.closed;
    infoManager->Skirmer_panel = skirmerInfo.panel;
    infoManager->Sprite_chromaticPanelRarity = "rarity_chromatic";
    infoManager->upgradeCost_List = catalogue.upgradeCosts;
    infoManager->SetWidgets(skirmerInfo.widgets);
    OnClick(skirmerInfo.upgrade, [infoManager] { infoManager->UpgradeSkirmer(); });
    // What points the player forward: the Inventory button's badge and count, the tiles' badges.
    badges->inventory = inv;
    badges->wallet = r.player;
    badges->upgrade_badge = mainMenu.upgradeBadge;
    badges->upgradeCount = mainMenu.upgradeCount;
    badges->collection_count = mainMenu.collectionCount;

    // The save controller and its authored record: the first run's sound switches (both on) and one
    // entry for every skirmer, toggle and bonus button, the starter owned.
    saver->Player = r.player;
    saver->settings = settings.settings;
    saver->shop = shop.shop;
    inv->upgradeCost_List = catalogue.upgradeCosts;
    saver->unreadableWindow = windows.unreadable;
    saver->sv.SkirmersList_Data.assign(inv->SkirmersList.size(), saveSkirmer{});
    if (!saver->sv.SkirmersList_Data.empty()) saver->sv.SkirmersList_Data[0].Unlocked = true;
    saver->sv.btnSettings_Data.assign(settings.settings->settingsBtn.size(), saveBtn{true});
    saver->sv.btnBonusShop_Data.assign(settings.bonusButtons.size(), saveBtn{false});
    // The save controller shows the name screen or the main menu with the top bar on its first frame.
    mainMenu.panel->SetActive(false);
    topBar.bar->SetActive(false);

    // The name screen: Done takes the name, then leaves for the main menu with the top bar; Back and
    // Home leave the same way without a new name.
    login.login->sv = saver;
    ViewManager* vmLogin = r.viewManager;
    vx::GameObject* loginPanel = login.panel;
    vx::GameObject* bar = topBar.bar;
    auto leaveLogin = [vmLogin, loginPanel, bar] {
        vmLogin->onClosePanel(loginPanel);
        vmLogin->onOpenPanel(bar);
        vmLogin->show_panel("Main_menu");
    };
    OnClick(login.done, leaveLogin);
    OnClick(login.back, leaveLogin);
    OnClick(login.home, leaveLogin);

    // The debug panel's gifts.
    Player* wallet = r.player;
    GameManager* gmDebug = r.gameManager;
    OnClick(debug.unlockAll, [inv] { inv->KnopkaChit(); });
    OnClick(debug.coins, [wallet, gmDebug] {
        wallet->coins = AddAmount(wallet->coins, 1000);
        gmDebug->RefreshGameValue();
    });
    OnClick(debug.powerPoints, [inv] { inv->GivePowerPoints(0, 50); });
    // ... and its box drops, one a drop name.
    BuildDropButtons(debug.drops, debug.panel);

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
    using Slot = GameManager::PanelSlot;
    gm->panels.assign(GameManager::Slot(Slot::Count), nullptr);
    for (auto [slot, panel] : {std::pair{Slot::Login, login.panel}, std::pair{Slot::MainMenu, mainMenu.panel},
                               std::pair{Slot::SideMenu, sideMenu.menu}, std::pair{Slot::TopBar, topBar.bar}})
        gm->panels[GameManager::Slot(slot)] = panel;
    gm->OpenBoxPanel = boxOpen.root;

    // The navigator's table and its authored starting state: the main menu is showing, with the
    // settings tab's group as the one switched on.
    ViewManager* vm = r.viewManager;
    vm->panels = PanelList({
        {PanelEntry::Login, login.panel},
        {PanelEntry::MainMenu, mainMenu.panel},
        {PanelEntry::Shop, shop.panel},
        {PanelEntry::Inventory, inventory.panel},
        {PanelEntry::SkirmerInfo, skirmerInfo.panel},
        {PanelEntry::BoxOpen, boxOpen.root},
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
    vm->coveringPanels = {advertWaiting.panel};

    // The boxes: the opening knows every box (to resume one that a kill interrupted), and each info
    // button opens its box's odds card.
    for (const MainMenuScreen::BoxButton& b : mainMenu.boxes) {
        boxOpen.controller->boxes.push_back(b.box);
        BoxOddsCard* card = boxOpen.odds;
        const BoxScriptableObjects* definition = b.definition;
        OnClick(b.odds, [card, definition] { card->Show(*definition); });
    }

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

    // The history of openings opens from the main menu (a reset forgets it with the save record).
    OnClick(mainMenu.history, [history] { history->Show(); });

    // The switch that makes the shop ask before a trade.
    tradeConfirm->toggleImage = settings.confirmTradesImage;
    tradeConfirm->toggleState = settings.confirmTradesState;
    OnClick(settings.confirmTrades, [tradeConfirm] { tradeConfirm->Toggle(); });

    // Reset and quit on the settings page ask first.
    ShowOnClick(settings.reset, windows.reset);
    ShowOnClick(settings.quit, windows.quit);
}
